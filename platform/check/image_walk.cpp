/*
 * Walks a panel's root folder on the host and reports what the panel will not be able to read or
 * reach. The walk is depth first and keeps its own stack of open folders instead of recursing:
 * run() reads the next entry of the top folder, look_at() judges it and may push it as a new
 * level, and leave() pops a folder once it is read through. Two paths, one as the panel writes it
 * and one on the host, are lengthened and cut back together, so they name the entry at hand
 * whenever unreadable() builds a finding from them.
 */
#include "platform/check/image_walk.h"

#include "platform/storage/host/host_names.h"
#include "platform/text/utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::check {
namespace {

using Listing = std::unique_ptr<DIR, storage::host::DirectoryCloser>;

// A folder below another as the panel's storage reaches it: no link on the way, no other mount.
int open_folder(int parent, const char* name) {
    // openat2 refuses a nonzero mode when no file is created, so the structure starts out zeroed.
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    for (;;) {
        const long fd = syscall(SYS_openat2, parent, name, &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        // EAGAIN means the kernel could not rule out a rename during the lookup, and EINTR a
        // signal; both are tried again. Any other error stays in errno for look_at() to read.
        if (errno != EAGAIN && errno != EINTR) return -1;
    }
}

// A host path as a shell takes it whatever it holds.
std::string shell_quoted(const std::string& path) {
    // Nothing is special inside single quotes but the quote itself, which is closed, escaped and
    // opened again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char unit : path) {
        if (unit == '\'')
            quoted += "'\\''";
        else
            quoted += unit;
    }
    return quoted + "'";
}

// Good for one walk: the counters are not reset.
class ImageWalk {
public:
    ImageWalk(const std::filesystem::path& root, PanelReport& report) : m_report(report) {
        std::error_code error;
        // An absolute path lets the chmod command in a message work from any directory. If it
        // cannot be had, the path is used as given. The trailing slash goes, except where the root
        // is "/" itself.
        const std::filesystem::path absolute = std::filesystem::absolute(root, error);
        m_root = (error ? root : absolute).lexically_normal().string();
        if (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
    }

    void run() {
        // The root itself may be a link; only what lies below it is opened without following any.
        const int root = open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A root that cannot be opened is the boot's to report.
        if (root < 0) return;
        if (!enter(root, 0, 0)) return;
        while (!m_levels.empty()) {
            // Fetched anew on each turn, because look_at() may have pushed a deeper folder that
            // has to be read first.
            DIR* listing = m_levels.back().listing.get();
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart, so it is cleared before each call.
            errno = 0;
            const dirent* item = readdir(listing);
            if (item != nullptr) {
                look_at(dirfd(listing), *item);
                continue;
            }
            // The paths still name the folder being listed here, so this has to come before
            // leave() cuts them.
            if (errno != 0) unreadable(true);
            leave();
        }
        report_the_rest();
    }

private:
    // One folder being listed, and the lengths of the two paths without its name.
    struct OpenFolder {
        Listing listing;
        std::size_t panel_length;
        std::size_t host_length;
    };

    // Takes the descriptor, whatever comes of it.
    bool enter(int fd, std::size_t panel_length, std::size_t host_length) {
        // On success the listing owns the descriptor and closes it; on failure fdopendir leaves it
        // open, so it is closed by hand.
        Listing listing(fdopendir(fd));
        if (!listing) {
            close(fd);
            return false;
        }
        m_levels.push_back({std::move(listing), panel_length, host_length});
        return true;
    }

    void leave() {
        // The stored lengths are those from before the folder's name was added, so both paths name
        // its parent again.
        m_panel_path.resize(m_levels.back().panel_length);
        m_host_path.resize(m_levels.back().host_length);
        m_levels.pop_back();
    }

    void look_at(int folder, const dirent& item) {
        const char* name = item.d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
        // What the panel cannot name it never sees.
        const std::optional<std::u16string> panel_name = storage::host::panel_name(name);
        if (!panel_name) return;
        // The 1 is for the backslash. With MAX_PATH at 260 the limit is 259: below a folder path
        // of 250 characters a name of 8 still fits, and one of 9 does not. Only the folder of the
        // first such entry is kept, and nothing below these entries is counted.
        if (m_panel_path.size() + 1 + panel_name->size() > max_panel_path) {
            if (m_beyond_reach++ == 0) m_first_beyond = m_panel_path;
            return;
        }
        unsigned char type = item.d_type;
        // Some file systems do not give the type with the name, so it is asked for without
        // following a link. DT_LNK here stands for whatever is neither folder nor file, which the
        // next test drops.
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_LNK;
        }
        if (type != DT_DIR && type != DT_REG) return;

        const std::size_t panel_length = m_panel_path.size();
        const std::size_t host_length = m_host_path.size();
        m_panel_path += u'\\';
        m_panel_path += *panel_name;
        m_host_path += '/';
        m_host_path += name;
        const bool is_folder = type == DT_DIR;
        // A folder needs the read right to be listed and the search right for its entries to be
        // reached.
        const int needed = is_folder ? R_OK | X_OK : R_OK;
        // AT_EACCESS tests the effective user, whose rights an open would use. Other errors, such
        // as an entry that has just vanished, give no finding.
        if (faccessat(folder, name, needed, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == EACCES) unreadable(is_folder);
        } else if (is_folder) {
            // Another mount, or a link put in the folder's place, is not the panel's to reach.
            const int fd = open_folder(folder, name);
            if (fd < 0 && errno == EACCES) unreadable(true);
            // Once the folder is entered the paths keep its name, and leave() cuts it off later.
            // In every other case they are cut back below.
            if (fd >= 0 && enter(fd, panel_length, host_length)) return;
        }
        m_panel_path.resize(panel_length);
        m_host_path.resize(host_length);
    }

    // The entry the two paths name now.
    void unreadable(bool folder) {
        // Entries past the limit are still counted, for report_the_rest().
        if (m_unreadable++ >= named_unreadable_limit) return;
        const std::string host = shell_quoted(m_root + m_host_path);
        std::string message =
            folder ? "the user running the check cannot list this folder, so the panel sees "
                     "nothing in it; let it be listed on the host: chmod a+rx " +
                         host
                   : "the user running the check cannot read this file, so the panel cannot "
                     "either; let it be read on the host: chmod a+r " +
                         host;
        m_report.findings.push_back({"entry_unreadable", Level::warning,
                                     m_panel_path.empty() ? "\\" : text::to_utf8(m_panel_path),
                                     std::move(message)});
    }

    void report_the_rest() {
        // With 23 unreadable entries, 20 have findings of their own and this one speaks of 3 more.
        if (m_unreadable > named_unreadable_limit) {
            const std::size_t more = m_unreadable - named_unreadable_limit;
            m_report.findings.push_back(
                {"entry_unreadable", Level::warning, std::nullopt,
                 std::to_string(more) + (more == 1 ? " more entry" : " more entries") +
                     " cannot be read by the user running the check; only the first " +
                     std::to_string(named_unreadable_limit) + " are named"});
        }
        if (m_beyond_reach > 0) {
            const std::string entries = m_beyond_reach == 1
                                            ? "an entry in this folder has a panel path"
                                            : std::to_string(m_beyond_reach) +
                                                  " entries, the first in this folder, have panel "
                                                  "paths";
            m_report.findings.push_back(
                {"image_too_deep", Level::warning,
                 m_first_beyond.empty() ? "\\" : text::to_utf8(m_first_beyond),
                 "the image goes deeper than the panel reaches: " + entries + " longer than the " +
                     std::to_string(max_panel_path) +
                     " characters the launcher can open, which the panel never reaches; the check "
                     "looks no further"});
        }
    }

    std::string m_root;
    PanelReport& m_report;
    // The root comes first and the folder being read last; each level holds one open descriptor.
    std::vector<OpenFolder> m_levels;
    std::u16string m_panel_path;  // of the entry looked at, "" for the root
    std::string m_host_path;      // the same below the root on the host, "" for the root
    std::size_t m_unreadable = 0;
    std::size_t m_beyond_reach = 0;
    std::u16string m_first_beyond;
};

}  // namespace

void explain_image(const std::filesystem::path& root, PanelReport& report) {
    ImageWalk(root, report).run();
}

}  // namespace platform::check
