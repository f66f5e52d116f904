#include "platform/run/summary.h"

#include "platform/boot/run_entry_rule.h"
#include "platform/run/stop_signals.h"
#include "platform/text/utf.h"

#include <winuser.h>

#include <algorithm>
#include <sstream>

namespace platform::run {
namespace {

// Read in place: a long boot hands over an event for every copy.
const std::string& text_of(const trace::Event& event, const char* key) {
    static const std::string none;
    const auto it = event.find(key);
    return it != event.end() && it->is_string() ? it->get_ref<const std::string&>() : none;
}

// The folder part of a panel path as the launcher wrote it.
std::string_view folder_of(std::string_view path) {
    const auto slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// A control's text as a name: without the blanks a label keeps for its looks.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string summary_heading(const std::filesystem::path& panel, bool overlaid) {
    return "vantrel " VANTREL_VERSION ", panel " + panel.string() +
           (overlaid ? " (the image only read, what the run writes held in memory)" : "") + "\n";
}

void Summary::observe(const trace::Event& event) {
    const std::string& name = text_of(event, "event");
    if (name == "ioctl" && text_of(event, "device") == "ICF1:" && event.value("code", 0) == 1) {
        m_config_refused = !event.value("ok", false);
    } else if (name == "dialog") {
        m_setup_dialog = true;
        m_setup_shown = event.value("ok", false);
    } else if (name == "command" && event.value("notification", 0) == BN_CLICKED) {
        // Other notifications (a button's double click, its focus) reach the dialog as commands
        // too, and are traced as such, but are no click of the person's.
        std::string command = std::to_string(event.value("id", 0));
        if (const std::string control = trimmed(text_of(event, "control")); !control.empty())
            command += " (" + control + ")";
        m_commands.push_back(std::move(command));
    } else if (name == "search") {
        const std::string pattern = text_of(event, "pattern");
        if (!pattern.ends_with("*.lnk") &&
            std::ranges::find(m_launch_patterns, pattern) == m_launch_patterns.end())
            m_launch_patterns.push_back(pattern);
    } else if (name == "window" && m_boxes.empty() && m_started.empty()) {
        // The launcher's first window before any box is its setup dialog.
        m_dialog_window = true;
    } else if (name == "power_off") {
        m_switched_off = true;
    } else if (name == "shell_execute" && m_started.empty()) {
        // The launcher's one start; what the desktop starts afterwards is a person's doing.
        m_started = text_of(event, "file");
        m_started_ok = event.value("ok", false);
    } else if (name == "message_box") {
        m_boxes.push_back("\"" + text_of(event, "caption") + "\": \"" + text_of(event, "text") +
                          "\"");
    } else if (name == "fault") {
        std::string kind = text_of(event, "kind");
        std::replace(kind.begin(), kind.end(), '_', ' ');
        m_fault = kind + ": " + text_of(event, "detail");
    } else if (name == "reset") {
        m_reset = text_of(event, "by") == "power_manager" ? "by the power manager"
                                                          : "by the reset driver";
    } else if (name == "host_program_end") {
        m_program_status.reset();
        if (!event.value("ended_by_panel", false)) m_program_status = event.value("status", 0);
    }
}

void Summary::observe(const trace::Transfer& transfer) {
    if (std::string_view(transfer.kind) != "copy" || transfer.to == nullptr) return;
    const std::string to = text::to_utf8(transfer.to);
    const std::string_view folder = folder_of(to);
    auto counts = m_copies.find(folder);
    if (counts == m_copies.end()) counts = m_copies.emplace(folder, std::pair{0, 0}).first;
    ++(transfer.ok ? counts->second.first : counts->second.second);
}

void Summary::look_at_launch_folders(storage::Storage& storage) {
    // The shell is started by its bare name; a program found is started by its path.
    if (m_started.empty() || m_started.find('\\') != std::string::npos) return;
    for (const boot::PassedOver& entry :
         boot::passed_over_entries(storage, m_launch_patterns, m_started)) {
        m_passed_over.push_back(text::to_utf8(entry.path) + " (" + entry.reason + ")");
    }
}

std::string Summary::text() const {
    std::ostringstream out;
    if (!m_started.empty()) {
        out << "mode: automatic launch\n";
    } else if (!m_reset.empty() || !m_commands.empty()) {
        // A reset or a fault ended the setup dialog before it could end itself: only it takes
        // commands.
        out << "mode: setup dialog\n";
    } else if (m_setup_dialog) {
        out << (m_setup_shown ? "mode: setup dialog\n"
                              : "mode: setup, but the setup dialog could not be shown\n");
    } else if (m_dialog_window && m_switched_off) {
        // Switched off while the dialog waited, where nothing made it end (the launcher's
        // Windows build under Wine is ended there).
        out << "mode: setup dialog\n";
    } else if (m_config_refused) {
        out << "mode: none, the configuration driver did not report a start mode\n";
    } else if (m_fault.empty()) {
        out << "mode: none, the configuration driver could not be opened\n";
    }
    for (const auto& [folder, counts] : m_copies) {
        out << "shortcuts: " << counts.first << " copied to " << folder;
        if (counts.second > 0) out << ", " << counts.second << " failed";
        out << "\n";
    }
    if (!m_started.empty()) {
        out << "started: " << m_started << (m_started_ok ? "" : " (the shell could not start it)")
            << "\n";
    }
    for (const auto& passed : m_passed_over) out << "passed over: " << passed << "\n";
    for (const auto& box : m_boxes) out << "message box: " << box << "\n";
    if (!m_commands.empty()) {
        out << "commands:";
        for (const auto& command : m_commands) out << " " << command;
        out << "\n";
    }
    if (!m_reset.empty()) out << "reset: " << m_reset << "\n";
    if (!m_fault.empty()) out << "the launcher faulted: " << m_fault << "\n";
    if (const std::string why = end_line(); !why.empty()) out << why << "\n";
    return out.str();
}

// A reset or a fault says itself why the boot ended.
std::string Summary::end_line() const {
    using input::InputEnd;
    if (m_end.signal != 0) {
        return "stopped: by " + signal_name(m_end.signal) + ", so the run ends with status " +
               std::to_string(128 + m_end.signal);
    }
    if (!m_reset.empty() || !m_fault.empty()) return {};
    if (m_switched_off) {
        switch (m_end.input) {
            case InputEnd::nobody_there:
                return m_end.for_screenshot
                           ? "switched off: the first frame was drawn for the screenshot"
                           : "switched off: nobody gives a headless panel input";
            case InputEnd::script_stopped:
                return "switched off: the script stopped at a screenshot it could not write";
            case InputEnd::window_closed:
                return "switched off: the window was closed";
            case InputEnd::window_lost:
                return "switched off: the window was lost with its connection to the X server";
            case InputEnd::interrupted:
                return "switched off: the run was interrupted";
            case InputEnd::not_ended:
            case InputEnd::script_over:
                break;
        }
        return "switched off: the input ran out";
    }
    if (m_program_status)
        return "ended: the launcher's program ended, with status " +
               std::to_string(*m_program_status);
    return "ended: with the launcher";
}

}  // namespace platform::run
