#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::check {

enum class Level { error, warning, info };

std::string_view level_name(Level level);

// One thing a service person should know about a panel.
struct Finding {
    std::string code;
    Level level = Level::info;
    std::optional<std::string> path;  // the panel path concerned
    std::string message;
};

// The boot with "-DEV", as a service person opens the setup dialog.
struct SetupOutcome {
    bool shown = false;
    std::optional<std::string> fault;
};

// What one panel did at boot and what is wrong with its image.
struct PanelReport {
    std::string panel;                   // the argument as given
    std::optional<std::string> mode;     // "automatic" or "setup"; none when neither was taken
    std::optional<std::string> started;  // panel path, or the shell's bare name
    int copied = 0;
    int failed = 0;
    std::optional<std::string> own_shortcut;  // "written", "kept" or "not written"
    std::optional<std::string> reset;         // "reset_driver" or "power_manager"
    std::optional<std::string> fault;
    std::optional<SetupOutcome> setup;
    std::vector<Finding> findings;

    bool has(Level level) const;
};

nlohmann::ordered_json to_json(const PanelReport& report);
// The report a worker sent; a malformed one is a programming error and throws.
PanelReport report_from_json(const nlohmann::json& json);

// The table: one line a panel, its findings indented under it, in a panel column as wide as the
// longest of the names given (at most 40), so that it can be written a panel at a time.
std::size_t table_width(std::span<const std::string_view> panels);
std::string table_heading(std::size_t width);
std::string table_rows(const PanelReport& report, std::size_t width);

// What the last line sums up, gathered a panel at a time.
struct ReportCounts {
    std::size_t panels = 0;
    std::size_t with_errors = 0;
    std::array<std::size_t, 3> findings{};  // by level

    void add(const PanelReport& report);
};
// "3 panels, 1 with errors: 2 errors, 1 warning, 0 info"
std::string count_text(const ReportCounts& counts);

}  // namespace platform::check
