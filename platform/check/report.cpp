/*
 * Carries panel reports between three forms: the struct, JSON and lines of text. to_json and
 * report_from_json mirror each other key by key, so a key changed in one must change in the other.
 * The table is written in pieces: the width from table_width has to go to both table_heading and
 * table_rows, or the columns do not line up. ReportCounts::add gathers the totals that count_text
 * prints, and both rely on the numeric order of Level for their array slots.
 */
#include "platform/check/report.h"

#include <algorithm>
#include <array>

namespace platform::check {
namespace {

// level_named searches this list, so a level missing here could be written to JSON but not read
// back.
constexpr std::array<Level, 3> levels{Level::error, Level::warning, Level::info};

// Reverses level_name by comparing against each level's name. An unknown name throws an exception
// of the JSON library's own family, as a missing key does, so a caller of report_from_json can
// catch both alike.
Level level_named(const std::string& name) {
    for (const Level level : levels) {
        if (level_name(level) == name) return level;
    }
    throw nlohmann::json::other_error::create(501, "unknown level " + name, nullptr);
}

// An absent value is written as null and its key kept, because optional_text looks the key up with
// at(), which throws when it is missing.
nlohmann::ordered_json optional_value(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::optional<std::string> optional_text(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (value.is_null()) return std::nullopt;
    return value.get<std::string>();
}

// Adds one space beyond the width, so a text that is too long still stands apart from the next
// column; nothing is cut. "setup" at width 9 gives 10 bytes. The width counts bytes, not
// characters.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text + " ";
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::error:
            return "error";
        case Level::warning:
            return "warning";
        case Level::info:
            return "info";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new level is not handled.
    return "info";
}

bool PanelReport::has(Level level) const {
    return std::ranges::any_of(findings, [level](const Finding& f) { return f.level == level; });
}

nlohmann::ordered_json to_json(const PanelReport& report) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const Finding& finding : report.findings) {
        // Each inner pair begins with a string, which makes the library build an object here and
        // not an array of arrays.
        findings.push_back({{"code", finding.code},
                            {"level", level_name(finding.level)},
                            {"path", optional_value(finding.path)},
                            {"message", finding.message}});
    }
    nlohmann::ordered_json json{{"panel", report.panel},
                                {"mode", optional_value(report.mode)},
                                {"started", optional_value(report.started)},
                                {"copied", report.copied},
                                {"failed", report.failed},
                                {"own_shortcut", optional_value(report.own_shortcut)},
                                {"reset", optional_value(report.reset)},
                                {"fault", optional_value(report.fault)}};
    // Unlike the optional texts, an absent setup leaves its key out altogether; report_from_json
    // tests for the key with contains().
    if (report.setup) {
        json["setup"] = {{"shown", report.setup->shown},
                         {"fault", optional_value(report.setup->fault)}};
    }
    json["findings"] = std::move(findings);
    return json;
}

PanelReport report_from_json(const nlohmann::json& json) {
    PanelReport report;
    report.panel = json.at("panel").get<std::string>();
    report.mode = optional_text(json, "mode");
    report.started = optional_text(json, "started");
    report.copied = json.at("copied").get<int>();
    report.failed = json.at("failed").get<int>();
    report.own_shortcut = optional_text(json, "own_shortcut");
    report.reset = optional_text(json, "reset");
    report.fault = optional_text(json, "fault");
    if (json.contains("setup")) {
        const auto& setup = json.at("setup");
        report.setup = SetupOutcome{setup.at("shown").get<bool>(), optional_text(setup, "fault")};
    }
    for (const auto& finding : json.at("findings")) {
        report.findings.push_back({finding.at("code").get<std::string>(),
                                   level_named(finding.at("level").get<std::string>()),
                                   optional_text(finding, "path"),
                                   finding.at("message").get<std::string>()});
    }
    return report;
}

std::size_t table_width(std::span<const std::string_view> panels) {
    // Starts at 5, the length of the heading "PANEL", which is also the result for an empty list.
    // Names of 12 and 55 bytes give 40; the longer one then pushes the rest of its own row to the
    // right.
    std::size_t width = 5;
    for (const std::string_view panel : panels) width = std::max(width, panel.size());
    return std::min<std::size_t>(width, 40);
}

std::string table_heading(std::size_t width) {
    // The widths 9 and 17 are repeated in table_rows and must stay the same in both.
    return padded("PANEL", width) + padded("MODE", 9) + padded("SHORTCUTS", 17) + "STARTED\n";
}

std::string table_rows(const PanelReport& report, std::size_t width) {
    std::string shortcuts = std::to_string(report.copied) + " copied";
    if (report.failed > 0) shortcuts += ", " + std::to_string(report.failed) + " failed";
    std::string started = report.started.value_or("-");
    // A fault takes the place of the started program, even when one is recorded.
    if (report.fault) started = "faulted: " + *report.fault;
    std::string out = padded(report.panel, width) + padded(report.mode.value_or("-"), 9) +
                      padded(shortcuts, 17) + started + "\n";
    for (const auto& finding : report.findings) {
        // 7 is the length of "warning", the longest level name, so the codes start in the same
        // column under every level.
        out += "    " + padded(std::string(level_name(finding.level)), 7) +
               padded(finding.code, 24) + (finding.path ? *finding.path + ": " : "") +
               finding.message + "\n";
    }
    return out;
}

void ReportCounts::add(const PanelReport& report) {
    ++panels;
    // The level's value is the slot: error 0, warning 1, info 2. A further level needs a larger
    // array, or this writes past its end.
    for (const auto& finding : report.findings) ++findings[static_cast<std::size_t>(finding.level)];
    // Counts the panel once however many errors it has: three errors add 3 to findings[0] but 1 to
    // with_errors.
    if (report.has(Level::error)) ++with_errors;
}

std::string count_text(const ReportCounts& counts) {
    return plural(counts.panels, "panel", "panels") + ", " + std::to_string(counts.with_errors) +
           " with errors: " + plural(counts.findings[0], "error", "errors") + ", " +
           plural(counts.findings[1], "warning", "warnings") + ", " +
           std::to_string(counts.findings[2]) + " info\n";
}

}  // namespace platform::check
