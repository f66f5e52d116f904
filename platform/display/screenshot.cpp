#include "platform/display/screenshot.h"

#include "platform/gdi/png_writer.h"

namespace platform::display {

std::string write_screenshot(const gdi::Surface& screen, const std::filesystem::path& file) {
    const std::string error = gdi::write_png(screen, file);
    if (error.empty()) return {};
    return "cannot write the screenshot " + error;
}

}  // namespace platform::display
