// A run maps the libraries of what it does and no more: FreeType once it shows text, libpng once
// it writes a screenshot, and fontconfig never for the faces the launcher names.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using testing_support::HostPanel;

struct LoadCase {
    const char* name;
    std::vector<std::string> command_line;
    bool screenshot;
    bool freetype;
    bool png;
};

// FreeType brings libpng along, for the PNG glyphs some fonts hold. A picture of an automatic
// launch shows what it started, the program's stand-in here, whose text needs FreeType.
const LoadCase load_cases[] = {
    {"AutomaticLaunch", {}, false, false, false},
    {"AutomaticLaunchWithAScreenshot", {}, true, true, true},
    {"SetupDialog", {"-DEV"}, false, true, true},
    {"SetupDialogWithAScreenshot", {"-DEV"}, true, true, true},
};

class LoadedLibrariesTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadedLibrariesTest, OnlyWhatTheRunUses) {
    HostPanel panel;
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    panel.add_folder("Flash Disk/SHORTCUT");
    panel.add_folder("Windows/Desktop");
    std::vector<std::string> command = {VANTREL_BINARY, "--panel", panel.profile().string(),
                                        "--display", "headless"};
    if (GetParam().screenshot)
        command.insert(command.end(), {"--screenshot", (panel.folder() / "end.png").string()});
    command.push_back("--");
    command.insert(command.end(), GetParam().command_line.begin(), GetParam().command_line.end());
    // The dynamic linker names every library it maps, dlopen's too.
    const auto run = testing_support::run_process(command, {{"LD_DEBUG=libs"}, {}, {}},
                                                  std::chrono::seconds(30));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto mapped = [&run](const char* library) {
        return run.err.find(library) != std::string::npos;
    };
    ASSERT_TRUE(mapped("libstdc++.so")) << "the dynamic linker named nothing:\n" << run.err;
    EXPECT_EQ(mapped("libfreetype.so"), GetParam().freetype);
    EXPECT_EQ(mapped("libpng16.so"), GetParam().png);
    EXPECT_FALSE(mapped("libfontconfig.so"));
}

INSTANTIATE_TEST_SUITE_P(Runs, LoadedLibrariesTest, testing::ValuesIn(load_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
