#include "platform/runner/summary.h"

#include <algorithm>
#include <sstream>

namespace platform::runner {
namespace {

std::string text_of(const trace::Event& event, const char* key) {
    const auto it = event.find(key);
    return it != event.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// The folder part of a panel path as the launcher wrote it.
std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

}  // namespace

std::string summary_heading(const std::filesystem::path& profile_file) {
    return "vantrel " VANTREL_VERSION ", panel " + profile_file.string() + "\n";
}

void Summary::observe(const trace::Event& event) {
    const std::string name = text_of(event, "event");
    if (name == "ioctl" && text_of(event, "device") == "ICF1:" && event.value("code", 0) == 1) {
        m_config_refused = !event.value("ok", false);
    } else if (name == "dialog") {
        m_setup_dialog = true;
        m_setup_shown = event.value("ok", false);
    } else if (name == "command") {
        ++m_commands;
    } else if (name == "power_off") {
        m_switched_off = true;
    } else if (name == "shell_execute" && m_started.empty()) {
        // The launcher's one start; what the desktop starts afterwards is a person's doing.
        m_started = text_of(event, "file");
        m_started_ok = event.value("ok", false);
    } else if (name == "copy") {
        auto& [copied, failed] = m_copies[folder_of(text_of(event, "to"))];
        ++(event.value("ok", false) ? copied : failed);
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
    }
}

std::string Summary::text() const {
    std::ostringstream out;
    if (!m_started.empty()) {
        out << "mode: automatic launch\n";
    } else if (!m_reset.empty() || m_commands > 0) {
        // A reset or a fault ended the setup dialog before it could end itself: only it takes
        // commands.
        out << "mode: setup dialog\n";
    } else if (m_setup_dialog) {
        out << (m_setup_shown ? "mode: setup dialog\n"
                              : "mode: setup, but the setup dialog could not be shown\n");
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
    for (const auto& box : m_boxes) out << "message box: " << box << "\n";
    if (m_commands > 0) out << "commands: " << m_commands << "\n";
    if (!m_reset.empty()) out << "reset: " << m_reset << "\n";
    if (m_switched_off) out << "switched off: the input ran out\n";
    if (!m_fault.empty()) out << "the launcher faulted: " << m_fault << "\n";
    return out.str();
}

}  // namespace platform::runner
