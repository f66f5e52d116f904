#pragma once

#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile.h"
#include "platform/storage/memory/memory_storage.h"
#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A fresh in-memory panel made current for one test.
class PanelTest {
public:
    explicit PanelTest(const platform::Profile& profile = platform::default_profile());

    platform::Panel& panel() { return *m_panel; }
    platform::storage::MemoryStorage& storage();
    std::vector<platform::trace::Event> events(std::string_view name) const;
    // The bytes of a file on the panel, or nullopt.
    std::optional<std::string> file_text(std::u16string_view path);

private:
    std::unique_ptr<platform::Panel> m_panel;
    std::unique_ptr<platform::PanelScope> m_scope;
};

}  // namespace testing_support
