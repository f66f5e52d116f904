#include "platform/shell/host_process.h"

#include "host_program.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using platform::shell::HostProcess;
using platform::storage::Descriptor;
using shell_testing::report_of;
using shell_testing::write_program_with_descendant;
using shell_testing::write_reporting_program;
using testing_support::TemporaryFolder;

// The program as the storage hands it over: a path descriptor, closed on exec.
Descriptor opened(const std::filesystem::path& program) {
    return Descriptor(open(program.c_str(), O_PATH | O_CLOEXEC));
}

// Looks again and again, a millisecond apart, for a few seconds at most.
template <class Condition>
bool eventually(Condition holds) {
    for (int look = 0; look < 5000 && !holds(); ++look) usleep(1000);
    return holds();
}

// Waits for the program's end, for a few seconds at most; the panel itself never does.
int exit_status_of(HostProcess& process) {
    EXPECT_TRUE(eventually([&] { return process.exit_status().has_value(); }));
    return process.exit_status().value_or(-1);
}

// Whether this process has no child left, running or ended and not yet reaped.
bool has_no_child() {
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(HostProcess, RunsDetachedWithTheCommandLineAsItsArgument) {
    TemporaryFolder folder;
    const auto program = folder.path() / "setup.exe";
    write_reporting_program(program);

    std::optional<HostProcess> process =
        HostProcess::start(opened(program), "\\SDCard\\setup.exe", "/quiet \"C:\\x y\"");
    ASSERT_TRUE(process.has_value());
    EXPECT_EQ(exit_status_of(*process), 0);
    EXPECT_EQ(report_of(program), "1|/quiet \"C:\\x y\"|/dev/null|own-session");
}

TEST(HostProcess, NoCommandLineMeansNoArgument) {
    TemporaryFolder folder;
    const auto program = folder.path() / "setup.exe";
    write_reporting_program(program);

    for (const std::optional<std::string>& command_line :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        std::optional<HostProcess> process =
            HostProcess::start(opened(program), "\\SDCard\\setup.exe", command_line);
        ASSERT_TRUE(process.has_value());
        EXPECT_EQ(exit_status_of(*process), 0);
        EXPECT_EQ(report_of(program), "0||/dev/null|own-session");
    }
}

// A script needs its descriptor kept open for its interpreter; a compiled program is started
// with it closed.
TEST(HostProcess, CompiledProgramKeepsNoDescriptorOfItsOwnFile) {
    TemporaryFolder folder;
    const Descriptor shell = opened("/bin/sh");
    const auto script = folder.path() / "check.sh";
    const auto report = folder.path() / "report";
    std::ofstream(script) << "[ /proc/$$/fd/" << shell.get() << " -ef /bin/sh ] && kept=kept\n"
                          << "echo \"$0|${kept:-closed}\" > '" << report.string() << "'\n";

    std::optional<HostProcess> process = HostProcess::start(shell, "sh", script.string());
    ASSERT_TRUE(process.has_value());
    EXPECT_EQ(exit_status_of(*process), 0);
    std::ifstream in(report);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), script.string() + "|closed\n");
}

// With the panel's own input closed, the program's descriptor takes its place.
TEST(HostProcess, StartsWhenThePanelHasNoInput) {
    TemporaryFolder folder;
    const auto program = folder.path() / "setup.exe";
    write_reporting_program(program);
    const int input = dup(STDIN_FILENO);
    ASSERT_GE(input, 0);
    close(STDIN_FILENO);
    Descriptor descriptor = opened(program);
    const bool at_input = descriptor.get() == STDIN_FILENO;

    std::optional<HostProcess> process = HostProcess::start(descriptor, "setup.exe", "/quiet");
    descriptor.close();
    dup2(input, STDIN_FILENO);
    close(input);
    EXPECT_TRUE(at_input);
    ASSERT_TRUE(process.has_value());
    EXPECT_EQ(exit_status_of(*process), 0);
    EXPECT_EQ(report_of(program), "1|/quiet|/dev/null|own-session");
}

TEST(HostProcess, ProgramThatCannotRunIsNotStarted) {
    TemporaryFolder folder;
    const auto not_executable = folder.path() / "readme.txt";
    std::ofstream(not_executable) << "text\n";
    const auto no_interpreter = folder.path() / "script.exe";
    std::ofstream(no_interpreter) << "#!/nowhere/sh\n";
    std::filesystem::permissions(no_interpreter, std::filesystem::perms::owner_all);

    for (const Descriptor& program :
         {opened(not_executable), opened(no_interpreter), opened(folder.path()), Descriptor()}) {
        EXPECT_FALSE(HostProcess::start(program, "program", std::nullopt).has_value());
    }
}

// A script that writes its own process ID, then that of a child it leaves running, and sleeps.
void write_lingering_program(const std::filesystem::path& program) {
    std::ofstream(program) << "#!/bin/sh\n"
                              "echo $$ > '"
                           << program.string()
                           << ".pids'\n"
                              "sleep 30 &\n"
                              "echo $! >> '"
                           << program.string()
                           << ".pids'\n"
                              "wait\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

std::vector<pid_t> pids_of(const std::filesystem::path& program) {
    std::vector<pid_t> pids;
    std::ifstream in(program.string() + ".pids");
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
}

// Whether a process runs; a zombie that nothing has reaped yet has ended.
bool runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto state = text.rfind(") ");
    return state != std::string::npos && text.at(state + 2) != 'Z';
}

TEST(HostProcess, ExitStatusOnceEnded) {
    TemporaryFolder folder;
    const auto program = folder.path() / "fails.sh";
    std::ofstream(program) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    std::optional<HostProcess> process = HostProcess::start(opened(program), "fails", std::nullopt);
    ASSERT_TRUE(process.has_value());
    ASSERT_TRUE(eventually([&] { return process->exit_status().has_value(); }));
    EXPECT_EQ(process->exit_status(), 3);
    EXPECT_TRUE(has_no_child()) << "the process was not reaped";
}

TEST(HostProcess, EndingItEndsWhatItStartedToo) {
    TemporaryFolder folder;
    const auto program = folder.path() / "lingers.sh";
    write_lingering_program(program);

    std::optional<HostProcess> process =
        HostProcess::start(opened(program), "lingers", std::nullopt);
    ASSERT_TRUE(process.has_value());
    ASSERT_TRUE(eventually([&] { return pids_of(program).size() == 2; }));
    EXPECT_EQ(process->exit_status(), std::nullopt);
    process->end();
    EXPECT_EQ(process->exit_status(), 128 + SIGKILL);
    const pid_t child = pids_of(program).at(1);
    EXPECT_TRUE(eventually([&] { return !runs(child); })) << "the program's child still runs";
}

// A process the test did not start, named by a process descriptor so that no later process of
// its ID is taken for it. Killed at the end of the test if it still runs.
class Descendant {
public:
    explicit Descendant(pid_t pid) : m_process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ~Descendant() {
        if (m_process.valid()) syscall(SYS_pidfd_send_signal, m_process.get(), SIGKILL, nullptr, 0);
    }
    Descendant(const Descendant&) = delete;
    Descendant& operator=(const Descendant&) = delete;

    bool found() const { return m_process.valid(); }
    // Whether it has ended (a zombie not yet reaped has), waiting up to the time given.
    bool ended_within(std::chrono::milliseconds patience) const {
        pollfd process{m_process.get(), POLLIN, 0};
        return poll(&process, 1, static_cast<int>(patience.count())) == 1;
    }

private:
    Descriptor m_process;
};

// How a program's descendant may leave it: the shell line that starts it.
struct Departure {
    const char* name;
    const char* start;
};

void PrintTo(const Departure& departure, std::ostream* out) {
    *out << departure.name;
}

class HostProcessDescendants : public testing::TestWithParam<Departure> {};

// The panel's end of a program reaches whatever it started, wherever that went, and nothing else
// of the panel's.
TEST_P(HostProcessDescendants, EndWithTheProgram) {
    TemporaryFolder folder;
    const auto program = folder.path() / "service.exe";
    write_program_with_descendant(program, GetParam().start);
    testing_support::ChildProcess bystander({"/bin/sleep", "30"});

    std::optional<HostProcess> process =
        HostProcess::start(opened(program), "service", std::nullopt);
    ASSERT_TRUE(process.has_value());
    const auto pid_file = program.string() + ".pid";
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(pid_file); }));
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    const Descendant descendant(pid);
    ASSERT_TRUE(descendant.found());
    ASSERT_FALSE(descendant.ended_within(std::chrono::milliseconds(0)));

    process->end();
    EXPECT_EQ(process->exit_status(), 128 + SIGKILL);
    EXPECT_TRUE(descendant.ended_within(std::chrono::seconds(5))) << "the descendant still runs";
    EXPECT_TRUE(bystander.running()) << "another child of the panel's was ended or reaped";
}

INSTANTIATE_TEST_SUITE_P(
    HostProcess, HostProcessDescendants,
    testing::Values(Departure{"Child", "sh -c \"$descendant\" &"},
                    Departure{"OwnSession", "setsid sh -c \"$descendant\" &"},
                    Departure{"DaemonAfterTwoForks", "(setsid sh -c \"$descendant\" &)"},
                    Departure{"OwnProcessGroup", "set -m; sh -c \"$descendant\" & set +m"}),
    [](const testing::TestParamInfo<Departure>& info) { return std::string(info.param.name); });

}  // namespace
