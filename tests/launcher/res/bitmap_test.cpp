#include <windows.h>

#include "platform/gdi/gdi.h"
#include "platform/panel/panel.h"
#include "platform/resources/dib.h"
#include "platform/resources/dib_header.h"

#include "launcher_resources.h"
#include "support/panel_fixture.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::gdi::PixelFormat;
using platform::gdi::rgb_to_colorref;
using platform::gdi::to_device;
using platform::resources::decode_dib;
using platform::resources::Image;
using platform::resources::read_dib_header;
namespace resource_type = platform::resources::resource_type;
using res_test::in_565;
using res_test::korean;
using res_test::launcher_module;
using res_test::only_resource;
using res_test::Rgb;
using res_test::rgb_of;

struct BitmapCase {
    WORD id;
    std::string file;
    int width;
    int height;
    int bit_count;
};

void PrintTo(const BitmapCase& c, std::ostream* out) {
    *out << c.file;
}

const std::vector<BitmapCase>& bitmaps() {
    static const std::vector<BitmapCase> cases = {
        {IDB_BACKGROUND, "back.bmp", 480, 200, 16},
        {IDB_EXIT_NORMAL, "exit_normal.bmp", 42, 37, 16},
        {IDB_EXIT_PRESSED, "exit_pressed.bmp", 42, 37, 16},
        {IDB_FILE_SELECT_NORMAL, "file_select_normal.bmp", 100, 32, 16},
        {IDB_FILE_SELECT_PRESSED, "file_select_pressed.bmp", 100, 32, 16},
        {IDB_CREATE_SHORTCUT_NORMAL, "create_shortcut_normal.bmp", 221, 45, 16},
        {IDB_CREATE_SHORTCUT_PRESSED, "create_shortcut_pressed.bmp", 221, 45, 16},
        {IDB_REBOOT_NORMAL, "reboot_normal.bmp", 221, 45, 16},
        {IDB_REBOOT_PRESSED, "reboot_pressed.bmp", 221, 45, 16},
        {IDB_PATH_LABEL, "path_label.bmp", 348, 30, 8},
        {IDB_VERSION_LABEL, "version_label.bmp", 127, 36, 24},
    };
    return cases;
}

static_assert(IDB_BACKGROUND == 1000 && IDB_EXIT_NORMAL == 130 && IDB_REBOOT_PRESSED == 137 &&
              IDB_PATH_LABEL == 138 && IDB_VERSION_LABEL == 139);

Image bitmap(WORD id) {
    const auto data = launcher_module().find(resource_type::bitmap, id, korean);
    if (!data) {
        ADD_FAILURE() << "no bitmap " << id;
        return {};
    }
    auto image = decode_dib(*data);
    if (!image) {
        ADD_FAILURE() << "bitmap " << id << ": " << image.error();
        return {};
    }
    return *image;
}

Rgb at(const Image& image, int x, int y) {
    return rgb_of(image.at(x, y));
}

// Every pixel of the rectangle (right and bottom exclusive) is one colour.
void expect_plain(const Image& image, int left, int top, int right, int bottom, Rgb colour) {
    int wrong = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (at(image, x, y) != colour) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels not " << testing::PrintToString(colour) << " in (" << left
                        << ", " << top << ")-(" << right << ", " << bottom << ")";
}

// Each row of the rectangle is one colour, as a vertical gradient is.
void expect_rows_plain(const Image& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ASSERT_EQ(at(image, x, y), at(image, left, y)) << "at (" << x << ", " << y << ")";
}

class LauncherBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(LauncherBitmap, IsKoreanWithItsSizeAndDepth) {
    const BitmapCase& c = GetParam();
    const auto* resource = only_resource(resource_type::bitmap, c.id);
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->language, korean);
    const auto header = read_dib_header(resource->data);
    ASSERT_TRUE(header) << header.error();
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
    EXPECT_EQ(header->bit_count, c.bit_count);
    if (c.bit_count == 16) {
        EXPECT_EQ(header->compression, platform::resources::dib_compression::bitfields);
        EXPECT_EQ(header->masks, (std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}));
    }
    if (c.bit_count == 8) {
        EXPECT_FALSE(header->palette.empty());
    }
    const auto image = decode_dib(resource->data);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
}

// llvm-rc drops the file header and keeps the rest, so the committed file is what is built in.
TEST_P(LauncherBitmap, IsTheCommittedFileWithoutItsHeader) {
    const BitmapCase& c = GetParam();
    const auto file = res_test::read_bytes(res_test::image_file(c.file));
    ASSERT_GT(file.size(), 14u) << c.file;
    const auto* resource = only_resource(resource_type::bitmap, c.id);
    ASSERT_TRUE(resource);
    const std::span<const std::byte> dib = std::span(file).subspan(14);
    EXPECT_TRUE(std::ranges::equal(dib, resource->data));
    const auto header = read_dib_header(dib);
    ASSERT_TRUE(header) << header.error();
    const auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::to_integer<std::uint32_t>(file[at + i]) << 8 * i;
        return value;
    };
    EXPECT_EQ(std::to_integer<char>(file[0]), 'B');
    EXPECT_EQ(std::to_integer<char>(file[1]), 'M');
    EXPECT_EQ(u32(2), file.size());
    EXPECT_EQ(u32(10), 14 + header->pixel_offset);
    EXPECT_EQ(file.size() - u32(10), platform::resources::dib_row_stride(c.width, c.bit_count) *
                                         static_cast<std::size_t>(c.height));
}

// LoadBitmap gives the decoded picture in the screen's format, whichever depth the screen has.
TEST_P(LauncherBitmap, LoadsAsItsDecodedPixelsOnScreensOfEitherDepth) {
    const BitmapCase& c = GetParam();
    const Image decoded = bitmap(c.id);
    for (const auto format : {PixelFormat::rgb565, PixelFormat::xrgb8888}) {
        platform::Profile profile = platform::default_profile();
        profile.display.bits_per_pixel = platform::gdi::bits_per_pixel(format);
        testing_support::PanelTest panel(profile);
        const HBITMAP loaded = LoadBitmapW(NULL, MAKEINTRESOURCEW(c.id));
        const auto* surface = panel.panel().gdi().bitmap_surface(loaded);
        ASSERT_NE(surface, nullptr) << profile.display.bits_per_pixel << " bits";
        EXPECT_EQ(surface->format(), format);
        ASSERT_EQ(surface->width(), decoded.width);
        ASSERT_EQ(surface->height(), decoded.height);
        int wrong = 0;
        for (int y = 0; y < decoded.height; ++y)
            for (int x = 0; x < decoded.width; ++x)
                if (surface->pixel(x, y) != to_device(format, rgb_to_colorref(decoded.at(x, y))))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << profile.display.bits_per_pixel << " bits";
        EXPECT_TRUE(DeleteObject(loaded));
    }
}

INSTANTIATE_TEST_SUITE_P(All, LauncherBitmap, testing::ValuesIn(bitmaps()), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

TEST(LauncherBackground, HasItsFramesBandBodyFieldAndFooter) {
    const Image back = bitmap(IDB_BACKGROUND);
    ASSERT_EQ(back.width, 480);
    ASSERT_EQ(back.height, 200);
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    // A black outer frame and a white inner one.
    for (const auto& [x, y] : {std::pair{0, 0}, {479, 0}, {0, 199}, {479, 199}, {240, 0}, {0, 100}})
        EXPECT_EQ(at(back, x, y), black) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{1, 1}, {478, 1}, {1, 198}, {478, 198}, {240, 198}})
        EXPECT_EQ(at(back, x, y), white) << x << ", " << y;
    // The title band is blue over rows 2 to 38, darker at the bottom.
    for (const int y : {2, 20, 38}) {
        const Rgb band = at(back, 477, y);
        EXPECT_GT(band.b, band.r + 60) << "row " << y;
        EXPECT_GT(band.b, band.g + 40) << "row " << y;
    }
    EXPECT_GT(at(back, 477, 2).b, at(back, 477, 38).b);
    const Rgb body = in_565(230, 230, 230);
    EXPECT_EQ(body, (Rgb{230, 231, 230}));
    EXPECT_EQ(at(back, 240, 115), body);
    EXPECT_EQ(at(back, 2, 39), body);
    EXPECT_EQ(at(back, 477, 175), body);
    // The path field: a grey border round white.
    const Rgb border = in_565(205, 205, 205);
    for (const auto& [x, y] : {std::pair{15, 75},
                               {364, 75},
                               {15, 106},
                               {364, 106},
                               {200, 75},
                               {200, 106},
                               {15, 90},
                               {364, 90}})
        EXPECT_EQ(at(back, x, y), border) << x << ", " << y;
    expect_plain(back, 16, 76, 364, 106, white);
    // The footer is navy over rows 176 to 197.
    const Rgb navy = in_565(16, 24, 57);
    for (const int x : {2, 8, 100, 477}) EXPECT_EQ(at(back, x, 186), navy) << "x " << x;
    for (const int y : {176, 186, 197}) EXPECT_EQ(at(back, 2, y), navy) << "row " << y;
    EXPECT_EQ(at(back, 240, 175), body);
    // The maker's name and contact line: light text on it.
    int light = 0;
    for (int y = 176; y < 198; ++y)
        for (int x = 2; x < 478; ++x)
            if (at(back, x, y).r > 150) ++light;
    EXPECT_GT(light, 100);
}

TEST(LauncherBackground, LeavesTheControlsAreasPlain) {
    const Image back = bitmap(IDB_BACKGROUND);
    ASSERT_EQ(back.width, 480);
    const Rgb body = in_565(230, 230, 230);
    expect_plain(back, 371, 75, 471, 107, body);   // File Select
    expect_plain(back, 15, 123, 236, 168, body);   // Create Shortcut
    expect_plain(back, 250, 123, 471, 168, body);  // Reboot
    expect_rows_plain(back, 180, 2, 307, 38);      // version label
    expect_rows_plain(back, 430, 2, 472, 39);      // EXIT
}

TEST(LauncherBackground, DrawsTheLogoAndNameOnTheBand) {
    const Image back = bitmap(IDB_BACKGROUND);
    ASSERT_EQ(back.width, 480);
    // White ink between the left frame and the version label, nowhere after it up to EXIT.
    int white_left = 0;
    for (int y = 2; y < 39; ++y)
        for (int x = 2; x < 180; ++x)
            if (at(back, x, y) == Rgb{255, 255, 255}) ++white_left;
    EXPECT_GT(white_left, 150);
    expect_rows_plain(back, 180, 2, 472, 39);
}

TEST(LauncherLabels, PathLabelIsWhite) {
    const Image label = bitmap(IDB_PATH_LABEL);
    ASSERT_EQ(label.width, 348);
    expect_plain(label, 0, 0, 348, 30, {255, 255, 255});
}

TEST(LauncherLabels, VersionLabelIsTheBandUnderIt) {
    const Image label = bitmap(IDB_VERSION_LABEL);
    const Image back = bitmap(IDB_BACKGROUND);
    ASSERT_EQ(label.width, 127);
    ASSERT_EQ(label.height, 36);
    ASSERT_EQ(back.width, 480);
    for (int y = 0; y < label.height; ++y)
        for (int x = 0; x < label.width; ++x)
            ASSERT_EQ(at(label, x, y), at(back, 180 + x, 2 + y)) << "at " << x << ", " << y;
    EXPECT_GT(at(label, 0, 0).b, at(label, 0, 35).b);
}

struct FaceCase {
    std::string name;
    WORD normal;
    WORD pressed;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.name;
}

class LauncherButtonFace : public testing::TestWithParam<FaceCase> {};

TEST_P(LauncherButtonFace, PressedIsTheNormalFaceDarker) {
    const Image normal = bitmap(GetParam().normal);
    const Image pressed = bitmap(GetParam().pressed);
    ASSERT_GT(normal.width, 0);
    ASSERT_EQ(normal.width, pressed.width);
    ASSERT_EQ(normal.height, pressed.height);
    int darker = 0;
    for (int y = 0; y < normal.height; ++y) {
        for (int x = 0; x < normal.width; ++x) {
            const Rgb n = at(normal, x, y);
            const Rgb p = at(pressed, x, y);
            if (n == Rgb{}) {
                EXPECT_EQ(p, Rgb{}) << "at " << x << ", " << y;
                continue;
            }
            const int normal_channels[] = {n.r, n.g, n.b};
            const int pressed_channels[] = {p.r, p.g, p.b};
            for (int i = 0; i < 3; ++i) {
                const int was = normal_channels[i];
                const int is = pressed_channels[i];
                // 70 %, give or take one 5-bit step.
                ASSERT_TRUE(was == 0 ? is == 0 : is < was) << "at " << x << ", " << y;
                ASSERT_LE(std::abs(is - 0.7 * was), 9.0) << "at " << x << ", " << y;
            }
            ++darker;
        }
    }
    EXPECT_GT(darker, 0);
}

INSTANTIATE_TEST_SUITE_P(All, LauncherButtonFace,
                         testing::Values(FaceCase{"exit", IDB_EXIT_NORMAL, IDB_EXIT_PRESSED},
                                         FaceCase{"file_select", IDB_FILE_SELECT_NORMAL,
                                                  IDB_FILE_SELECT_PRESSED},
                                         FaceCase{"create_shortcut", IDB_CREATE_SHORTCUT_NORMAL,
                                                  IDB_CREATE_SHORTCUT_PRESSED},
                                         FaceCase{"reboot", IDB_REBOOT_NORMAL, IDB_REBOOT_PRESSED}),
                         [](const auto& info) { return info.param.name; });

// The face's colour at its left middle, inside the border; and its white label in the middle.
Rgb face_colour(const Image& face) {
    return at(face, 4, face.height / 2);
}

int white_pixels(const Image& face) {
    int count = 0;
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            if (at(face, x, y) == Rgb{255, 255, 255}) ++count;
    return count;
}

TEST(LauncherButtonFaces, HaveWhiteLabelsOnTheirColours) {
    const Image exit = bitmap(IDB_EXIT_NORMAL);
    const Image file_select = bitmap(IDB_FILE_SELECT_NORMAL);
    const Image create = bitmap(IDB_CREATE_SHORTCUT_NORMAL);
    const Image reboot = bitmap(IDB_REBOOT_NORMAL);
    for (const Image* face : {&exit, &file_select, &create, &reboot}) {
        ASSERT_GT(face->width, 0);
        EXPECT_GT(white_pixels(*face), 20);
    }
    const Rgb blue = face_colour(exit);
    EXPECT_GT(blue.b, blue.r + 80);
    const Rgb grey = face_colour(file_select);
    EXPECT_LE(std::abs(grey.r - grey.g), 16);
    EXPECT_LE(std::abs(grey.g - grey.b), 16);
    EXPECT_LT(grey.g, 200);
    const Rgb dark_blue = face_colour(create);
    EXPECT_GT(dark_blue.b, dark_blue.r + 40);
    EXPECT_LT(dark_blue.b, blue.b);
    const Rgb red = face_colour(reboot);
    EXPECT_GT(red.r, red.g + 80);
    EXPECT_GT(red.r, red.b + 80);
    // The labels sit in the middle: the centre row holds white, the edge columns none.
    for (const Image* face : {&exit, &file_select, &create, &reboot}) {
        int centre = 0;
        for (int x = 0; x < face->width; ++x)
            if (at(*face, x, face->height / 2) == Rgb{255, 255, 255}) ++centre;
        EXPECT_GT(centre, 0);
        for (int y = 0; y < face->height; ++y) {
            EXPECT_NE(at(*face, 1, y), (Rgb{255, 255, 255}));
            EXPECT_NE(at(*face, face->width - 2, y), (Rgb{255, 255, 255}));
        }
    }
}

}  // namespace
