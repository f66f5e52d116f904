#include "platform/shell/shell.h"

#include "host_program.h"
#include "platform/storage/host/host_storage.h"
#include "platform/storage/memory/memory_storage.h"
#include "platform/trace/trace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using platform::win32_error;
using platform::shell::Error;
using platform::shell::resolve_program_path;
using platform::shell::Shell;
using platform::shell::ShellRequest;
using platform::shell::ShellSettings;
using platform::storage::HostStorage;
using platform::storage::MemoryStorage;
using platform::trace::Event;
using platform::trace::Trace;
using shell_testing::report_of;
using shell_testing::write_reporting_program;
using testing_support::TemporaryFolder;

SHELLEXECUTEINFO request_for(LPCWSTR file) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file;
    info.nShow = SW_SHOWNORMAL;
    return info;
}

// True when the test process has no child at all, running or finished.
bool has_no_child() {
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class ShellTest : public testing::Test {
protected:
    ShellTest() {
        storage.add_file(u"\\Windows\\explorer.exe");
        storage.add_file(u"\\SDCard\\Setup.exe");
        storage.add_folder(u"\\Windows\\Tools.exe");
    }

    Trace trace;
    MemoryStorage storage;
    Shell shell{ShellSettings{}, storage, trace};
};

struct ResolutionCase {
    const char* name;
    const char16_t* file;
    const char16_t* resolved;
    bool found;
};

class Resolutions : public ShellTest, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(Resolutions, FindTheFileOnThePanel) {
    SHELLEXECUTEINFO info = request_for(GetParam().file);
    const Error error = shell.execute(&info);
    EXPECT_EQ(error == Error::none, GetParam().found);
    if (!GetParam().found) {
        EXPECT_EQ(win32_error(error), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_EQ(resolve_program_path(GetParam().file), GetParam().resolved);
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0].resolved, GetParam().resolved);
    EXPECT_EQ(shell.requests()[0].ok, GetParam().found);
    EXPECT_FALSE(shell.requests()[0].host_started);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, Resolutions,
    testing::Values(
        ResolutionCase{"bare_name", u"explorer.exe", u"\\Windows\\explorer.exe", true},
        ResolutionCase{"bare_name_other_case", u"EXPLORER.EXE", u"\\Windows\\EXPLORER.EXE", true},
        ResolutionCase{"full_path", u"\\SDCard\\Setup.exe", u"\\SDCard\\Setup.exe", true},
        ResolutionCase{"path_from_the_root", u"SDCard\\setup.exe", u"\\SDCard\\setup.exe", true},
        ResolutionCase{"bare_name_not_in_windows", u"Setup.exe", u"\\Windows\\Setup.exe", false},
        ResolutionCase{"missing", u"\\SDCard\\missing.exe", u"\\SDCard\\missing.exe", false},
        ResolutionCase{"folder_by_bare_name", u"Tools.exe", u"\\Windows\\Tools.exe", false},
        ResolutionCase{"folder_by_path", u"\\SDCard", u"\\SDCard", false},
        ResolutionCase{"bare_folder_name", u"Windows", u"\\Windows\\Windows", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, RecordsEveryFieldAsPassed) {
    HWND window = reinterpret_cast<HWND>(0x1234);
    LPVOID id_list = reinterpret_cast<LPVOID>(0x2345);
    HKEY class_key = reinterpret_cast<HKEY>(0x3456);
    HANDLE icon = reinterpret_cast<HANDLE>(0x4567);
    SHELLEXECUTEINFO info{sizeof(SHELLEXECUTEINFO),
                          SEE_MASK_NOCLOSEPROCESS | SEE_MASK_CLASSNAME,
                          window,
                          u"open",
                          u"explorer.exe",
                          u"\\Flash Disk",
                          u"\\Windows",
                          SW_SHOWMAXIMIZED,
                          nullptr,
                          id_list,
                          u"exefile",
                          class_key,
                          0x0741,
                          icon,
                          reinterpret_cast<HANDLE>(0x5678)};

    ASSERT_EQ(shell.execute(&info), Error::none);
    EXPECT_EQ(info.hProcess, nullptr);
    ASSERT_EQ(shell.requests().size(), 1u);
    const ShellRequest& request = shell.requests()[0];
    EXPECT_EQ(request.size, sizeof(SHELLEXECUTEINFO));
    EXPECT_EQ(request.mask, static_cast<ULONG>(SEE_MASK_NOCLOSEPROCESS | SEE_MASK_CLASSNAME));
    EXPECT_EQ(request.window, window);
    EXPECT_EQ(request.verb, u"open");
    EXPECT_EQ(request.file, u"explorer.exe");
    EXPECT_EQ(request.parameters, u"\\Flash Disk");
    EXPECT_EQ(request.directory, u"\\Windows");
    EXPECT_EQ(request.show, SW_SHOWMAXIMIZED);
    EXPECT_EQ(request.id_list, id_list);
    EXPECT_EQ(request.class_name, u"exefile");
    EXPECT_EQ(request.class_key, class_key);
    EXPECT_EQ(request.hot_key, 0x0741u);
    EXPECT_EQ(request.icon, icon);
    EXPECT_TRUE(request.ok);

    EXPECT_EQ(trace.events_named("shell_execute"), (std::vector<Event>{{
                                                       {"event", "shell_execute"},
                                                       {"file", "explorer.exe"},
                                                       {"parameters", "\\Flash Disk"},
                                                       {"directory", "\\Windows"},
                                                       {"verb", "open"},
                                                       {"show", SW_SHOWMAXIMIZED},
                                                       {"mask", 0x41},
                                                       {"ok", true},
                                                       {"host_started", false},
                                                   }}));
}

TEST_F(ShellTest, NullTextsAreAbsent) {
    SHELLEXECUTEINFO info = request_for(u"explorer.exe");
    ASSERT_EQ(shell.execute(&info), Error::none);
    const ShellRequest& request = shell.requests().at(0);
    EXPECT_FALSE(request.verb.has_value());
    EXPECT_FALSE(request.parameters.has_value());
    EXPECT_FALSE(request.directory.has_value());
    EXPECT_EQ(trace.events_named("shell_execute"), (std::vector<Event>{{
                                                       {"event", "shell_execute"},
                                                       {"file", "explorer.exe"},
                                                       {"parameters", nullptr},
                                                       {"directory", nullptr},
                                                       {"verb", nullptr},
                                                       {"show", 1},
                                                       {"mask", 64},
                                                       {"ok", true},
                                                       {"host_started", false},
                                                   }}));
}

TEST_F(ShellTest, ClassNameIsReadOnlyWithItsMaskBit) {
    SHELLEXECUTEINFO info = request_for(u"explorer.exe");
    // Not the caller's to fill without the bit, so the shell must not read it.
    info.lpClass = reinterpret_cast<LPCWSTR>(0x10);
    ASSERT_EQ(shell.execute(&info), Error::none);
    EXPECT_FALSE(shell.requests().at(0).class_name.has_value());
}

TEST_F(ShellTest, WrongSizeOrNoFileIsAnInvalidParameter) {
    SHELLEXECUTEINFO wrong_size = request_for(u"explorer.exe");
    wrong_size.cbSize = 60;
    SHELLEXECUTEINFO no_file = request_for(nullptr);
    for (SHELLEXECUTEINFO* info : {&wrong_size, &no_file}) {
        EXPECT_EQ(win32_error(shell.execute(info)), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    ASSERT_EQ(shell.requests().size(), 2u);
    EXPECT_FALSE(shell.requests()[0].ok);
    EXPECT_EQ(shell.requests()[0].size, 60u);
    EXPECT_FALSE(shell.requests()[1].file.has_value());
    const auto traced = trace.events_named("shell_execute");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[1]["file"], nullptr);
    EXPECT_EQ(traced[1]["ok"], false);
}

TEST_F(ShellTest, NoRequestAtAllIsAnInvalidParameter) {
    EXPECT_EQ(win32_error(shell.execute(nullptr)), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(shell.requests().empty());
}

// A panel whose storage lies in a host folder holding a real program as "\SDCard\setup.exe".
class HostProgramTest : public testing::Test {
protected:
    HostProgramTest() {
        std::filesystem::create_directory(folder.path() / "SDCard");
        write_reporting_program(program);
        auto opened = HostStorage::open(folder.path());
        EXPECT_TRUE(opened.ok()) << opened.error();
        if (opened) storage = std::move(*opened);
    }

    Shell shell_with(bool run_host_programs) {
        return Shell(ShellSettings{run_host_programs}, *storage, trace);
    }

    TemporaryFolder folder;
    std::filesystem::path program = folder.path() / "SDCard" / "setup.exe";
    std::unique_ptr<HostStorage> storage;
    Trace trace;
};

TEST_F(HostProgramTest, NothingRunsOnTheHostByDefault) {
    ASSERT_NE(storage, nullptr);
    Shell shell = shell_with(false);
    SHELLEXECUTEINFO info = request_for(u"\\SDCard\\setup.exe");
    EXPECT_EQ(shell.execute(&info), Error::none);
    EXPECT_TRUE(has_no_child());
    EXPECT_FALSE(report_of(program).has_value());
    EXPECT_FALSE(shell.requests().at(0).host_started);
    EXPECT_EQ(trace.events_named("shell_execute").at(0)["host_started"], false);
}

TEST_F(HostProgramTest, HostProgramsRunWhenAllowed) {
    ASSERT_NE(storage, nullptr);
    Shell shell = shell_with(true);
    SHELLEXECUTEINFO info = request_for(u"\\sdcard\\SETUP.EXE");
    info.lpParameters = u"/silent";
    EXPECT_EQ(shell.execute(&info), Error::none);
    EXPECT_TRUE(shell.requests().at(0).host_started);
    EXPECT_EQ(trace.events_named("shell_execute").at(0)["host_started"], true);

    int status = -1;
    ASSERT_GT(waitpid(-1, &status, 0), 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(report_of(program), "1|/silent|/dev/null|own-session");
}

TEST_F(HostProgramTest, MissingProgramStartsNothingEvenWhenAllowed) {
    ASSERT_NE(storage, nullptr);
    Shell shell = shell_with(true);
    SHELLEXECUTEINFO info = request_for(u"\\SDCard\\other.exe");
    EXPECT_EQ(win32_error(shell.execute(&info)), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(shell.requests().at(0).host_started);
    EXPECT_TRUE(has_no_child());
}

TEST_F(HostProgramTest, WaitsForTheProgramItStartedToEnd) {
    ASSERT_NE(storage, nullptr);
    Shell shell = shell_with(true);
    SHELLEXECUTEINFO info = request_for(u"\\SDCard\\setup.exe");
    ASSERT_EQ(shell.execute(&info), Error::none);

    EXPECT_TRUE(shell.wait_for_last_program([](std::chrono::milliseconds) { return true; }));
    EXPECT_EQ(report_of(program), "0||/dev/null|own-session");
    EXPECT_TRUE(has_no_child());
    EXPECT_EQ(trace.events_named("host_program_end"),
              (std::vector<Event>{{{"event", "host_program_end"},
                                   {"file", "\\SDCard\\setup.exe"},
                                   {"status", 0},
                                   {"ended_by_panel", false}}}));
}

TEST_F(HostProgramTest, ProgramStillRunningWhenThePanelIsSwitchedOffIsEnded) {
    ASSERT_NE(storage, nullptr);
    std::ofstream(program) << "#!/bin/sh\nsleep 30\n";
    Shell shell = shell_with(true);
    SHELLEXECUTEINFO info = request_for(u"\\SDCard\\setup.exe");
    ASSERT_EQ(shell.execute(&info), Error::none);

    std::vector<std::chrono::milliseconds> idled;
    EXPECT_FALSE(shell.wait_for_last_program([&](std::chrono::milliseconds at_most) {
        idled.push_back(at_most);
        return idled.size() < 3;
    }));
    EXPECT_EQ(idled.size(), 3u);
    EXPECT_TRUE(has_no_child());
    const auto ends = trace.events_named("host_program_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["status"], 128 + 9);
    EXPECT_EQ(ends[0]["ended_by_panel"], true);
}

// The panel draws its own desktop for its shell, so a file of that name is never run.
TEST_F(HostProgramTest, ThePanelsOwnShellIsNeverAHostProgram) {
    ASSERT_NE(storage, nullptr);
    std::filesystem::create_directory(folder.path() / "Windows");
    const auto explorer = folder.path() / "Windows" / "explorer.exe";
    write_reporting_program(explorer);
    Shell shell = shell_with(true);
    SHELLEXECUTEINFO info = request_for(u"explorer.exe");

    EXPECT_EQ(shell.execute(&info), Error::none);
    EXPECT_FALSE(shell.requests().at(0).host_started);
    bool idled = false;
    EXPECT_TRUE(
        shell.wait_for_last_program([&](std::chrono::milliseconds) { return idled = true; }));
    EXPECT_FALSE(idled);
    EXPECT_TRUE(has_no_child());
    EXPECT_FALSE(report_of(explorer).has_value());
    EXPECT_TRUE(trace.events_named("host_program_end").empty());
}

}  // namespace
