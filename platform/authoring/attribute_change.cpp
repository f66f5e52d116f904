#include "platform/authoring/attribute_change.h"

#include "platform/storage/descriptor.h"
#include "platform/storage/host/attribute_word.h"
#include "platform/storage/host/host_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::authoring {
namespace {

namespace host = storage::host;

struct Letter {
    char letter;
    DWORD bit;
};

constexpr Letter letters[] = {{'R', FILE_ATTRIBUTE_READONLY},
                              {'H', FILE_ATTRIBUTE_HIDDEN},
                              {'S', FILE_ATTRIBUTE_SYSTEM},
                              {'A', FILE_ATTRIBUTE_ARCHIVE}};

std::string failure(const std::filesystem::path& path, const std::string& why) {
    return path.string() + ": " + why;
}

struct Named {
    storage::Descriptor fd;
    struct stat status {};
};

// The entry itself, never what a link names.
Result<Named> open_named(const std::filesystem::path& path) {
    Named named{storage::Descriptor(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)), {}};
    if (!named.fd.valid()) return failure(path, std::strerror(errno));
    if (fstat(named.fd.get(), &named.status) != 0) return failure(path, std::strerror(errno));
    if (S_ISLNK(named.status.st_mode))
        return failure(path, "a symbolic link, which attrib does not follow");
    if (!S_ISREG(named.status.st_mode) && !S_ISDIR(named.status.st_mode))
        return failure(path, "neither a file nor a folder");
    return named;
}

HostWord word_of(const Named& named) {
    HostWord read;
    read.folder = S_ISDIR(named.status.st_mode);
    // Room for more than a word, so that a wrong length is told as it is.
    std::array<unsigned char, 64> bytes{};
    const ssize_t length = getxattr(host::fd_link(named.fd.get()).c_str(), host::attribute_name,
                                    bytes.data(), bytes.size());
    std::optional<DWORD> stored;
    if (length == 4) {
        stored = host::word_of({bytes[0], bytes[1], bytes[2], bytes[3]}, length);
    } else if (length >= 0) {
        read.made_up_because = std::string(host::attribute_name) + " holds " +
                               std::to_string(length) + (length == 1 ? " byte" : " bytes") +
                               ", not 4";
    } else if (errno == ERANGE) {
        read.made_up_because = std::string(host::attribute_name) + " holds more than 4 bytes";
    } else if (errno == ENODATA) {
        read.made_up_because = "no word is stored";
    } else {
        read.made_up_because =
            std::string("its extended attributes cannot be read: ") + std::strerror(errno);
    }
    read.word = host::attributes_of(named.status, stored);
    return read;
}

}  // namespace

bool add_letter(std::string_view argument, AttributeChange& change) {
    if (argument.size() != 2 || (argument[0] != '+' && argument[0] != '-')) return false;
    for (const Letter& letter : letters) {
        if (argument[1] != letter.letter && argument[1] != letter.letter - 'A' + 'a') continue;
        (argument[0] == '+' ? change.set : change.cleared) |= letter.bit;
        return true;
    }
    return false;
}

std::string attribute_letters(DWORD word) {
    std::string shown;
    for (const Letter& letter : letters) shown += (word & letter.bit) != 0 ? letter.letter : '-';
    shown += (word & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 'D' : '-';
    return shown;
}

Result<HostWord> read_host_word(const std::filesystem::path& path) {
    Result<Named> named = open_named(path);
    if (!named) return named.error();
    return word_of(*named);
}

Result<void> change_host_word(const std::filesystem::path& path, const AttributeChange& change) {
    Result<Named> named = open_named(path);
    if (!named) return named.error();
    const bool folder = S_ISDIR(named->status.st_mode);
    DWORD word = change.applied_to(word_of(*named).word) & ~DWORD{FILE_ATTRIBUTE_DIRECTORY};
    if (folder) word |= FILE_ATTRIBUTE_DIRECTORY;
    if (const int stored = host::store_word(named->fd.get(), word); stored != 0)
        return failure(path, std::string("cannot store its word: ") + std::strerror(stored));
    if (folder) return {};
    const bool read_only = (word & FILE_ATTRIBUTE_READONLY) != 0;
    if (const int matched = host::match_read_only(named->fd.get(), named->status, read_only);
        matched != 0)
        return failure(path,
                       std::string("cannot change its permissions: ") + std::strerror(matched));
    return {};
}

}  // namespace platform::authoring
