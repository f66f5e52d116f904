// Draws the launcher's pictures with the panel's drawing layer and fonts, and writes them as
// the .bmp and .ico files launcher/res/Vantrel.rc names:
//
//   make_assets OUTPUT_FOLDER [PREVIEW_FOLDER]
//
// OUTPUT_FOLDER is launcher/res/images; PREVIEW_FOLDER, when given, gets a PNG of each bitmap to look at.
// The files are committed: the build compiles them, it does not run this tool.
#include "platform/gdi/png_writer.h"
#include "tools/artwork.h"
#include "tools/bmp_writer.h"
#include "tools/ico_writer.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::resources::Image;
using tools::BmpDepth;

// Pictures are drawn in full colour and reduced when they are written.
constexpr platform::DisplaySettings drawing_screen{480, 200, 32};

class Output {
public:
    Output(fs::path folder, std::optional<fs::path> previews)
        : m_folder(std::move(folder)), m_previews(std::move(previews)) {
        fs::create_directories(m_folder);
        if (m_previews) fs::create_directories(*m_previews);
    }

    void bitmap(const std::string& name, const Image& image, BmpDepth depth) {
        const auto bytes = tools::encode_bmp(image, depth);
        write(name, bytes);
        preview(name, image);
    }

    void write(const std::string& name, std::span<const std::byte> bytes) {
        tools::write_file(m_folder / name, bytes);
        std::cout << (m_folder / name).string() << " (" << bytes.size() << " bytes)\n";
    }

    // Only when previews were asked for.
    void preview(const std::string& name, const Image& image) {
        if (!m_previews) return;
        platform::gdi::Surface surface(image.width, image.height,
                                       platform::gdi::PixelFormat::xrgb8888);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) surface.set_pixel(x, y, image.at(x, y));
        const fs::path path = *m_previews / fs::path(name).replace_extension(".png");
        if (const std::string error = platform::gdi::write_png(surface, path); !error.empty())
            throw std::runtime_error(error);
    }

private:
    fs::path m_folder;
    std::optional<fs::path> m_previews;
};

void paste(Image& onto, const Image& image, const platform::gdi::Rect& where) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            onto.pixels[static_cast<std::size_t>(where.top + y) * onto.width + where.left + x] =
                image.at(x, y);
}

void make_assets(Output& out) {
    namespace artwork = tools::artwork;
    namespace layout = artwork::layout;
    platform::gdi::Gdi gdi(drawing_screen);

    // Everything that lies on the background is made from its 16-bit colours, so that the
    // faces' corners and the version label's gradient match it on the screen.
    const Image back = tools::snap_565(artwork::background(gdi));
    out.bitmap("back.bmp", back, BmpDepth::rgb565);

    const struct {
        const char* name;
        artwork::ButtonFaces (*draw)(platform::gdi::Gdi&, const Image&);
        platform::gdi::Rect where;
    } buttons[] = {
        {"exit", artwork::exit_faces, layout::exit_button},
        {"file_select", artwork::file_select_faces, layout::file_select},
        {"create_shortcut", artwork::create_shortcut_faces, layout::create_shortcut},
        {"reboot", artwork::reboot_faces, layout::reboot},
    };
    // The preview of the whole dialog: every face over the background, the second pressed.
    Image dialog = back;
    for (const auto& button : buttons) {
        const artwork::ButtonFaces faces = button.draw(gdi, back);
        out.bitmap(std::string(button.name) + "_normal.bmp", faces.normal, BmpDepth::rgb565);
        out.bitmap(std::string(button.name) + "_pressed.bmp", faces.pressed, BmpDepth::rgb565);
        paste(dialog, &button == &buttons[1] ? faces.pressed : faces.normal, button.where);
    }
    out.preview("dialog.png", dialog);

    out.bitmap("path_label.bmp",
               artwork::plain(layout::path_label.width(), layout::path_label.height(),
                              artwork::colour::white),
               BmpDepth::indexed8);
    out.bitmap("version_label.bmp", artwork::crop(back, layout::version_label), BmpDepth::rgb24);

    const auto icon = artwork::icon_pictures(gdi);
    out.write("vantrel.ico", tools::encode_ico(icon));
    for (const tools::IconPicture& picture : icon) {
        if (picture.bit_count != 24) continue;
        Image shown = picture.image;
        // Masked pixels show as the body grey.
        for (std::size_t i = 0; i < shown.pixels.size(); ++i)
            if (picture.mask[i]) shown.pixels[i] = artwork::colour::body;
        out.preview("vantrel_" + std::to_string(shown.width) + ".png", shown);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_assets OUTPUT_FOLDER [PREVIEW_FOLDER]\n"
                     "  writes the launcher's .bmp and .ico files (launcher/res/images) and, when asked,\n"
                     "  a PNG of each picture into PREVIEW_FOLDER\n";
        return 2;
    }
    try {
        Output out(argv[1], argc == 3 ? std::optional<fs::path>(argv[2]) : std::nullopt);
        make_assets(out);
    } catch (const std::exception& error) {
        std::cerr << "make_assets: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
