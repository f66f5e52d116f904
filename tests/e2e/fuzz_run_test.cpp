// make fuzz's runner on stand-in fuzz targets: a failed target is reported with the input it
// wrote this run, and one that wrote none is said to have written none.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::run_process;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

struct RunCase {
    const char* name;
    // The stand-in target's body: it gets libFuzzer's arguments, -artifact_prefix=FOLDER/ among
    // them.
    std::string body;
    std::string reported;  // a part of standard error; "FOLDER" for the artifacts' folder
    std::string not_reported;
};

class FuzzRunTest : public testing::TestWithParam<RunCase> {
protected:
    testing_support::HostPanel scratch;
};

TEST_P(FuzzRunTest, NamesOnlyAnInputItWrote) {
    const RunCase& c = GetParam();
    const fs::path build = scratch.folder() / "build";
    const fs::path target = build / "fuzz/fuzz_stand_in";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "#!/usr/bin/env bash\n"
                             "for arg; do [[ $arg == -artifact_prefix=* ]] && "
                             "prefix=${arg#-artifact_prefix=}; done\n"
                          << c.body;
    fs::permissions(target, fs::perms::owner_all);
    // An input an earlier run left behind.
    const fs::path artifacts = build / "fuzz-artifacts/fuzz_stand_in";
    fs::create_directories(artifacts);
    std::ofstream(artifacts / "crash-old") << "old";

    const auto run =
        run_process({"/bin/bash", VANTREL_SOURCE_DIR "/fuzz/run.sh", build.string(), "1"}, {},
                    std::chrono::seconds(60));

    EXPECT_EQ(run.status, 1) << run.err;
    const auto folder = [&artifacts](std::string text) {
        for (auto at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER")) {
            text.replace(at, 6, artifacts.string());
        }
        return text;
    };
    EXPECT_NE(run.err.find(folder(c.reported)), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(folder(c.not_reported)), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("crash-old"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzRunTest,
    testing::Values(RunCase{"crash_writes_its_input", "printf x > \"${prefix}crash-new\"\nexit 1\n",
                            "== fuzz_stand_in FAILED; the input is FOLDER/crash-new: keep it in "
                            "tests/data/fuzz/stand_in",
                            "wrote no input"},
                    RunCase{"failure_without_input", "exit 1\n",
                            "== fuzz_stand_in FAILED with status 1 and wrote no input",
                            "the input is"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
