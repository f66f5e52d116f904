#include "support/panel_fixture.h"

namespace testing_support {

PanelTest::PanelTest(const platform::Profile& profile)
    : m_panel(platform::Panel::in_memory(profile)),
      m_scope(std::make_unique<platform::PanelScope>(*m_panel)) {}

platform::storage::MemoryStorage& PanelTest::storage() {
    return dynamic_cast<platform::storage::MemoryStorage&>(m_panel->storage());
}

std::vector<platform::trace::Event> PanelTest::events(std::string_view name) const {
    return m_panel->trace().events_named(name);
}

std::optional<std::string> PanelTest::file_text(std::u16string_view path) {
    const auto bytes = m_panel->storage().read_file(path);
    if (!bytes) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace testing_support
