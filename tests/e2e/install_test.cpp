// The program as `cmake --install` lays it out, moved after the install: it boots its own
// bundled panel and loads its own window module, found relative to itself, and never one of the
// build it came from; the package made of the same files.
#include "support/host_panel.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <vector>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using testing_support::run_process;
using namespace std::string_literals;

// The time allowed to each program run here except the packaging, which gets 280 seconds of its
// own.
constexpr std::chrono::seconds patience{120};

// Two runs share one state folder. The first boots headless and leaves its copy of the bundled
// panel there, and the second then asks for a window.
TEST(Installation, MovedInstallationBootsItsOwnPanelAndLoadsItsOwnModule) {
    const testing_support::TemporaryFolder scratch("vantrel-install-");
    const fs::path installed = scratch.path() / "installed";
    const auto install =
        run_process({VANTREL_CMAKE, "--install", VANTREL_BUILD_DIR, "--prefix", installed.string()},
                    {}, patience);
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    // After the rename nothing is left at the prefix given to the install, so a path fixed at
    // install time would lead nowhere. Both folders lie in the same scratch folder, which keeps
    // the move a plain rename.
    const fs::path moved = scratch.path() / "moved";
    fs::rename(installed, moved);
    const std::string program = (moved / VANTREL_INSTALLED_PROGRAM).string();
    const fs::path module = moved / VANTREL_INSTALLED_MODULE;
    // A shortcut that only the installed copy of the default panel has.
    const std::string shortcut = "12#\"\\Windows\\installed.exe\"\0"s;
    // The s suffix keeps the zero byte at the end as part of the string, so it is written here and
    // compared below. The stream is a temporary, so the file is flushed and closed before the
    // program starts.
    std::ofstream(moved / VANTREL_INSTALLED_PANELS / "default/fs/Flash Disk/SHORTCUT/Installed.lnk",
                  std::ios::binary)
        << shortcut;
    const fs::path state = scratch.path() / "state";
    const std::string state_home = "XDG_STATE_HOME=" + state.string();

    // With "-" the trace goes to standard output, which is where the JSON lines are read from
    // below.
    const auto boot =
        run_process({program, "--display", "headless", "--trace", "-"},
                    {.environment = {state_home}, .memory_cap = {}, .output = {}}, patience);
    ASSERT_EQ(boot.status, 0) << boot.err;
    const fs::path copy = state / "vantrel/panels/default";
    // The shortcut was put into the installation's SHORTCUT folder and is looked for on the
    // desktop of the copy, so this holds only if the boot took its panel from the moved
    // installation.
    EXPECT_EQ(testing_support::read_host_file(copy / "fs/Windows/Desktop/Installed.lnk"), shortcut);
    const auto trace = testing_support::json_lines(boot.out);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["profile"], (copy / "panel.toml").string());
    // The whole object is compared, so an extra field in the exit event would fail this too.
    EXPECT_EQ(trace.back(), (nlohmann::json{{"event", "exit"}, {"code", 0}}));

    // A desktop that SDL cannot show: only the module says so, and the run goes on headless.
    // The loader's own report names the module it loaded and initialised.
    const auto window = run_process({program},
                                    {.environment = {state_home, "DISPLAY=:64999",
                                                     "SDL_VIDEODRIVER=offscreen", "LD_DEBUG=files"},
                                     .memory_cap = {},
                                     .output = {}},
                                    patience);
    EXPECT_EQ(window.status, 0) << window.err;
    EXPECT_NE(window.err.find("no window (SDL found no desktop to open a window on)"),
              std::string::npos)
        << window.err;
    // The line break closes the match, so the loader must have named exactly this path. A module
    // from the build or from the first prefix has another path and would not match.
    EXPECT_NE(window.err.find("calling init: " + module.string() + "\n"), std::string::npos)
        << window.err;
}

// The installation with what it lacks: what it finds nowhere is reported with the places it
// looked in, all in the installation, and the build folder, which still has everything, is never
// looked into.
class MissingFromInstallation : public testing::Test {
protected:
    // Each test gets a fresh installation, which it is free to damage. A fatal failure here makes
    // GoogleTest skip the test's body.
    void SetUp() override {
        const auto install = run_process(
            {VANTREL_CMAKE, "--install", VANTREL_BUILD_DIR, "--prefix", installed.string()}, {},
            patience);
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    // LD_DEBUG=files makes the loader report on standard error, so the result's err holds that
    // report mixed with the program's own messages.
    testing_support::ProcessResult run(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{(installed / VANTREL_INSTALLED_PROGRAM).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run_process(command,
                           {.environment = {"XDG_STATE_HOME=" + (scratch.path() / "state").string(),
                                            "LD_DEBUG=files"},
                            .memory_cap = {},
                            .output = {}},
                           patience);
    }
    // Whether the loader opened any file of the build folder.
    static bool opened_build_file(const std::string& loader_report) {
        // The slash after the folder keeps a neighbour whose name merely starts the same, such as
        // build-old beside build, from matching. The loader reports shared objects only, so data
        // files do not show up here.
        return loader_report.find("file=" VANTREL_BUILD_DIR "/") != std::string::npos;
    }

    // Must stay declared before the installed path, whose initialiser reads it: members are
    // initialised in the order of their declaration.
    testing_support::TemporaryFolder scratch{"vantrel-install-"};
    fs::path installed = scratch.path() / "installed";
};

TEST_F(MissingFromInstallation, AModuleIsNotLoadedFromTheBuild) {
    const fs::path modules = installed / VANTREL_INSTALLED_MODULES;
    // remove() returns true only if it deleted something, so this also proves that the install had
    // put the module there.
    ASSERT_TRUE(fs::remove(modules / "vantrel_png.so"));
    const fs::path picture = scratch.path() / "screen.png";

    const auto boot = run({"--display", "headless", "--screenshot", picture.string()});

    EXPECT_EQ(boot.status, 1) << boot.err;
    EXPECT_FALSE(fs::exists(picture));
    // The message has to list both places in this order: beside the program first, then the
    // installation's modules folder.
    const std::string looked = "vantrel_png.so is not installed: looked for " +
                               (installed / VANTREL_INSTALLED_PROGRAM).parent_path().string() +
                               "/vantrel_png.so, " + (modules / "vantrel_png.so").string();
    EXPECT_NE(boot.err.find(looked), std::string::npos) << boot.err;
    EXPECT_FALSE(opened_build_file(boot.err)) << boot.err;
}

TEST_F(MissingFromInstallation, TheBundledPanelsAreNotTakenFromTheSources) {
    const fs::path panels = installed / VANTREL_INSTALLED_PANELS;
    fs::remove_all(panels);

    const auto boot = run({"--display", "headless"});

    EXPECT_EQ(boot.status, 2) << boot.err;
    EXPECT_NE(boot.err.find((panels / "default/panel.toml").string()), std::string::npos)
        << boot.err;
    // A boot that finds no bundled panel must not leave a folder for one in the state folder
    // either.
    EXPECT_FALSE(fs::exists(scratch.path() / "state/vantrel/panels/default"));
}

TEST(Installation, HasItsManualCompletionAndCopyright) {
    const testing_support::TemporaryFolder scratch("vantrel-install-");
    const auto install = run_process(
        {VANTREL_CMAKE, "--install", VANTREL_BUILD_DIR, "--prefix", scratch.path().string()}, {},
        patience);
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    // Whole contents are compared with the sources, so an install step that compressed or rewrote
    // one of these files would fail here.
    EXPECT_EQ(testing_support::read_host_file(scratch.path() / VANTREL_INSTALLED_MANUAL),
              testing_support::read_host_file(VANTREL_SOURCE_DIR "/docs/vantrel.1"));
    EXPECT_EQ(
        testing_support::read_host_file(scratch.path() / VANTREL_INSTALLED_COMPLETION),
        testing_support::read_host_file(VANTREL_SOURCE_DIR "/scripts/vantrel-completion.bash"));
    EXPECT_EQ(testing_support::read_host_file(scratch.path() / VANTREL_INSTALLED_COPYRIGHT),
              testing_support::read_host_file(VANTREL_SOURCE_DIR "/docs/copyright"));
}

// `make package`'s .deb, made from the same build into a folder of the test's own.
TEST(Package, CarriesTheInstallationWithItsMaintainerAndCopyright) {
    const testing_support::TemporaryFolder scratch("vantrel-install-");
    // -B puts the package into the scratch folder, so the search below cannot pick up one left in
    // the build folder.
    const auto made =
        run_process({VANTREL_CPACK, "--config", VANTREL_BUILD_DIR "/CPackConfig.cmake", "-B",
                     scratch.path().string()},
                    {}, std::chrono::seconds(280));
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    // Stays empty if no .deb was made, which the assertion after the loop catches before the path
    // is used.
    std::optional<fs::path> package;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        if (entry.path().extension() == ".deb") package = entry.path();
    }
    ASSERT_TRUE(package) << made.out;

    // Asked for a single field, dpkg-deb prints its value without the field's name, hence the
    // comparison with the bare value and a line break.
    const auto maintainer =
        run_process({"/usr/bin/dpkg-deb", "-f", package->string(), "Maintainer"}, {}, patience);
    const auto contents = run_process({"/usr/bin/dpkg-deb", "-c", package->string()}, {}, patience);

    EXPECT_EQ(maintainer.out, "Vantrel developers <vantrel@localhost>\n");
    // The listing ends each regular file's line with its path, written from "./". The space before
    // and the line break after make the whole path match, as in " ./usr/" up to
    // "/default/panel.toml", so a longer path that merely contains it does not count.
    for (const std::string file :
         {"/usr/" VANTREL_INSTALLED_PROGRAM, "/usr/" VANTREL_INSTALLED_MODULE,
          "/usr/" VANTREL_INSTALLED_MANUAL, "/usr/" VANTREL_INSTALLED_COMPLETION,
          "/usr/" VANTREL_INSTALLED_COPYRIGHT,
          "/usr/" VANTREL_INSTALLED_PANELS "/default/panel.toml"})
        EXPECT_NE(contents.out.find(" ." + file + "\n"), std::string::npos) << file;
}

}  // namespace
