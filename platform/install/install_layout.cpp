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

fs::path installed_panels_folder() {
    return from_program_folder(VANTREL_INSTALLED_PANELS_FOLDER);
}

}  // namespace platform::install
