#pragma once

#include <windef.h>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/storage/host/host_status.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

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

// The words read from the host, each good while its entry's change time stays.
class AttributeWords {
public:
    // The word of a resolved entry unless known: read from the name in the folder, a link not
    // followed, or with an empty name from the file the descriptor stands for.
    std::optional<DWORD> stored(const struct stat& status, int fd, const std::string& name);
    std::optional<DWORD> read(int fd, const std::string& name);
    // After this storage wrote or removed an entry's word.
    void forget(const struct stat& status) { m_words.erase({status.st_dev, status.st_ino}); }
    // After this storage changed the names in a folder, which moves the folder's change time from
    // before to after but leaves its word: a word known at before is known at after.
    void keep_across_change(const struct stat& before, const struct stat& after);

private:
    struct Known {
        std::int64_t changed = 0;
        std::optional<DWORD> word;
    };

    std::unordered_map<FileId, Known, FileIdHash> m_words;
    // The host lacks the call that reads a word by folder and name.
    bool m_through_links = false;
};

}  // namespace platform::storage::host
