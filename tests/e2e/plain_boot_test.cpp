// Plain boots of a panel named as check names one: a folder, an overlay of it, a bundled panel's
// profile by its path; and what the summary says of a program passed over.
#include "support/folder_snapshot.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::folder_snapshot;
using testing_support::HostPanel;
using testing_support::ProcessResult;

constexpr std::chrono::seconds patience{60};

const fs::path repository_panels = fs::path(VANTREL_SOURCE_DIR) / "panels";

// build/vantrel, headless, with its state in the test's own folder and a temporary folder that is
// not there: no boot needs one, and none makes one.
class PlainBoot : public testing::Test {
protected:
    PlainBoot() {
        panel.add_file("Flash Disk/Run/Run1/Panel.exe");
        panel.add_file("Windows/explorer.exe");
        panel.add_folder("Windows/Desktop");
    }
    fs::path state() const { return panel.folder() / "state"; }
    fs::path temporary() const { return panel.folder() / "temporary"; }
    ProcessResult boot(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {VANTREL_BINARY, "--display", "headless"});
        testing_support::ProcessSetup setup;
        setup.environment = {"XDG_STATE_HOME=" + state().string(),
                             "TMPDIR=" + temporary().string()};
        return testing_support::run_process(arguments, setup, patience);
    }

    HostPanel panel;
};

struct PanelArgument {
    const char* name;
    fs::path (*argument)(const HostPanel& panel);
};

void PrintTo(const PanelArgument& c, std::ostream* out) {
    *out << c.name;
}

class PanelArgumentBoot : public PlainBoot, public testing::WithParamInterface<PanelArgument> {};

// The folder's own root is booted, and written to, as check would read it.
TEST_P(PanelArgumentBoot, BootsThePanelTheFolderHolds) {
    const fs::path argument = GetParam().argument(panel);

    const ProcessResult run = boot({"--panel", argument.string()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("started: \\Flash Disk\\Run\\Run1\\Panel.exe\n"), std::string::npos)
        << run.out;
    EXPECT_TRUE(panel.exists("Flash Disk/SHORTCUT/Vantrel.lnk"));
}

// The same boot on an overlay leaves the image as it was, attribute words included, and writes
// nothing anywhere else.
TEST_P(PanelArgumentBoot, ScratchLeavesTheImageAsItWas) {
    const fs::path argument = GetParam().argument(panel);
    const auto before = folder_snapshot(panel.root());

    const ProcessResult run = boot({"--scratch", "--panel", argument.string()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" (the image only read, what the run writes held in memory)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("started: \\Flash Disk\\Run\\Run1\\Panel.exe\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(folder_snapshot(panel.root()), before);
    EXPECT_FALSE(fs::exists(temporary()));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PanelArgumentBoot,
    testing::Values(PanelArgument{"ProfileFolder", [](const HostPanel& p) { return p.folder(); }},
                    PanelArgument{"BareRoot", [](const HostPanel& p) { return p.root(); }},
                    PanelArgument{"ProfileFile", [](const HostPanel& p) { return p.profile(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlainBoot, SummarySaysWhyTheShellStartedInsteadOfTheProgram) {
    fs::permissions(panel.root() / "Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_read);

    const ProcessResult run = boot({"--scratch", "--panel", panel.root().string()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("started: explorer.exe\npassed over: \\Flash Disk\\Run\\Run1\\Panel.exe "
                           "(its attributes are read-only, and a program must have the archive "
                           "attribute alone)\n"),
              std::string::npos)
        << run.out;
}

// A trace reader that has gone: the run says the trace cannot be written and ends with status 1,
// not killed by the broken pipe.
TEST_F(PlainBoot, TraceToAReaderThatHasGoneFailsWithStatusOne) {
    const fs::path gone = panel.folder() / "reader_gone";
    const fs::path err = panel.folder() / "err.txt";
    // The reader closes its end, then lets the boot start.
    const std::string command = "mkfifo '" + gone.string() + "' && { read -r _ < '" +
                                gone.string() + "'; exec '" + VANTREL_BINARY +
                                "' --display headless --panel '" + panel.root().string() +
                                "' --trace - 2>'" + err.string() + "'; } | { exec 0<&-; echo > '" +
                                gone.string() + "'; }; exit ${PIPESTATUS[0]}";
    testing_support::ProcessSetup setup;
    setup.environment = {"XDG_STATE_HOME=" + state().string()};

    const ProcessResult run =
        testing_support::run_process({"/bin/bash", "-c", command}, setup, patience);

    EXPECT_EQ(run.status, 1) << run.err;
    const std::string said = testing_support::read_host_file(err);
    EXPECT_NE(said.find("cannot write the trace to standard output"), std::string::npos) << said;
}

struct BundledPath {
    const char* name;
    fs::path argument;
    bool scratch;
};

void PrintTo(const BundledPath& c, std::ostream* out) {
    *out << c.name;
}

class BundledPanelByPath : public PlainBoot, public testing::WithParamInterface<BundledPath> {};

// The repository's panels are only read: a boot by path goes to the state copy, as a boot by
// name does, and a boot with --scratch to none at all.
TEST_P(BundledPanelByPath, LeavesTheRepositoryAsItWas) {
    const BundledPath& c = GetParam();
    const auto before = folder_snapshot(repository_panels);
    std::vector<std::string> arguments = {"--panel", c.argument.string()};
    if (c.scratch) arguments.push_back("--scratch");

    const ProcessResult run = boot(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: automatic launch\n"), std::string::npos) << run.out;
    EXPECT_EQ(folder_snapshot(repository_panels), before);
    const fs::path copy = state() / "vantrel/panels/default";
    if (c.scratch) {
        EXPECT_FALSE(fs::exists(state()));
        EXPECT_FALSE(fs::exists(temporary()));
    } else {
        EXPECT_NE(run.out.find(", panel " + (copy / "panel.toml").string() + "\n"),
                  std::string::npos)
            << run.out;
        EXPECT_TRUE(fs::exists(copy / "panel.toml"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Repository, BundledPanelByPath,
    testing::Values(BundledPath{"Profile", repository_panels / "default/panel.toml", false},
                    BundledPath{"Folder", repository_panels / "default", false},
                    BundledPath{"Scratch", repository_panels / "default/panel.toml", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
