#include "platform/authoring/image_layout.h"

#include "platform/authoring/shortcut_text.h"
#include "platform/panel/profile.h"
#include "platform/storage/descriptor.h"
#include "platform/text/code_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform::authoring {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view program_path = u"\\Flash Disk\\Run\\Run1\\Panel.exe";

std::string flag(bool value) {
    return value ? "true" : "false";
}

// What an image holds, in the order it is made: a folder ends in '/'.
struct Entry {
    std::string path;
    std::string content;
};

std::vector<Entry> image_entries(ImageLanguage language, std::string shortcut) {
    const bool korean = language == ImageLanguage::korean;
    const std::string desktop = korean ? "fs/Windows/바탕 화면" : "fs/Windows/Desktop";
    return {
        {"panel.toml", image_profile(korean ? 949 : Profile().code_page)},
        {"empty_folders.txt",
         "# Folders that must exist but start empty, relative to this file's folder: git keeps no\n"
         "# empty folders, and a copy of the panel creates them.\n" +
             desktop + "\n"},
        {"fs/", ""},
        {"fs/Windows/", ""},
        {"fs/Windows/explorer.exe", "placeholder for the panel shell\n"},
        {desktop + "/", ""},
        {"fs/Flash Disk/", ""},
        {"fs/Flash Disk/Run/", ""},
        {"fs/Flash Disk/Run/Run1/", ""},
        {"fs/Flash Disk/Run/Run1/Panel.exe", "placeholder for the panel application\n"},
        {"fs/Flash Disk/SHORTCUT/", ""},
        {korean ? "fs/Flash Disk/SHORTCUT/패널.lnk" : "fs/Flash Disk/SHORTCUT/Panel.lnk",
         std::move(shortcut)},
    };
}

// The entries made so far, removed again unless the layout is kept.
class MadeEntries {
public:
    ~MadeEntries() {
        if (m_kept) return;
        for (auto entry = m_made.rbegin(); entry != m_made.rend(); ++entry)
            ::remove(entry->c_str());
    }
    void add(fs::path path) { m_made.push_back(std::move(path)); }
    void keep() { m_kept = true; }

private:
    std::vector<fs::path> m_made;
    bool m_kept = false;
};

std::string cannot(const std::string& what, const fs::path& path, int error) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(error);
}

// An empty folder to lay out in, made with the folders it lies in where they are missing.
Result<void, LayoutFailure> prepare_folder(const fs::path& folder, MadeEntries& made) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            return LayoutFailure{folder.string() + " exists and is not a folder", true};
        if (!fs::is_empty(folder, error) || error)
            return LayoutFailure{folder.string() +
                                     " exists and is not empty: a new image is laid " +
                                     "out only in an empty or a missing folder",
                                 true};
        return {};
    }
    std::vector<fs::path> missing;
    for (fs::path path = fs::absolute(folder, error); !path.empty() && !fs::exists(path, error);
         path = path.parent_path()) {
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
        if (::mkdir(path->c_str(), 0777) != 0) return LayoutFailure{cannot("create", *path, errno)};
        made.add(*path);
    }
    return {};
}

Result<void, LayoutFailure> write_file(const fs::path& path, const std::string& content,
                                       MadeEntries& made) {
    storage::Descriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return LayoutFailure{cannot("create", path, errno)};
    made.add(path);
    for (std::size_t written = 0; written < content.size();) {
        const ssize_t now = ::write(fd.get(), content.data() + written, content.size() - written);
        if (now < 0) {
            if (errno == EINTR) continue;
            return LayoutFailure{cannot("write", path, errno)};
        }
        written += static_cast<std::size_t>(now);
    }
    if (const int closed = fd.close(); closed != 0)
        return LayoutFailure{cannot("write", path, closed)};
    return {};
}

}  // namespace

std::string image_profile(unsigned code_page) {
    const Profile defaults;
    const bool factory_code_page = code_page == defaults.code_page;
    return "# A panel image made by vantrel init. Every key is optional; the values below are the\n"
           "# defaults" +
           std::string(factory_code_page ? "" : ", but for the code page") +
           ".\n\n"
           "# Host folder of the panel's \"\\\", relative to this file.\n"
           "root = \"fs\"\n"
           "# The panel's ANSI code page (949 for Korean panels).\n"
           "code_page = " +
           std::to_string(code_page) +
           "\n\n"
           "# The configuration driver ICF1:. Its identity is left out so that it is this "
           "build's.\n"
           "[icf]\n"
           "present = " +
           flag(defaults.icf.present) +
           "\nstart_mode = " + std::to_string(defaults.icf.start_mode) +
           "\nrefuse_start_mode = " + flag(defaults.icf.refuse_start_mode) +
           "\nrefuse_identity = " + flag(defaults.icf.refuse_identity) +
           "\n\n"
           "# The reset driver HTM1:. It undoes its mapping when its handle closes.\n"
           "[htm]\n"
           "present = " +
           flag(defaults.htm.present) + "\nrefuse_setup = " + flag(defaults.htm.refuse_setup) +
           "\nrefuse_map = " + flag(defaults.htm.refuse_map) +
           "\nleave_word_unmapped = " + flag(defaults.htm.leave_word_unmapped) +
           "\n\n"
           "[shell]\n"
           "run_host_programs = " +
           flag(defaults.shell.run_host_programs) +
           "\n\n"
           "[display]\n"
           "width = " +
           std::to_string(defaults.display.width) +
           "\nheight = " + std::to_string(defaults.display.height) +
           "\nbits_per_pixel = " + std::to_string(defaults.display.bits_per_pixel) + "\n";
}

Result<void, LayoutFailure> lay_out_image(const fs::path& folder, ImageLanguage language) {
    const text::CodePage code_page(language == ImageLanguage::korean ? 949 : Profile().code_page);
    Result<std::string, ShortcutRefusal> shortcut = shortcut_bytes(program_path, {}, code_page);
    if (!shortcut) return LayoutFailure{"the program's shortcut: " + shortcut.error().reason};

    MadeEntries made;
    if (Result<void, LayoutFailure> prepared = prepare_folder(folder, made); !prepared)
        return prepared;
    for (const Entry& entry : image_entries(language, std::move(*shortcut))) {
        const bool is_folder = entry.path.ends_with('/');
        const fs::path path =
            folder / fs::path(is_folder ? entry.path.substr(0, entry.path.size() - 1) : entry.path);
        if (!is_folder) {
            if (Result<void, LayoutFailure> written = write_file(path, entry.content, made);
                !written)
                return written;
            continue;
        }
        if (::mkdir(path.c_str(), 0777) != 0) return LayoutFailure{cannot("create", path, errno)};
        made.add(path);
    }
    made.keep();
    return {};
}

}  // namespace platform::authoring
