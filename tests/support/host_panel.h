#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A panel in a temporary host folder, booted by the real program.
class HostPanel {
public:
    HostPanel();
    ~HostPanel();
    HostPanel(const HostPanel&) = delete;
    HostPanel& operator=(const HostPanel&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path root() const { return m_folder / "fs"; }
    std::filesystem::path profile() const { return m_folder / "panel.toml"; }

    void write_profile(const std::string& toml);
    // Writes a file under the panel's root (a path with '/' separators), creating its folders.
    void add_file(const std::string& path, const std::string& content = "program");
    void add_folder(const std::string& path);
    std::string read(const std::string& path) const;
    bool exists(const std::string& path) const;

    struct Run {
        int status;
        std::string out;
        std::string err;
        std::vector<nlohmann::json> trace;
        std::vector<nlohmann::json> events(const std::string& name) const;
    };
    // Runs build/vantrel with --panel and --trace of this panel, then the arguments given.
    Run boot(const std::vector<std::string>& arguments = {}) const;

private:
    std::filesystem::path m_folder;
};

// Runs a program with arguments, returns its status and output.
struct ProcessResult {
    int status;
    std::string out;
    std::string err;
};
ProcessResult run_process(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment = {});

}  // namespace testing_support
