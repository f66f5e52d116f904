#include "platform/gdi/png_reader.h"
#include "platform/gdi/png_writer.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using platform::gdi::PixelFormat;
using platform::gdi::Surface;

// A file of a folder of its own, removed afterwards.
class PngFile {
public:
    std::filesystem::path path() const { return m_folder.path() / "picture.png"; }

private:
    testing_support::TemporaryFolder m_folder{"vantrel-gdi-"};
};

class PngTest : public testing::TestWithParam<PixelFormat> {};

TEST_P(PngTest, WrittenThenReadBackEqualsTheSurface) {
    Surface surface(37, 21, GetParam());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.set_pixel(
                x, y, platform::gdi::to_device(GetParam(), RGB(x * 7, y * 12, (x * y) & 0xFF)));
    PngFile file;
    ASSERT_EQ(platform::gdi::write_png(surface, file.path()), "");
    platform::gdi::RgbImage image;
    ASSERT_EQ(platform::gdi::read_png(file.path(), image), "");
    ASSERT_EQ(image.width, surface.width());
    ASSERT_EQ(image.height, surface.height());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            ASSERT_EQ(image.pixels[static_cast<std::size_t>(y) * image.width + x],
                      surface.rgb(x, y))
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, PngTest,
                         testing::Values(PixelFormat::rgb565, PixelFormat::xrgb8888));

TEST(Png, FailuresComeBackAsText) {
    const Surface surface(2, 2, PixelFormat::rgb565);
    EXPECT_NE(platform::gdi::write_png(surface, "/nonexistent-folder/x.png"), "");
    EXPECT_NE(platform::gdi::write_png(Surface(0, 5, PixelFormat::rgb565), "/tmp/never.png"), "");
    platform::gdi::RgbImage image;
    EXPECT_NE(platform::gdi::read_png("/nonexistent-folder/x.png", image), "");
    PngFile not_png;
    std::FILE* out = std::fopen(not_png.path().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("not a picture", out);
    std::fclose(out);
    EXPECT_NE(platform::gdi::read_png(not_png.path(), image), "");
}

}  // namespace
