/*
 * Copies a folder tree between the panel's root and a Wine drive, translating the hidden and
 * system attributes on the way. Both public functions run copy_tree, which walks the source with
 * parents before children, lists what it leaves out, and copies folders and regular files. The
 * panel side stores a four-byte word in an extended attribute, the Wine side a hexadecimal text. A
 * reported failure ends the copy and leaves in place what was made so far. Folder modes are
 * settled in a second walk over the target.
 */
#include "platform/wine/scratch_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

namespace platform::wine {
namespace {

namespace fs = std::filesystem;

constexpr char panel_attribute[] = "user.ce.attributes";
// Where Wine keeps the attributes a host file cannot show: a hexadecimal "0x..." text.
constexpr char wine_attribute[] = "user.DOSATTRIB";
constexpr std::uint32_t kept_by_wine = 0x02 | 0x04;  // hidden, system

// The word is stored low byte first, so 22 00 00 00 reads as 0x22. An absent attribute, or one of
// another size, counts as no word.
std::optional<std::uint32_t> panel_word(const fs::path& entry) {
    std::array<unsigned char, 4> bytes{};
    if (::lgetxattr(entry.c_str(), panel_attribute, bytes.data(), bytes.size()) != 4)
        return std::nullopt;
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

std::optional<std::uint32_t> wine_word(const fs::path& entry) {
    std::array<char, 32> text{};
    const ssize_t length = ::lgetxattr(entry.c_str(), wine_attribute, text.data(), text.size());
    // The shortest text accepted is "0x" and one digit; from_chars doesn't take the prefix itself,
    // so reading starts after it.
    if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    std::uint32_t word = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + length, word, 16);
    if (error != std::errc()) return std::nullopt;
    return word;
}

std::string failure(const std::string& what, const fs::path& entry, int error) {
    return "cannot " + what + " " + entry.string() + ": " + std::strerror(error);
}

// The panel's default word of an entry, as the host folder gives it without one stored.
std::uint32_t default_word(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return 0x10;
    return (status.st_mode & S_IWUSR) != 0 ? 0x20 : 0x21;
}

// Decides only which attribute is read and which is written; the rest of the copy is the same both
// ways.
enum class Direction { into_drive, out_of_drive };

Result<Copied> copy_tree(const fs::path& from, const fs::path& to, Direction direction) {
    struct stat top {};
    // stat follows a link, so the source itself may be one; entries below it are looked at with
    // lstat and links among them are skipped.
    if (::stat(from.c_str(), &top) != 0) return failure("read", from, errno);
    Copied copied;
    std::error_code error;
    fs::recursive_directory_iterator walk(from, fs::directory_options::none, error);
    if (error) return failure("read", from, error.value());
    for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (error) return failure("read", walk->path(), error.value());
        const fs::path& entry = walk->path();
        const fs::path relative = entry.lexically_relative(from);
        const fs::path target = to / relative;
        struct stat status {};
        if (::lstat(entry.c_str(), &status) != 0) return failure("read", entry, errno);
        // A mount point reports the device of what is mounted on it, so comparing with the top
        // folder's device finds it.
        const bool other_mount = status.st_dev != top.st_dev;
        if (other_mount || !(S_ISDIR(status.st_mode) || S_ISREG(status.st_mode))) {
            copied.skipped.push_back(relative.generic_string());
            // Without this the next increment would descend into the other mount.
            if (S_ISDIR(status.st_mode)) walk.disable_recursion_pending();
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // create_directory also returns false for a folder that already exists, so only a set
            // error counts as failure.
            if (!fs::create_directory(target, error) && error)
                return failure("make the folder", target, error.value());
            // The owner's bits are added so that the contents can be written: a source folder of
            // 0555 is 0755 for now.
            fs::permissions(target,
                            static_cast<fs::perms>(status.st_mode & 07777) | fs::perms::owner_all,
                            error);
        } else {
            // An existing target is an error, not overwritten. EIO stands in when the copy fails
            // without giving a code.
            if (!fs::copy_file(entry, target, fs::copy_options::none, error))
                return failure("copy", entry, error ? error.value() : EIO);
            // Access time first, then modification time, as utimensat expects; set after the
            // bytes, since writing them would change the latter.
            const struct timespec times[2] = {status.st_atim, status.st_mtim};
            ::utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        if (direction == Direction::into_drive) {
            if (const std::optional<std::uint32_t> word = panel_word(entry);
                word && (*word & kept_by_wine) != 0) {
                // Only the hidden and system bits cross over, and to_chars writes no prefix: a
                // panel word of 0x26 becomes "0x6".
                const std::string text = "0x" + [&] {
                    std::array<char, 16> digits{};
                    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                                   *word & kept_by_wine, 16)
                                         .ptr;
                    return std::string(digits.data(), end);
                }();
                ::lsetxattr(target.c_str(), wine_attribute, text.data(), text.size(), 0);
            }
        } else if (const std::optional<std::uint32_t> word = wine_word(entry);
                   word && (*word & kept_by_wine) != 0) {
            // Wine's text supplies just the two bits, the rest comes from the file's mode: "0x2"
            // on an owner-writable file gives 0x20 | 0x02 = 0x22. Entries with neither bit get no
            // word stored.
            const std::uint32_t panel = default_word(status) | (*word & kept_by_wine);
            const std::array<unsigned char, 4> bytes = {
                static_cast<unsigned char>(panel), static_cast<unsigned char>(panel >> 8),
                static_cast<unsigned char>(panel >> 16), static_cast<unsigned char>(panel >> 24)};
            ::lsetxattr(target.c_str(), panel_attribute, bytes.data(), bytes.size(), 0);
        }
    }
    // Folders made read-only in the source are left writable until their contents are in.
    for (fs::recursive_directory_iterator made(to, error), end; !error && made != end;
         made.increment(error)) {
        struct stat status {};
        // The mode is taken from the matching source folder, because the copy still carries the
        // added owner bits; 0755 goes back to 0555 here.
        const fs::path source = from / made->path().lexically_relative(to);
        if (made->is_directory() && ::lstat(source.c_str(), &status) == 0)
            ::chmod(made->path().c_str(), status.st_mode & 07777);
    }
    return copied;
}

}  // namespace

Result<Copied> copy_into_drive(const fs::path& root, const fs::path& drive) {
    return copy_tree(root, drive, Direction::into_drive);
}

Result<Copied> copy_out_of_drive(const fs::path& drive, const fs::path& folder) {
    return copy_tree(drive, folder, Direction::out_of_drive);
}

}  // namespace platform::wine
