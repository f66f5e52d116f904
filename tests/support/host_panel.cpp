#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {
namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

HostPanel::HostPanel() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-panel-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
    std::filesystem::create_directories(root());
    write_profile("");
}

HostPanel::~HostPanel() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void HostPanel::write_profile(const std::string& toml) {
    std::ofstream(profile(), std::ios::binary) << toml;
}

void HostPanel::add_file(const std::string& path, const std::string& content) {
    const auto file = root() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void HostPanel::add_folder(const std::string& path) { std::filesystem::create_directories(root() / path); }

std::string HostPanel::read(const std::string& path) const { return slurp(root() / path); }

bool HostPanel::exists(const std::string& path) const {
    return std::filesystem::exists(std::filesystem::symlink_status(root() / path));
}

std::vector<nlohmann::json> HostPanel::Run::events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const auto& event : trace) {
        if (event.value("event", "") == name) found.push_back(event);
    }
    return found;
}

HostPanel::Run HostPanel::boot(const std::vector<std::string>& arguments) const {
    const auto trace_file = m_folder / "trace.jsonl";
    std::filesystem::remove(trace_file);
    // Headless unless a test asks for the window: a desktop session must not get windows.
    std::vector<std::string> command = {VANTREL_BINARY, "--panel", profile().string(), "--trace",
                                        trace_file.string()};
    const bool display_chosen =
        std::find(arguments.begin(), arguments.end(), "--display") != arguments.end();
    if (!display_chosen) command.insert(command.end(), {"--display", "headless"});
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProcessResult result = run_process(command);

    Run run{result.status, result.out, result.err, {}};
    std::istringstream lines(slurp(trace_file));
    for (std::string line; std::getline(lines, line);) {
        run.trace.push_back(nlohmann::json::parse(line));
    }
    return run;
}

ProcessResult run_process(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment) {
    char out_template[] = "/tmp/vantrel-out-XXXXXX";
    char err_template[] = "/tmp/vantrel-err-XXXXXX";
    const int out_fd = mkstemp(out_template);
    const int err_fd = mkstemp(err_template);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char*> argv;
    for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The first definition of a variable wins, so the test's own come first.
    std::vector<char*> envp;
    for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
    envp.push_back(nullptr);

    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out_fd);
    close(err_fd);
    ProcessResult result{status, slurp(out_template), slurp(err_template)};
    unlink(out_template);
    unlink(err_template);
    return result;
}

}  // namespace testing_support
