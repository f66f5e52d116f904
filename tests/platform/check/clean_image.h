#pragma once

// Panel images for the check's tests: the files a check reads, written on the host.
#include <filesystem>
#include <fstream>
#include <string>

namespace check_testing {

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The shortcut text for a command, as the launcher writes it.
inline std::string shortcut(const std::string& command) {
    return std::to_string(command.size()) + "#" + command + std::string(1, '\0');
}

// A panel image with nothing wrong: a program, the shell, two shortcuts (one a bare name), the
// launcher's own shortcut as it writes it, and a desktop.
inline void make_clean_root(const std::filesystem::path& root) {
    write_file(root / "Flash Disk/Run/Run1/Panel.exe", "program");
    write_file(root / "Windows/explorer.exe", "shell");
    write_file(root / "Windows/calc.exe", "calculator");
    write_file(root / "Flash Disk/SHORTCUT/Panel.lnk",
               shortcut("\"\\Flash Disk\\Run\\Run1\\Panel.exe\""));
    write_file(root / "Flash Disk/SHORTCUT/Calculator.lnk", shortcut("calc.exe"));
    write_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk",
               shortcut("\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV"));
    std::filesystem::create_directories(root / "Windows/Desktop");
}

}  // namespace check_testing
