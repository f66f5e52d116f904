#pragma once

// Panels that boot onto the desktop, as the real program's desktop tests furnish them: no
// program in the launch folders, so the launcher starts the shell, and the shortcuts it copies.
#include "platform/gdi/png_reader.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop_testing {

// A shortcut's bytes as the launcher writes them: the count, "#", the quoted path, a zero byte.
inline std::string shortcut_to(const std::string& program) {
    const std::string command = "\"" + program + "\"";
    return std::to_string(command.size()) + "#" + command + '\0';
}

struct DesktopCase {
    const char* name;
    bool korean;  // code page 949 and the desktop folder "Windows/바탕 화면"
    std::vector<std::pair<std::string, std::string>> shortcuts;  // file names and bytes
    std::vector<std::string> icons;  // names, as the desktop orders them
};
inline void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << c.name;
}

inline void furnish(testing_support::HostPanel& panel, const DesktopCase& c) {
    panel.add_file("Windows/explorer.exe");
    panel.add_folder(c.korean ? "Windows/바탕 화면" : "Windows/Desktop");
    if (c.korean) panel.write_profile("code_page = 949\n");
    for (const auto& [file, bytes] : c.shortcuts)
        panel.add_file("Flash Disk/SHORTCUT/" + file, bytes);
}

inline std::vector<std::pair<std::string, std::string>> programs(int count) {
    std::vector<std::pair<std::string, std::string>> shortcuts;
    for (int i = 1; i <= count; ++i)
        shortcuts.emplace_back("Program " + std::to_string(i) + ".lnk",
                               shortcut_to("\\Windows\\program" + std::to_string(i) + ".exe"));
    return shortcuts;
}

// The launcher adds its own shortcut, except where there is no flash disk to hold it.
inline const DesktopCase desktop_cases[] = {
    {"none", false, {}, {}},
    {"a_few",
     false,
     {{"Notes.lnk", shortcut_to("\\Windows\\notes.exe")},
      {"Calculator.lnk", shortcut_to("\\Windows\\calc.exe")},
      {"Control Panel.lnk", shortcut_to("\\Windows\\control.exe")}},
     {"Calculator", "Control Panel", "Notes", "Vantrel"}},
    {"more_than_one_column",
     false,
     programs(9),
     {"Program 1", "Program 2", "Program 3", "Program 4", "Program 5", "Program 6", "Program 7",
      "Program 8", "Program 9", "Vantrel"}},
    {"korean_names",
     true,
     {{"메모장.lnk", shortcut_to("\\Windows\\notepad.exe")},
      {"계산기.lnk", "18#\"\\Windows\\\xB0\xE8\xBB\xEA\xB1\xE2.exe\"" + std::string(1, '\0')}},
     {"Vantrel", "계산기", "메모장"}},
    {"name_too_long_for_its_cell",
     false,
     {{"The program whose name is much too long for any cell.lnk",
       shortcut_to("\\Windows\\long.exe")}},
     {"The program whose name is much too long for any cell", "Vantrel"}},
};

// The tap area of each icon of a desktop event.
struct Cell {
    std::string name;
    int x, y, width, height;
    int centre_x() const { return x + width / 2; }
    int centre_y() const { return y + height / 2; }
};

inline std::vector<Cell> cells_of(const nlohmann::json& desktop) {
    std::vector<Cell> cells;
    for (const auto& icon : desktop["icons"])
        cells.push_back({icon["name"], icon["x"], icon["y"], icon["width"], icon["height"]});
    return cells;
}

inline const DesktopCase& desktop_case(std::string_view name) {
    for (const DesktopCase& c : desktop_cases)
        if (c.name == name) return c;
    throw std::invalid_argument("no desktop case " + std::string(name));
}

}  // namespace desktop_testing
