// The program as `cmake --install` lays it out, moved after the install: it boots its own
// bundled panel and loads its own window module, found relative to itself.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using testing_support::run_process;
using namespace std::string_literals;

constexpr std::chrono::seconds patience{120};

// A scratch folder, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantrel-install-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(Installation, MovedInstallationBootsItsOwnPanelAndLoadsItsOwnModule) {
    const ScratchFolder scratch;
    const fs::path installed = scratch.path() / "installed";
    const auto install =
        run_process({VANTREL_CMAKE, "--install", VANTREL_BUILD_DIR, "--prefix", installed.string()},
                    {}, patience);
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    const fs::path moved = scratch.path() / "moved";
    fs::rename(installed, moved);
    const std::string program = (moved / VANTREL_INSTALLED_PROGRAM).string();
    const fs::path module = moved / VANTREL_INSTALLED_MODULE;
    // A shortcut that only the installed copy of the default panel has.
    const std::string shortcut = "12#\"\\Windows\\installed.exe\"\0"s;
    std::ofstream(moved / VANTREL_INSTALLED_PANELS / "default/fs/Flash Disk/SHORTCUT/Installed.lnk",
                  std::ios::binary)
        << shortcut;
    const fs::path state = scratch.path() / "state";
    const std::string state_home = "XDG_STATE_HOME=" + state.string();

    const auto boot =
        run_process({program, "--display", "headless", "--trace", "-"},
                    {.environment = {state_home}, .memory_cap = {}, .output = {}}, patience);
    ASSERT_EQ(boot.status, 0) << boot.err;
    const fs::path copy = state / "vantrel/panels/default";
    EXPECT_EQ(testing_support::read_host_file(copy / "fs/Windows/Desktop/Installed.lnk"), shortcut);
    const auto trace = testing_support::json_lines(boot.out);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["profile"], (copy / "panel.toml").string());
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
    EXPECT_NE(window.err.find("calling init: " + module.string() + "\n"), std::string::npos)
        << window.err;
}

}  // namespace
