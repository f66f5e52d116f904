#pragma once

#include "platform/storage/storage.h"
#include "platform/trace/trace.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::runner {

// The summary's first line: the program's version and the panel it boots (its profile, or the
// root of a panel booted with the default settings), and whether on an overlay of its image.
std::string summary_heading(const std::filesystem::path& panel, bool overlaid = false);

// Watches the panel's trace and tells a person, in a few lines, which path the launcher took
// and what it copied and started.
class Summary {
public:
    void observe(const trace::Event& event);
    // Copies are counted from here alone, not from their events.
    void observe(const trace::Transfer& transfer);
    // After the boot: when the shell started, why the launch folders' programs were passed over,
    // read from the storage the launcher searched.
    void look_at_launch_folders(storage::Storage& storage);
    std::string text() const;

private:
    bool m_config_refused = false;
    bool m_setup_dialog = false;
    bool m_setup_shown = false;
    std::vector<std::string> m_commands;  // the id, and the control's text where it has one
    bool m_switched_off = false;
    std::string m_started;
    bool m_started_ok = false;
    // destination folder: copied, failed
    std::map<std::string, std::pair<int, int>, std::less<>> m_copies;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_launch_patterns;  // in the order searched
    std::vector<std::string> m_passed_over;
    std::string m_reset;
    std::string m_fault;
};

}  // namespace platform::runner
