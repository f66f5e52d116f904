#pragma once

#include "platform/input/input_event.h"
#include "platform/storage/storage.h"
#include "platform/trace/trace.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::run {

// The summary's first line: the program's version and the panel it boots (its profile, or the
// root of a panel booted with the default settings), and whether on an overlay of its image.
std::string summary_heading(const std::filesystem::path& panel, bool overlaid = false);

// How a boot's run ended, as far as its trace cannot tell.
struct RunEnd {
    input::InputEnd input = input::InputEnd::not_ended;  // why the panel's input gave up
    bool for_screenshot = false;  // headless with --screenshot and no script: one frame to draw
    int signal = 0;               // the signal that stopped the run, or 0
};

// Watches the panel's trace and tells a person, in a few lines, which path the launcher took
// and what it copied and started; its last line says why the run ended.
class Summary {
public:
    void observe(const trace::Event& event);
    // Copies are counted from here alone, not from their events.
    void observe(const trace::Transfer& transfer);
    // After the boot: when the shell started, why the launch folders' programs were passed over,
    // read from the storage the launcher searched.
    void look_at_launch_folders(storage::Storage& storage);
    void set_end(const RunEnd& end) { m_end = end; }
    std::string text() const;

private:
    bool m_config_refused = false;
    bool m_setup_dialog = false;
    bool m_setup_shown = false;
    std::vector<std::string> m_commands;  // the id, and the control's text where it has one
    bool m_switched_off = false;
    bool m_dialog_window = false;  // the setup dialog's window was shown
    std::string m_started;
    bool m_started_ok = false;
    // destination folder: copied, failed
    std::map<std::string, std::pair<int, int>, std::less<>> m_copies;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_launch_patterns;  // in the order searched
    std::vector<std::string> m_passed_over;
    std::string m_reset;
    std::string m_fault;
    std::optional<int> m_program_status;  // a host program that ended by itself
    RunEnd m_end;

    std::string end_line() const;
};

}  // namespace platform::run
