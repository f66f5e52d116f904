#include "platform/text/text_file.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::text::read_text_file;
using namespace std::string_literals;

constexpr std::size_t limit = 8;

struct FileCase {
    std::string name;
    // Makes the file to read in the folder given and returns its path.
    fs::path (*make)(const fs::path& folder);
    std::optional<std::string> text;
    std::string error;
};

void PrintTo(const FileCase& file_case, std::ostream* out) {
    *out << file_case.name;
}

fs::path file_holding(const fs::path& folder, const std::string& content) {
    const fs::path file = folder / "file.txt";
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

class TextFileTest : public testing::TestWithParam<FileCase> {
protected:
    const testing_support::TemporaryFolder m_temporary{"vantrel-text-"};
    const fs::path m_folder = m_temporary.path();
};

TEST_P(TextFileTest, ReadsARegularFileUpToTheLimit) {
    const auto result = read_text_file(GetParam().make(m_folder), limit);
    EXPECT_EQ(result ? std::optional(*result) : std::nullopt, GetParam().text);
    EXPECT_EQ(result.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextFileTest,
    testing::Values(
        FileCase{"Empty", [](const fs::path& folder) { return file_holding(folder, ""); }, "", ""},
        FileCase{"EveryByteKept",
                 [](const fs::path& folder) { return file_holding(folder, "a\0\r\n\xff"s); },
                 "a\0\r\n\xff"s, ""},
        FileCase{"AtTheLimit",
                 [](const fs::path& folder) { return file_holding(folder, "12345678"); },
                 "12345678", ""},
        FileCase{"PastTheLimit",
                 [](const fs::path& folder) { return file_holding(folder, "123456789"); },
                 std::nullopt, "it is larger than 8 bytes"},
        FileCase{"Missing", [](const fs::path& folder) { return folder / "missing.txt"; },
                 std::nullopt, "No such file or directory"},
        FileCase{"Folder", [](const fs::path& folder) { return folder; }, std::nullopt,
                 "it is a folder, not a regular file of at most 8 bytes"},
        FileCase{"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); },
                 std::nullopt, "it is a character device, not a regular file of at most 8 bytes"},
        // Opening a FIFO without a writer would wait for one.
        FileCase{"Fifo",
                 [](const fs::path& folder) {
                     mkfifo((folder / "fifo").c_str(), 0600);
                     return folder / "fifo";
                 },
                 std::nullopt, "it is a FIFO, not a regular file of at most 8 bytes"}),
    [](const auto& info) { return info.param.name; });

TEST(SizeText, NamesWholeUnits) {
    EXPECT_EQ(platform::text::size_text(64 * 1024), "64 KiB");
    EXPECT_EQ(platform::text::size_text(16 * 1024 * 1024), "16 MiB");
    EXPECT_EQ(platform::text::size_text(1536), "1536 bytes");
}

}  // namespace
