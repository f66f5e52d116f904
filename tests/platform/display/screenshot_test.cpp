#include "platform/display/screenshot.h"

#include "platform/gdi/png_reader.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using platform::gdi::PixelFormat;

class ScreenshotTest : public testing::TestWithParam<PixelFormat> {
protected:
    ScreenshotTest()
        : m_file(std::filesystem::temp_directory_path() /
                 ("vantrel-screenshot-" + std::to_string(::getpid()) + ".png")) {}
    ~ScreenshotTest() override { std::filesystem::remove(m_file); }

    std::filesystem::path m_file;
};

TEST_P(ScreenshotTest, HoldsTheScreenAsItReadsBack) {
    const auto screen = testing_support::test_surface(GetParam());
    ASSERT_EQ(platform::display::write_screenshot(screen, m_file), "");

    platform::gdi::RgbImage image;
    ASSERT_EQ(platform::gdi::read_png(m_file, image), "");
    ASSERT_EQ(image.width, screen.width());
    ASSERT_EQ(image.height, screen.height());
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            ASSERT_EQ(image.pixels[y * image.width + x], screen.rgb(x, y))
                << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ScreenshotTest,
                         testing::Values(PixelFormat::rgb565, PixelFormat::xrgb8888),
                         [](const auto& info) {
                             return info.param == PixelFormat::rgb565 ? "Rgb565" : "Xrgb8888";
                         });

TEST(Screenshot, AFolderThatIsNotThereNamesTheFile) {
    const auto screen = testing_support::test_surface(PixelFormat::rgb565, 8, 8);
    const std::string error =
        platform::display::write_screenshot(screen, "/nonexistent-vantrel/shot.png");
    EXPECT_TRUE(error.starts_with("cannot write the screenshot /nonexistent-vantrel/shot.png"))
        << error;
}

}  // namespace
