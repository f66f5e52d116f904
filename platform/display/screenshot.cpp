#include "platform/display/screenshot.h"

#include "platform/gdi/png_writer.h"
#include "platform/install/module.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::display {

std::string write_screenshot(const gdi::Surface& screen, const std::filesystem::path& file) {
    const auto write =
        install::module_entry<gdi::WritePngEntry>(gdi::png_module, gdi::write_png_entry);
    if (!write) return "cannot write the screenshot " + file.string() + ": " + write.error();
    std::string error;
    (*write)(screen, file, error);
    if (error.empty()) return {};
    return "cannot write the screenshot " + error;
}

Result<void> check_screenshot_file(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string cannot = "cannot write the screenshot " + file.string() + ": ";
    struct stat status {};
    int problem = 0;
    if (::stat(folder.c_str(), &status) != 0) {
        problem = errno;
    } else if (!S_ISDIR(status.st_mode)) {
        problem = ENOTDIR;
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        problem = errno;
    }
    if (problem != 0)
        return cannot + "its folder " + folder.string() + ": " + std::strerror(problem);
    if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return cannot + std::strerror(EISDIR);
    return {};
}

}  // namespace platform::display
