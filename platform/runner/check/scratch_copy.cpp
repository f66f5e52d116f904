#include "platform/runner/check/scratch_copy.h"

#include "platform/storage/descriptor.h"
#include "platform/storage/host/file_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/runner/bundled_panel.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform::runner::check {
namespace {

using storage::Descriptor;

// Where the host storage keeps an entry's attribute word.
constexpr const char* attribute_name = "user.ce.attributes";

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The attribute word travels with the entry; one the file system cannot keep is an error, since
// the boot would read another word than the image holds.
std::string copy_word(int from, int to, const std::string& path) {
    std::array<char, 16> word{};
    const ssize_t length = fgetxattr(from, attribute_name, word.data(), word.size());
    if (length < 0)
        return errno == ENODATA || errno == ENOTSUP
                   ? std::string()
                   : failure("cannot read the attribute word of", path);
    if (fsetxattr(to, attribute_name, word.data(), static_cast<std::size_t>(length), 0) != 0)
        return failure("cannot keep the attribute word of", path);
    return {};
}

// The cheapest way first: a reflink shares the image's blocks; else the host storage's own copy,
// in the kernel where it can, which copies only the ranges that hold data, so a sparse file of
// the image takes no more room in the copy than in the image.
std::string copy_bytes(int from, int to, const struct stat& status, const std::string& path) {
    if (ioctl(to, FICLONE, from) == 0) return {};
    if (const int error = storage::host::copy_bytes(from, to, status, nullptr); error != 0) {
        errno = error;
        return failure("cannot copy", path);
    }
    return {};
}

std::string copy_file(int from_folder, int to_folder, const char* name, const std::string& path) {
    const Descriptor from(
        openat(from_folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (from.get() < 0) return failure("cannot open", path);
    struct stat status {};
    if (fstat(from.get(), &status) != 0) return failure("cannot read", path);
    if (!S_ISREG(status.st_mode)) return {};
    const Descriptor to(openat(to_folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (to.get() < 0) return failure("cannot create the copy of", path);
    if (std::string error = copy_bytes(from.get(), to.get(), status, path); !error.empty())
        return error;
    if (std::string error = copy_word(from.get(), to.get(), path); !error.empty()) return error;
    const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
    if (fchmod(to.get(), status.st_mode & 07777) != 0 || futimens(to.get(), times.data()) != 0)
        return failure("cannot keep the mode and times of", path);
    return {};
}

std::string copy_folder(int from, int to, const std::string& path);

std::string copy_entry(int from, int to, const dirent& entry, const std::string& folder_path) {
    const char* name = entry.d_name;
    const std::string path = folder_path + "/" + name;
    struct stat status {};
    if (fstatat(from, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return failure("cannot read", path);
    if (S_ISDIR(status.st_mode)) {
        if (mkdirat(to, name, 0700) != 0) return failure("cannot create the copy of", path);
        const Descriptor source(
            openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const Descriptor target(openat(to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (source.get() < 0 || target.get() < 0) return failure("cannot open", path);
        if (std::string error = copy_folder(source.get(), target.get(), path); !error.empty())
            return error;
        if (std::string error = copy_word(source.get(), target.get(), path); !error.empty())
            return error;
        const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
        if (fchmod(target.get(), status.st_mode & 07777) != 0 ||
            futimens(target.get(), times.data()) != 0)
            return failure("cannot keep the mode and times of", path);
        return {};
    }
    if (S_ISLNK(status.st_mode)) {
        std::vector<char> link(static_cast<std::size_t>(status.st_size) + 1);
        const ssize_t length = readlinkat(from, name, link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size())
            return failure("cannot read the link", path);
        link[static_cast<std::size_t>(length)] = '\0';
        if (symlinkat(link.data(), to, name) != 0)
            return failure("cannot create the copy of", path);
        return {};
    }
    if (S_ISREG(status.st_mode)) return copy_file(from, to, name, path);
    return {};
}

std::string copy_folder(int from, int to, const std::string& path) {
    // The listing gets its own descriptor: closedir closes it.
    DIR* listing = fdopendir(dup(from));
    if (listing == nullptr) return failure("cannot list", path);
    std::string error;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        error = copy_entry(from, to, *entry, path);
        if (!error.empty()) break;
        errno = 0;
    }
    if (error.empty() && errno != 0) error = failure("cannot list", path);
    closedir(listing);
    return error;
}

}  // namespace

Result<void> make_scratch_copy(const std::filesystem::path& image,
                               const std::filesystem::path& target) {
    const Descriptor from(open(image.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (from.get() < 0) return failure("cannot open the panel's root", image.string());
    if (mkdir(target.c_str(), 0700) != 0) return failure("cannot create", target.string());
    const Descriptor to(open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (to.get() < 0) return failure("cannot open", target.string());
    if (std::string error = copy_folder(from.get(), to.get(), image.string()); !error.empty())
        return error;
    if (std::string error = copy_word(from.get(), to.get(), image.string()); !error.empty())
        return error;
    return {};
}

namespace fs = std::filesystem;

namespace {

constexpr std::string_view scratch_prefix = "vantrel-scratch-";

// Removes a copy whatever its folders allow.
void remove_copy(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return;
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(path, error);
}

// The process that made a scratch folder of that name: its name is the prefix, the process's
// number, '-' and a serial, digits alone. 0 for any other name.
pid_t maker_of(std::string_view name) {
    if (!name.starts_with(scratch_prefix)) return 0;
    name.remove_prefix(scratch_prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(),
                           [](char unit) { return unit >= '0' && unit <= '9'; });
    };
    if (!digits(name.substr(0, dash)) || !digits(name.substr(dash + 1)) || dash > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

}  // namespace

ScratchFolder::ScratchFolder(const fs::path& parent) {
    static unsigned serial = 0;
    m_path = parent / (std::string(scratch_prefix) + std::to_string(::getpid()) + "-" +
                       std::to_string(++serial));
}

ScratchFolder::~ScratchFolder() {
    remove_copy(m_path);
}

void remove_abandoned_scratch_folders(const fs::path& parent) {
    std::error_code error;
    for (auto it = fs::directory_iterator(parent, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const pid_t maker = maker_of(it->path().filename().string());
        if (maker <= 0) continue;
        // Only this user's folders, of processes that are gone (one that lives, or that this
        // user may not signal, may still be using its copy).
        struct stat status {};
        if (lstat(it->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != geteuid()) {
            continue;
        }
        if (kill(maker, 0) == 0 || errno != ESRCH) continue;
        remove_copy(it->path());
    }
}

Result<void> copy_panel(const runner::PanelSource& source, const ScratchFolder& scratch) {
    if (const Result<void> copied = make_scratch_copy(source.profile.root, scratch.path()); !copied)
        return copied.error();
    // Folders the panel's sources could not hold (git keeps no empty folder).
    if (source.panel_folder.empty()) return {};
    const Result<std::vector<fs::path>> listed = runner::listed_empty_folders(source.panel_folder);
    if (!listed) return listed.error();
    std::error_code error;
    const fs::path root = fs::absolute(source.profile.root, error).lexically_normal();
    for (const fs::path& folder : *listed) {
        const fs::path inside =
            (source.panel_folder / folder).lexically_normal().lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") continue;
        if (const Result<void> made = runner::create_folders_within(scratch.path(), inside); !made)
            return made.error();
    }
    return {};
}

}  // namespace platform::runner::check
