#pragma once

#include "platform/storage/host/host_storage.h"
#include "platform/storage/memory/memory_storage.h"
#include "platform/storage/overlay/overlay_storage.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>

namespace storage_support {

inline void write_host_file(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_host_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string text_of(const std::optional<std::vector<std::byte>>& bytes) {
    if (!bytes) return "<unreadable>";
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

inline std::span<const std::byte> bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text));
}

inline std::unique_ptr<platform::storage::HostStorage> open_host(
    const std::filesystem::path& root, platform::storage::HostStorage::FolderChecks checks =
                                           platform::storage::HostStorage::FolderChecks::watched) {
    auto opened = platform::storage::HostStorage::open(root, checks);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
}

}  // namespace storage_support
