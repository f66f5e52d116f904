#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

// A fresh folder of one test (or one fuzzing process), <parent>/<prefix>XXXXXX, removed with
// everything in it when this goes: however deep, and also where a folder in it was made
// unreadable. Throws std::runtime_error when it cannot be made. The parent is the system's
// temporary folder unless one is named. Needs no test library, so the fuzz targets link it too.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "vantrel-test-",
                             const std::filesystem::path& parent = {});
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Removes a tree of any depth, whatever its folders' modes.
void remove_tree(const std::filesystem::path& top);

}  // namespace testing_support
