#pragma once

#include <windef.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <optional>

namespace platform::storage::host {

inline constexpr const char* attribute_name = "user.ce.attributes";

std::optional<DWORD> word_of(const std::array<unsigned char, 4>& bytes, ssize_t length);

// A word as its extended attribute stores it, little-endian.
std::array<unsigned char, 4> word_bytes(DWORD word);

// The descriptor may be an O_PATH one, which takes no f*xattr calls.
int store_word(int fd, DWORD word);

DWORD attributes_of(const struct stat& status, std::optional<DWORD> stored);

// Host programs can only write what the attribute word allows.
int match_read_only(int fd, const struct stat& status, bool read_only);

}  // namespace platform::storage::host
