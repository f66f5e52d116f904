#include "platform/shell/host_process.h"

#include "host_program.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>

namespace {

using platform::shell::HostProcess;
using shell_testing::report_of;
using shell_testing::TemporaryFolder;
using shell_testing::write_reporting_program;

// Waits for the child as the test's own check; the panel itself never does.
int exit_status_of(const HostProcess& process) {
    int status = -1;
    EXPECT_EQ(waitpid(process.pid(), &status, 0), process.pid());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostProcess, RunsDetachedWithTheCommandLineAsItsArgument) {
    TemporaryFolder folder;
    const auto program = folder.path() / "setup.exe";
    write_reporting_program(program);

    std::optional<HostProcess> process = HostProcess::start(program, "/quiet \"C:\\x y\"");
    ASSERT_TRUE(process.has_value());
    EXPECT_GT(process->pid(), 0);
    EXPECT_EQ(exit_status_of(*process), 0);
    EXPECT_EQ(report_of(program), "1|/quiet \"C:\\x y\"|/dev/null|own-session");
}

TEST(HostProcess, NoCommandLineMeansNoArgument) {
    TemporaryFolder folder;
    const auto program = folder.path() / "setup.exe";
    write_reporting_program(program);

    for (const std::optional<std::string>& command_line :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        std::optional<HostProcess> process = HostProcess::start(program, command_line);
        ASSERT_TRUE(process.has_value());
        EXPECT_EQ(exit_status_of(*process), 0);
        EXPECT_EQ(report_of(program), "0||/dev/null|own-session");
    }
}

TEST(HostProcess, ProgramThatCannotRunIsNotStarted) {
    TemporaryFolder folder;
    const auto not_executable = folder.path() / "readme.txt";
    std::ofstream(not_executable) << "text\n";
    EXPECT_FALSE(HostProcess::start(not_executable, std::nullopt).has_value());
    EXPECT_FALSE(HostProcess::start(folder.path() / "missing.exe", std::nullopt).has_value());
    EXPECT_FALSE(HostProcess::start(folder.path(), std::nullopt).has_value());
}

}  // namespace
