#include "platform/install/install_layout.h"

#include <system_error>

namespace platform::install {
namespace {

namespace fs = std::filesystem;

fs::path from_program_folder(const fs::path& relative) {
    const fs::path folder = program_folder();
    if (folder.empty()) return {};
    return (folder / relative).lexically_normal();
}

}  // namespace

fs::path program_folder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path();
}

std::vector<fs::path> module_folders() {
    const fs::path folder = program_folder();
    if (folder.empty()) return {};
    return {folder, from_program_folder(VANTREL_INSTALLED_MODULE_FOLDER)};
}

std::vector<fs::path> panels_folders() {
    const fs::path folder = program_folder();
    if (folder.empty()) return {};
    return {from_program_folder(VANTREL_INSTALLED_PANELS_FOLDER), folder / "panels"};
}

}  // namespace platform::install
