#include "platform/display/screenshot.h"

#include "platform/gdi/png_reader.h"
#include "support/temporary_folder.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::gdi::PixelFormat;

class ScreenshotTest : public testing::TestWithParam<PixelFormat> {
protected:
    const testing_support::TemporaryFolder m_folder{"vantrel-screenshot-"};
    const std::filesystem::path m_file = m_folder.path() / "shot.png";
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

struct ScreenshotPlace {
    std::string name;
    std::string file;       // in a fresh folder that holds a file "notes.txt" and a folder "shots"
    std::string error_end;  // empty: the place will do
};

class ScreenshotPlaceTest : public testing::TestWithParam<ScreenshotPlace> {
protected:
    ScreenshotPlaceTest() {
        std::filesystem::create_directories(m_folder / "shots");
        std::ofstream(m_folder / "notes.txt") << "notes";
    }

    const testing_support::TemporaryFolder m_temporary{"vantrel-screenshot-"};
    const std::filesystem::path m_folder = m_temporary.path();
};

TEST_P(ScreenshotPlaceTest, IsCheckedBeforeTheRun) {
    const std::filesystem::path file = m_folder / GetParam().file;
    const platform::Result<void> checked = platform::display::check_screenshot_file(file);
    const std::string error = checked.error();
    EXPECT_EQ(checked.ok(), GetParam().error_end.empty()) << error;
    if (GetParam().error_end.empty()) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_TRUE(error.starts_with("cannot write the screenshot " + file.string() + ": "))
            << error;
        EXPECT_TRUE(error.ends_with(GetParam().error_end)) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ScreenshotPlaceTest,
                         testing::Values(ScreenshotPlace{"NewFile", "shot.png", ""},
                                         ScreenshotPlace{"InASubfolder", "shots/shot.png", ""},
                                         ScreenshotPlace{"MissingFolder", "missing/shot.png",
                                                         "/missing: No such file or directory"},
                                         ScreenshotPlace{"FolderIsAFile", "notes.txt/shot.png",
                                                         "/notes.txt: Not a directory"},
                                         ScreenshotPlace{"NameIsAFolder", "shots",
                                                         ": Is a directory"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
