// The scratch copy of an image: a sparse file keeps its holes, so an image's large empty file
// costs the copy no more room than the image.
#include "platform/runner/check/scratch_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t apparent_size = std::uintmax_t{256} << 20;
constexpr std::uintmax_t room_allowed = std::uintmax_t{1} << 20;

std::uintmax_t room_taken(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return 0;
    return static_cast<std::uintmax_t>(status.st_blocks) * 512;
}

std::string read_at(const fs::path& file, std::uintmax_t offset, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

TEST(ScratchCopy, ASparseFileKeepsItsHoles) {
    const fs::path folder =
        fs::temp_directory_path() / ("vantrel-sparse-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "image/Flash Disk");
    const fs::path big = folder / "image/Flash Disk/big.bin";
    {
        std::ofstream out(big, std::ios::binary);
        out << "start of the file";
        out.seekp(static_cast<std::streamoff>(apparent_size - 15));
        out << "end of the file";
    }
    if (room_taken(big) >= room_allowed) {
        fs::remove_all(folder);
        GTEST_SKIP() << "the temporary folder's file system keeps no holes";
    }

    const auto copied =
        platform::runner::check::make_scratch_copy(folder / "image", folder / "copy");

    ASSERT_TRUE(copied.ok()) << copied.error();
    const fs::path copy = folder / "copy/Flash Disk/big.bin";
    EXPECT_EQ(fs::file_size(copy), apparent_size);
    EXPECT_LT(room_taken(copy), room_allowed);
    EXPECT_EQ(read_at(copy, 0, 17), "start of the file");
    EXPECT_EQ(read_at(copy, apparent_size - 15, 15), "end of the file");
    EXPECT_EQ(read_at(copy, apparent_size / 2, 4), std::string(4, '\0'));
    fs::remove_all(folder);
}

}  // namespace
