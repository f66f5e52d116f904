#pragma once

#include "support/temporary_folder.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Whether this build runs under AddressSanitizer, whose shadow memory alone passes any cap on the
// address space.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
inline constexpr bool address_sanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool address_sanitizer = false;
#endif

// The bytes of a file on the host; empty when it cannot be read.
std::string read_host_file(const std::filesystem::path& file);

// What a program gave back: its exit status (128 + the signal when one ended it) and output.
struct ProcessResult {
    int status;
    std::string out;
    std::string err;
};

// How a test starts a program, besides its command line.
struct ProcessSetup {
    // Before the inherited environment variables, so they win.
    std::vector<std::string> environment;
    // A cap in bytes for a program whose input may be unbounded: on its address space, or under
    // AddressSanitizer (whose shadow memory alone exceeds any such cap) on its resident memory.
    std::optional<std::size_t> memory_cap;
    // Where its standard output goes instead of into the result.
    std::optional<std::filesystem::path> output;
    // The user and group it runs as, with no other groups: a test run by root, for whom file
    // modes do not count, drops to another user to see what they stop.
    struct User {
        uid_t uid;
        gid_t gid;
    };
    // Initialised here, so that a setup written with designated members may leave it out.
    std::optional<User> user = std::nullopt;
    // A file its standard input reads, instead of nothing.
    std::optional<std::filesystem::path> input = std::nullopt;
};

// A program started and not waited for, so that a test can drive it while it runs. It runs in
// a process group of its own, so that a kill reaches whatever it started too. Its standard
// input is empty unless the setup names a file; its output is kept in files until it ends. One
// still running when this goes is killed.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& command, const ProcessSetup& setup = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it still runs; a program that could not start does not.
    bool running();
    // Sends the signal to the program alone, not to its group; false when it has ended.
    bool signal(int number);
    // Waits for its end; with patience, one still running after it is killed with its group.
    ProcessResult finish(std::optional<std::chrono::milliseconds> patience = std::nullopt);

private:
    void reap(int options);

    pid_t m_pid = -1;
    int m_status = -1;
    std::filesystem::path m_out;
    std::filesystem::path m_err;
};

// Runs a program with arguments to its end; with patience, killed when it takes longer.
ProcessResult run_process(const std::vector<std::string>& command, const ProcessSetup& setup = {},
                          std::optional<std::chrono::milliseconds> patience = std::nullopt);

// The events of a trace written as JSON Lines; a last line still being written is left out.
std::vector<nlohmann::json> json_lines(const std::string& text);

// The last line of a program's output, without its newline.
std::string last_line(const std::string& text);

// The events of a trace that have that name.
std::vector<nlohmann::json> events_named(const std::vector<nlohmann::json>& trace,
                                         const std::string& name);

class RunningPanel;

// A panel in a temporary host folder, booted by the real program.
class HostPanel {
public:
    HostPanel();
    HostPanel(const HostPanel&) = delete;
    HostPanel& operator=(const HostPanel&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path root() const { return m_folder / "fs"; }
    std::filesystem::path profile() const { return m_folder / "panel.toml"; }
    std::filesystem::path trace_file() const { return m_folder / "trace.jsonl"; }

    void write_profile(const std::string& toml);
    // Writes a file under the panel's root (a path with '/' separators), creating its folders.
    void add_file(const std::string& path, const std::string& content = "program");
    void add_folder(const std::string& path);
    std::string read(const std::string& path) const;
    bool exists(const std::string& path) const;
    // Every entry under the root by its path from there: a file with its bytes, a folder with a
    // trailing '/'.
    std::map<std::string, std::string> tree() const;

    struct Run {
        int status;
        std::string out;
        std::string err;
        std::vector<nlohmann::json> trace;
        std::vector<nlohmann::json> events(const std::string& name) const {
            return events_named(trace, name);
        }
    };
    // Runs build/vantrel with --panel and --trace of this panel, then the arguments given;
    // headless unless they choose a display.
    Run boot(const std::vector<std::string>& arguments = {}, const ProcessSetup& setup = {}) const;
    // The same, without waiting for the end.
    RunningPanel start(const std::vector<std::string>& arguments = {},
                       const ProcessSetup& setup = {}) const;

private:
    TemporaryFolder m_temporary{"vantrel-panel-"};
    std::filesystem::path m_folder = m_temporary.path();
};

// build/vantrel booted on a host panel and still going.
class RunningPanel {
public:
    RunningPanel(ChildProcess process, std::filesystem::path trace_file);

    bool running() { return m_process.running(); }
    bool signal(int number) { return m_process.signal(number); }
    // The events written so far. Each is flushed as it happens; a line still being written is
    // left for the next look.
    std::vector<nlohmann::json> trace() const;
    // Waits for the end; with patience, a program still running after it is killed.
    HostPanel::Run finish(std::optional<std::chrono::milliseconds> patience = std::nullopt);

private:
    ChildProcess m_process;
    std::filesystem::path m_trace_file;
};

// Waits until the condition holds, the program has ended, or the patience runs out; whether it
// holds then.
template <class Condition>
bool wait_until(RunningPanel& running, Condition holds, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!holds()) {
        if (!running.running() || std::chrono::steady_clock::now() > deadline) return holds();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testing_support
