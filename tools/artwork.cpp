#include "tools/artwork.h"

#include "tools/bmp_writer.h"
#include "tools/canvas.h"

#include <algorithm>

namespace tools::artwork {
namespace {

using platform::gdi::Gdi;

constexpr std::u16string_view sans = u"Tahoma";

// A rounded face: a border ring, a vertical gradient inside it, the label in white.
struct FaceStyle {
    std::uint32_t border;
    std::uint32_t top;
    std::uint32_t bottom;
    std::u16string_view label;
    int em;
    int radius;
};

void draw_logo(Canvas& canvas, const Rect& square, bool antialias) {
    const int size = square.width();
    const int radius = std::max(3, size * 2 / 9);
    const auto solid = [](std::uint32_t rgb) { return [rgb](int) { return rgb; }; };
    // A white rim from 24 pixels up; at 16 it would crowd the letter.
    const int rim = size >= 24 ? 1 : 0;
    if (rim) canvas.rounded_rect(square, radius, solid(colour::white), antialias);
    const Rect inner{square.left + rim, square.top + rim, square.right - rim, square.bottom - rim};
    canvas.rounded_rect(inner, radius - rim, solid(colour::navy), antialias);
    const int letter = size * 3 / 5;
    const FontStyle font = canvas.fit(u"Z", {sans, size, FW_BOLD}, letter, letter);
    canvas.inked_text(inner, u"Z", font, colour::white);
}

ButtonFaces faces(Gdi& gdi, const Image& background, const Rect& where, const FaceStyle& style) {
    Canvas canvas(gdi, crop(background, where));
    const Rect outer = canvas.bounds();
    canvas.rounded_rect(outer, style.radius, [&](int) { return style.border; });
    const Rect inner{1, 1, outer.right - 1, outer.bottom - 1};
    const int rows = inner.height();
    canvas.rounded_rect(inner, style.radius - 1, [&](int y) {
        return mix(style.top, style.bottom, static_cast<double>(y - inner.top) / (rows - 1));
    });
    // A lighter top edge inside the ring catches the light.
    canvas.fill({inner.left + style.radius, inner.top, inner.right - style.radius, inner.top + 1},
                mix(style.top, colour::white, 0.35));
    const FontStyle font =
        canvas.fit(style.label, {sans, style.em, FW_BOLD}, inner.width() - 10, inner.height() - 6);
    canvas.inked_text(inner, style.label, font, colour::white, Align::centre,
                      mix(style.bottom, colour::black, 0.5));
    Image normal = snap_565(canvas.image());
    Image pressed = pressed_copy(normal);
    return {std::move(normal), std::move(pressed)};
}

// The 4- and 8-bit logo palettes: black for the masked pixels, then navy to white in even steps.
std::vector<std::uint32_t> logo_palette(int colours) {
    std::vector<std::uint32_t> palette{colour::black};
    const int steps = colours - 1;
    for (int i = 0; i < steps; ++i)
        palette.push_back(mix(colour::navy, colour::white, static_cast<double>(i) / (steps - 1)));
    return palette;
}

}  // namespace

Image crop(const Image& image, const Rect& rect) {
    Image out{rect.width(), rect.height(), {}};
    out.pixels.reserve(static_cast<std::size_t>(rect.width()) * rect.height());
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) out.pixels.push_back(image.at(x, y));
    return out;
}

Image plain(int width, int height, std::uint32_t rgb) {
    return {width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb)};
}

Image pressed_copy(const Image& normal_565) {
    Image pressed = normal_565;
    for (auto& pixel : pressed.pixels) {
        const Rgb565 c = to_565(pixel);
        pixel = from_565({c.r * 7 / 10, c.g * 7 / 10, c.b * 7 / 10});
    }
    return pressed;
}

Image background(Gdi& gdi) {
    using namespace layout;
    Canvas canvas(gdi, client.width(), client.height());
    canvas.fill(client, colour::black);
    canvas.frame({1, 1, client.right - 1, client.bottom - 1}, colour::white);

    canvas.vertical_gradient(title_band, colour::band_top, colour::band_bottom);
    const Rect logo{10, 7, 10 + 27, 7 + 27};
    draw_logo(canvas, logo, true);
    canvas.inked_text({logo.right + 9, title_band.top, version_label.left - 4, title_band.bottom},
                      u"Vantrel", {sans, 21, FW_BOLD}, colour::white, Align::left, colour::navy);

    canvas.fill(body, colour::body);
    canvas.text({path_field.left + 2, 56, file_select.right, path_field.top - 2},
                u"Selected program", {sans, 12, FW_NORMAL}, 0x404040,
                DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    canvas.fill(path_field, colour::white);
    canvas.frame(path_field, colour::field_border);

    canvas.fill(footer, colour::navy);
    const Rect footer_text{footer.left + 10, footer.top, footer.right - 10, footer.bottom};
    canvas.inked_text(footer_text, u"ZEB", {sans, 14, FW_BOLD}, colour::white, Align::left);
    canvas.text(footer_text, contact, {sans, 11, FW_NORMAL}, 0xC4CCE0,
                DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    return canvas.image();
}

ButtonFaces exit_faces(Gdi& gdi, const Image& background) {
    return faces(gdi, background, layout::exit_button, {0x0C2A66, 0x4C92EE, 0x1E58BE, u"X", 22, 6});
}

ButtonFaces file_select_faces(Gdi& gdi, const Image& background) {
    return faces(gdi, background, layout::file_select,
                 {0x5A5E66, 0x9AA0AA, 0x6E747E, u"File Select", 13, 5});
}

ButtonFaces create_shortcut_faces(Gdi& gdi, const Image& background) {
    return faces(gdi, background, layout::create_shortcut,
                 {0x0A163C, 0x2E5AAE, 0x16326E, u"Create Shortcut", 17, 6});
}

ButtonFaces reboot_faces(Gdi& gdi, const Image& background) {
    return faces(gdi, background, layout::reboot, {0x6E0F0F, 0xE0463E, 0xA81E1E, u"Reboot", 17, 6});
}

std::vector<IconPicture> icon_pictures(Gdi& gdi) {
    std::vector<IconPicture> pictures;
    for (const int size : {48, 32, 16}) {
        Canvas canvas(gdi, size, size);
        canvas.fill(canvas.bounds(), colour::black);
        draw_logo(canvas, canvas.bounds(), false);
        const Image image = canvas.image();
        const int radius = std::max(3, size * 2 / 9);
        std::vector<std::uint8_t> mask;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                mask.push_back(rounded_rect_coverage(canvas.bounds(), radius, x, y) < 0.5 ? 1 : 0);
        pictures.push_back({image, mask, 4, logo_palette(16)});
        pictures.push_back({image, mask, 8, logo_palette(256)});
        pictures.push_back({image, mask, 24, {}});
    }
    return pictures;
}

}  // namespace tools::artwork
