#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

extern char** environ;

namespace testing_support {
namespace {

// A new empty file for a child's output; the descriptor is the caller's to close.
int output_file(std::filesystem::path& path) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-out-XXXXXX").string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) path = pattern;
    return fd;
}

// The variables a child gets: the setup's, then a sanitizer's memory cap, then the inherited.
std::vector<std::string> child_environment(const ProcessSetup& setup) {
    std::vector<std::string> variables = setup.environment;
    if (address_sanitizer && setup.memory_cap) {
        const char* options = std::getenv("ASAN_OPTIONS");
        variables.push_back("ASAN_OPTIONS=" + std::string(options ? options : "") +
                            ":hard_rss_limit_mb=" + std::to_string(*setup.memory_cap >> 20));
    }
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    return variables;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string read_host_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ProcessSetup& setup) {
    const int in_fd = open(setup.input ? setup.input->c_str() : "/dev/null", O_RDONLY | O_CLOEXEC);
    const int out_fd =
        setup.output ? open(setup.output->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                     : output_file(m_out);
    const int err_fd = output_file(m_err);
    // Everything the child needs is made before the fork: between fork and exec only
    // async-signal-safe calls are allowed, as the test may run threads.
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = child_environment(setup);
    const std::vector<char*> argv = pointers_to(arguments);
    const std::vector<char*> envp = pointers_to(environment);
    const rlimit address_space = {setup.memory_cap.value_or(RLIM_INFINITY),
                                  setup.memory_cap.value_or(RLIM_INFINITY)};
    const bool cap_address_space = setup.memory_cap && !address_sanitizer;

    if (in_fd >= 0 && out_fd >= 0 && err_fd >= 0) {
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            if (cap_address_space) setrlimit(RLIMIT_AS, &address_space);
            if (setup.user && (setgroups(0, nullptr) != 0 ||
                               setresgid(setup.user->gid, setup.user->gid, setup.user->gid) != 0 ||
                               setresuid(setup.user->uid, setup.user->uid, setup.user->uid) != 0))
                _exit(126);
            dup2(in_fd, STDIN_FILENO);
            dup2(out_fd, STDOUT_FILENO);
            dup2(err_fd, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        // Also here, so that a kill straight after the fork cannot miss the group.
        if (m_pid > 0) setpgid(m_pid, m_pid);
    }
    for (const int fd : {in_fd, out_fd, err_fd}) {
        if (fd >= 0) close(fd);
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)),
      m_status(other.m_status),
      m_out(std::exchange(other.m_out, {})),
      m_err(std::exchange(other.m_err, {})) {}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        kill(-m_pid, SIGKILL);
        reap(0);
    }
    std::error_code ignored;
    if (!m_out.empty()) std::filesystem::remove(m_out, ignored);
    if (!m_err.empty()) std::filesystem::remove(m_err, ignored);
}

// Takes the status of a child that has ended; with WNOHANG, one still running is left alone.
void ChildProcess::reap(int options) {
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(m_pid, &status, options);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) return;
    m_status = reaped < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
}

bool ChildProcess::running() {
    if (m_pid > 0) reap(WNOHANG);
    return m_pid > 0;
}

// Not yet reaped, the ID is still the program's.
bool ChildProcess::signal(int number) {
    return running() && kill(m_pid, number) == 0;
}

ProcessResult ChildProcess::finish(std::optional<std::chrono::milliseconds> patience) {
    if (patience) {
        const auto deadline = std::chrono::steady_clock::now() + *patience;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running()) kill(-m_pid, SIGKILL);
    }
    if (m_pid > 0) reap(0);
    return {m_status, read_host_file(m_out), read_host_file(m_err)};
}

ProcessResult run_process(const std::vector<std::string>& command, const ProcessSetup& setup,
                          std::optional<std::chrono::milliseconds> patience) {
    return ChildProcess(command, setup).finish(patience);
}

std::vector<nlohmann::json> json_lines(const std::string& text) {
    std::vector<nlohmann::json> events;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        events.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    return events;
}

std::string last_line(const std::string& text) {
    const std::string_view lines =
        std::string_view(text).substr(0, text.find_last_not_of('\n') + 1);
    return std::string(lines.substr(lines.rfind('\n') + 1));
}

std::vector<nlohmann::json> events_named(const std::vector<nlohmann::json>& trace,
                                         const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& event : trace) {
        if (event.value("event", "") == name) found.push_back(event);
    }
    return found;
}

HostPanel::HostPanel() {
    std::filesystem::create_directories(root());
    write_profile("");
}

void HostPanel::write_profile(const std::string& toml) {
    std::ofstream(profile(), std::ios::binary) << toml;
}

void HostPanel::add_file(const std::string& path, const std::string& content) {
    const auto file = root() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void HostPanel::add_folder(const std::string& path) {
    std::filesystem::create_directories(root() / path);
}

std::string HostPanel::read(const std::string& path) const {
    return read_host_file(root() / path);
}

bool HostPanel::exists(const std::string& path) const {
    return std::filesystem::exists(std::filesystem::symlink_status(root() / path));
}

std::map<std::string, std::string> HostPanel::tree() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
        const std::string path = entry.path().lexically_relative(root()).string();
        if (entry.is_directory()) {
            entries[path + '/'];
        } else {
            entries[path] = read_host_file(entry.path());
        }
    }
    return entries;
}

HostPanel::Run HostPanel::boot(const std::vector<std::string>& arguments,
                               const ProcessSetup& setup) const {
    return start(arguments, setup).finish();
}

RunningPanel HostPanel::start(const std::vector<std::string>& arguments,
                              const ProcessSetup& setup) const {
    std::filesystem::remove(trace_file());
    // Headless unless a test asks for the window: a desktop session must not get windows.
    std::vector<std::string> command = {VANTREL_BINARY, "--panel", profile().string(), "--trace",
                                        trace_file().string()};
    const bool display_chosen =
        std::find(arguments.begin(), arguments.end(), "--display") != arguments.end();
    if (!display_chosen) command.insert(command.end(), {"--display", "headless"});
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunningPanel(ChildProcess(command, setup), trace_file());
}

RunningPanel::RunningPanel(ChildProcess process, std::filesystem::path trace_file)
    : m_process(std::move(process)), m_trace_file(std::move(trace_file)) {}

std::vector<nlohmann::json> RunningPanel::trace() const {
    return json_lines(read_host_file(m_trace_file));
}

HostPanel::Run RunningPanel::finish(std::optional<std::chrono::milliseconds> patience) {
    const ProcessResult result = m_process.finish(patience);
    return {result.status, result.out, result.err, trace()};
}

}  // namespace testing_support
