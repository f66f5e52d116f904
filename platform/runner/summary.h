#pragma once

#include "platform/trace/trace.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::runner {

// The summary's first line: the program's version and the profile it boots.
std::string summary_heading(const std::filesystem::path& profile_file);

// Watches the panel's trace and tells a person, in a few lines, which path the launcher took
// and what it copied and started.
class Summary {
public:
    void observe(const trace::Event& event);
    std::string text() const;

private:
    bool m_config_refused = false;
    bool m_setup_dialog = false;
    bool m_setup_shown = false;
    int m_commands = 0;
    bool m_switched_off = false;
    std::string m_started;
    bool m_started_ok = false;
    std::map<std::string, std::pair<int, int>> m_copies;  // destination folder: copied, failed
    std::vector<std::string> m_boxes;
    std::string m_reset;
    std::string m_fault;
};

}  // namespace platform::runner
