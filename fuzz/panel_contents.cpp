// Panels built from the input on a host folder, each booted along the launcher's automatic path
// in this process while a second thread renames entries. Nothing outside the panel's root may
// change (bytes, permissions, times and attributes of the files there, and no new entry), and
// nothing may be lost: every regular shortcut in "Flash Disk/SHORTCUT" keeps its bytes, and every
// file in the root holds its old bytes or those of a file the boot may have copied onto it. The
// boot ends, starts one program and leaves no handle open.
//
// The input chooses what each folder the boot reads is (a folder, a link inside or out, a link
// to itself, a file, nothing), what lies in them (files; hard links to files outside the root and
// inside it; symbolic links inside, outside, absolute, dangling and to themselves; pipes;
// folders), the attribute words of entries (any 32-bit word, or a value of another length), the
// code page, the renames the second thread makes, over and over, while the launcher boots, and
// whether the boot runs on an overlay over the root, as a check's does: then nothing of the root
// may change at all but by those renames.
#include <afxwin.h>

#include "fuzz/support/host_tree.h"
#include "fuzz/support/require.h"
#include "platform/clock/clock.h"
#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/storage/descriptor.h"
#include "platform/storage/host/host_storage.h"
#include "platform/storage/overlay/overlay_storage.h"
#include "platform/trace/trace.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzzing::require;

// The folders the boot reads, with "Windows" last: the desktops lie in it.
constexpr const char* slot_paths[] = {
    "Flash Disk/SHORTCUT", "Windows/Desktop",  "Windows/바탕 화면",
    "Flash Disk/Run/Run1", "SD Card/Run/Run1", "Windows",
};
constexpr std::size_t slot_count = std::size(slot_paths);
constexpr std::size_t shortcut_slot = 0;
constexpr std::size_t windows_slot = 5;
constexpr std::size_t desktop_slots[] = {1, 2};
// Folders on the way, always real.
constexpr const char* parent_folders[] = {"Flash Disk", "Flash Disk/Run", "SD Card", "SD Card/Run"};

// Names alike but for case, names a formatter could misread, programs the boot could start.
constexpr const char* entry_names[] = {
    "a.lnk", "A.LNK",     "b.lnk",        "바탕.lnk", "%s%n.lnk",    "c.lnk.exe",
    "..lnk", "Panel.exe", "explorer.exe", "d.txt",    "Vantrel.lnk",
};
// The launcher's own shortcut comes last. The launcher replaces it whenever it finds it missing,
// so no rename takes or gives that name: a rename could otherwise hand it another shortcut.
constexpr std::size_t own_shortcut_name = std::size(entry_names) - 1;

// The launcher's own shortcut as it writes it, whatever the code page.
constexpr std::string_view own_shortcut_bytes{"34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0", 38};

constexpr int outside_file_count = 3;

enum class FolderKind { folder, inside_link, outside_link, self_link, file, missing };
enum class EntryKind {
    file,
    outside_hard_link,
    inside_hard_link,
    inside_link,
    outside_link,
    absolute_link,
    self_link,
    dangling_link,
    pipe,
    folder,
};

struct Place {
    std::size_t slot;
    std::size_t name;
};

// An entry of the root by its folder and its name.
struct EntryName {
    std::string folder;  // from the root; empty for the root itself
    std::string name;
};

// The second thread's work: a move that replaces nothing, or an exchange.
struct Rename {
    EntryName from;
    EntryName to;
    bool exchange;
};

using FileId = std::pair<dev_t, ino_t>;

// The input read from its front, a byte a choice, so that a seed is easy to write by hand;
// past its end every choice is the first.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t pick(std::size_t count) { return m_at < m_size ? m_data[m_at++] % count : 0; }
    bool chance() { return pick(2) == 1; }
    std::string bytes(std::size_t most) {
        const std::size_t wanted = pick(most + 1);
        const std::size_t count = std::min(wanted, m_size - m_at);
        std::string taken(reinterpret_cast<const char*>(m_data + m_at), count);
        m_at += count;
        return taken;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A regular file of the root before the boot.
struct KnownFile {
    std::string bytes;
    std::string path;       // one of its names
    bool shortcut = false;  // right inside "Flash Disk/SHORTCUT"
};

struct RootFiles {
    std::map<FileId, KnownFile> by_id;
    std::map<std::string, FileId> by_path;
};

// "../" for every folder of a path from the root.
std::string climb(const fs::path& folder) {
    std::string up;
    for (const auto& component : folder) {
        if (!component.empty()) up += "../";
    }
    return up;
}

class PanelBuilder {
public:
    PanelBuilder(const fs::path& root, const fs::path& outside)
        : m_root(root), m_outside(outside) {}

    void build(Choices& data) {
        for (int k = 0; k < outside_file_count; ++k) {
            fuzzing::write_file(outside_file(k), "outside " + std::to_string(k) + "\n");
        }
        fs::create_directory(m_outside / "folder");
        fuzzing::write_file(m_outside / "folder" / "a.lnk", "outside folder\n");
        for (const char* folder : parent_folders) fs::create_directory(m_root / folder);

        for (std::size_t slot = slot_count; slot-- > 0;) build_slot(data, slot);
        for (std::size_t count = data.pick(16); count > 0; --count) build_entry(data);
        for (std::size_t count = data.pick(8); count > 0; --count) choose_rename(data);
    }

    const std::vector<Rename>& renames() const { return m_renames; }
    // Whether a rename may carry a shortcut onto a desktop, where a copy replaces it.
    bool shortcuts_may_reach_desktop() const { return m_shortcuts_may_reach_desktop; }

private:
    fs::path outside_file(int k) const { return m_outside / (std::to_string(k) + ".lnk"); }
    fs::path host(const Place& place) const {
        return m_root / slot_paths[place.slot] / entry_names[place.name];
    }
    Place any_place(Choices& data) const {
        const std::size_t slot = data.pick(slot_count);
        return {slot, data.pick(std::size(entry_names))};
    }
    static EntryName slot_name(std::size_t slot) {
        const fs::path path = slot_paths[slot];
        return {path.parent_path().string(), path.filename().string()};
    }
    bool is_folder(std::size_t slot) const { return m_folder_kinds[slot] == FolderKind::folder; }

    // A link from an entry of a folder to a folder or file outside the root, absolute or not.
    std::string outside_target(Choices& data, const fs::path& folder) const {
        const std::size_t file = data.pick(outside_file_count + 1);
        const std::string name =
            file == outside_file_count ? "folder" : std::to_string(file) + ".lnk";
        if (data.chance()) return (m_outside / name).string();
        // From the folder up through the root and the panel's folder.
        return climb(folder) + "../../outside/" + name;
    }

    void build_slot(Choices& data, std::size_t slot) {
        const fs::path path = m_root / slot_paths[slot];
        const fs::path parent = fs::path(slot_paths[slot]).parent_path();
        // Mostly folders: the byte's values past the other kinds all make one.
        const std::size_t chosen = data.pick(10);
        FolderKind kind = chosen > static_cast<std::size_t>(FolderKind::missing)
                              ? FolderKind::folder
                              : static_cast<FolderKind>(chosen);
        if (slot != windows_slot && parent == "Windows" && !is_folder(windows_slot)) {
            kind = FolderKind::missing;
        }
        m_folder_kinds[slot] = kind;
        std::error_code error;
        switch (kind) {
            case FolderKind::folder:
                fs::create_directory(path, error);
                break;
            case FolderKind::inside_link: {
                const std::size_t target = data.pick(slot_count);
                m_link_targets[slot] = target;
                fs::create_directory_symlink(climb(parent) + slot_paths[target], path, error);
                break;
            }
            case FolderKind::outside_link:
                fs::create_directory_symlink(outside_target(data, parent), path, error);
                break;
            case FolderKind::self_link:
                fs::create_directory_symlink(path.filename(), path, error);
                break;
            case FolderKind::file:
                fuzzing::write_file(path, "a file where a folder belongs\n");
                break;
            case FolderKind::missing:
                break;
        }
        set_word(data, path);
    }

    void build_entry(Choices& data) {
        const Place place = any_place(data);
        const fs::path path = host(place);
        // One entry a place: what is there already, a pipe above all, is not written over.
        std::error_code error;
        if (!is_folder(place.slot) ||
            fs::symlink_status(path, error).type() != fs::file_type::not_found) {
            return;
        }
        const fs::path folder = slot_paths[place.slot];
        switch (
            static_cast<EntryKind>(data.pick(static_cast<std::size_t>(EntryKind::folder) + 1))) {
            case EntryKind::file: {
                // Each file's bytes are its own, so that where a copy's bytes came from shows.
                if (fuzzing::write_file(
                        path, "file " + std::to_string(m_files.size()) + "\n" + data.bytes(16))) {
                    m_files.push_back(path);
                }
                break;
            }
            case EntryKind::outside_hard_link:
                fs::create_hard_link(outside_file(static_cast<int>(data.pick(outside_file_count))),
                                     path, error);
                break;
            case EntryKind::inside_hard_link:
                if (!m_files.empty()) {
                    fs::create_hard_link(m_files[data.pick(m_files.size())], path, error);
                }
                break;
            case EntryKind::inside_link: {
                const Place target = any_place(data);
                fs::create_symlink(
                    climb(folder) + slot_paths[target.slot] + "/" + entry_names[target.name], path,
                    error);
                break;
            }
            case EntryKind::outside_link:
                fs::create_symlink(outside_target(data, folder), path, error);
                break;
            case EntryKind::absolute_link:
                fs::create_symlink(host(any_place(data)), path, error);
                break;
            case EntryKind::self_link:
                fs::create_symlink(path.filename(), path, error);
                break;
            case EntryKind::dangling_link:
                fs::create_symlink("missing.lnk", path, error);
                break;
            case EntryKind::pipe:
                mkfifo(path.c_str(), 0644);
                break;
            case EntryKind::folder:
                fs::create_directory(path, error);
                break;
        }
        set_word(data, path);
    }

    // An attribute word of the entry itself, a link not followed: usually none, else any
    // 32-bit word (0xFFFFFFFF among them) or a value of another length.
    static void set_word(Choices& data, const fs::path& path) {
        std::string word;
        switch (data.pick(4)) {
            case 0:
                return;
            case 1:
                word = std::string(4, '\xFF');
                break;
            case 2:
                word = data.bytes(8);
                break;
            default:
                word = data.bytes(4);
                break;
        }
        lsetxattr(path.c_str(), "user.ce.attributes", word.data(), word.size(), 0);
    }

    void choose_rename(Choices& data) {
        const bool exchange = data.chance();
        if (data.pick(6) == 0) {
            // Whole folders: the shortcuts may end up anywhere.
            const std::size_t from = data.pick(slot_count);
            const std::size_t to = data.pick(slot_count);
            m_renames.push_back({slot_name(from), slot_name(to), exchange});
            m_shortcuts_may_reach_desktop = true;
            return;
        }
        const Place from = any_place(data);
        const Place to = any_place(data);
        if (from.name == own_shortcut_name || to.name == own_shortcut_name) return;
        m_renames.push_back({{slot_paths[from.slot], entry_names[from.name]},
                             {slot_paths[to.slot], entry_names[to.name]},
                             exchange});
        if (reaches_desktop(from.slot) || reaches_desktop(to.slot)) {
            m_shortcuts_may_reach_desktop = true;
        }
    }

    // A folder a desktop is, directly or through links inside the root.
    bool reaches_desktop(std::size_t slot) const {
        for (const std::size_t desktop : desktop_slots) {
            std::size_t at = desktop;
            for (std::size_t hops = 0; hops <= slot_count; ++hops) {
                if (at == slot) return true;
                if (m_folder_kinds[at] != FolderKind::inside_link) break;
                at = m_link_targets[at];
            }
        }
        return false;
    }

    fs::path m_root;
    fs::path m_outside;
    FolderKind m_folder_kinds[slot_count] = {};
    std::size_t m_link_targets[slot_count] = {};
    std::vector<fs::path> m_files;
    std::vector<Rename> m_renames;
    bool m_shortcuts_may_reach_desktop = false;
};

// The regular files of the root, hard links and all, links not followed.
RootFiles root_files(const fs::path& root) {
    RootFiles files;
    const std::string shortcut_folder = slot_paths[shortcut_slot];
    fuzzing::walk_tree(root, [&files, &shortcut_folder](const fuzzing::TreeEntry& entry) {
        if (!S_ISREG(entry.status.st_mode)) return;
        const FileId id{entry.status.st_dev, entry.status.st_ino};
        KnownFile& known = files.by_id[id];
        known.bytes = fuzzing::file_bytes(entry);
        if (known.path.empty()) known.path = entry.path;
        known.shortcut =
            known.shortcut || fs::path(entry.path).parent_path().string() == shortcut_folder;
        files.by_path[entry.path] = id;
    });
    return files;
}

// The second thread, one for the process: starting a thread for every input would cost more
// than a boot. While an input's boot runs it makes the input's renames in their order, then
// back in the opposite order, over and over. It renames inside the root only: no link on the
// way to an entry is followed.
class Renamer {
public:
    explicit Renamer(const fs::path& root)
        : m_root(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          m_thread([this](std::stop_token stop) { serve(stop); }) {
        require(m_root.valid(), "the panel's root opens");
    }

    // Renames from when this returns until the guard goes.
    class Renaming {
    public:
        explicit Renaming(Renamer& renamer) : m_renamer(renamer) {}
        ~Renaming() { m_renamer.finish(); }
        Renaming(const Renaming&) = delete;
        Renaming& operator=(const Renaming&) = delete;

    private:
        Renamer& m_renamer;
    };
    [[nodiscard]] Renaming rename_during(const std::vector<Rename>& renames) {
        std::unique_lock lock(m_mutex);
        m_renames = &renames;
        m_stopping = false;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_renaming || m_renames == nullptr; });
        return Renaming(*this);
    }

private:
    void finish() {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_changed.wait(lock, [this] { return m_renames == nullptr; });
    }

    platform::storage::Descriptor open_folder(const std::string& folder) const {
        open_how how{};
        how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        return platform::storage::Descriptor(static_cast<int>(syscall(
            SYS_openat2, m_root.get(), folder.empty() ? "." : folder.c_str(), &how, sizeof how)));
    }

    void apply(const EntryName& from, const EntryName& to, bool exchange) const {
        const auto from_folder = open_folder(from.folder);
        const auto to_folder = open_folder(to.folder);
        if (!from_folder.valid() || !to_folder.valid()) return;
        renameat2(from_folder.get(), from.name.c_str(), to_folder.get(), to.name.c_str(),
                  exchange ? RENAME_EXCHANGE : RENAME_NOREPLACE);
    }

    void serve(const std::stop_token& stop) {
        for (;;) {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait(lock, stop, [this] { return m_renames != nullptr; })) return;
            const std::vector<Rename>& renames = *m_renames;
            m_renaming = true;
            m_changed.notify_all();
            lock.unlock();
            for (bool forth = true; !m_stopping; forth = !forth) {
                if (forth) {
                    for (const Rename& rename : renames)
                        apply(rename.from, rename.to, rename.exchange);
                } else {
                    for (auto rename = renames.rbegin(); rename != renames.rend(); ++rename) {
                        apply(rename->to, rename->from, rename->exchange);
                    }
                }
            }
            lock.lock();
            m_renaming = false;
            m_renames = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    const std::vector<Rename>* m_renames = nullptr;
    bool m_renaming = false;
    std::atomic<bool> m_stopping = false;
    platform::storage::Descriptor m_root;
    std::jthread m_thread;
};

void boot(const fs::path& root, unsigned code_page, bool on_overlay) {
    platform::Profile profile = platform::default_profile();
    profile.root = root;
    profile.code_page = code_page;
    profile.display = {64, 48, 16};
    using platform::storage::HostStorage;
    auto host = HostStorage::open(
        root, HostStorage::FolderChecks::watched_when_busy,
        on_overlay ? HostStorage::Access::read_only : HostStorage::Access::read_write);
    require(host.ok(), "the panel's folder opens as a storage: " + host.error());
    std::unique_ptr<platform::storage::Storage> storage = std::move(*host);
    if (on_overlay) {
        storage = std::make_unique<platform::storage::OverlayStorage>(std::move(storage));
    }
    platform::Panel panel(profile, std::move(storage), platform::clock::Mode::simulated);
    {
        const platform::PanelScope scope(panel);
        AfxWinMain(NULL, NULL, const_cast<LPTSTR>(u""), SW_SHOWNORMAL);
    }
    require(panel.trace().events_named("shell_execute").size() == 1,
            "the automatic boot starts one program");
    require(panel.handles().open_count() == 0, "the boot leaves no handle open");
}

// Every entry of the root by its identity, which renames keep: its kind and permissions, its
// attribute word, a file's bytes and a link's target.
std::map<FileId, std::string> root_by_identity(const fs::path& root) {
    std::map<FileId, std::string> entries;
    fuzzing::walk_tree(root, [&entries](const fuzzing::TreeEntry& entry) {
        std::string described = std::to_string(entry.status.st_mode) + " ";
        char word[16] = {};
        const std::string path = "/proc/self/fd/" + std::to_string(entry.folder) + "/" + entry.name;
        const ssize_t length = lgetxattr(path.c_str(), "user.ce.attributes", word, sizeof word);
        described += std::string(word, length > 0 ? length : 0) + " ";
        if (S_ISREG(entry.status.st_mode)) described += fuzzing::file_bytes(entry);
        if (S_ISLNK(entry.status.st_mode)) {
            char target[4096];
            const ssize_t size = readlinkat(entry.folder, entry.name, target, sizeof target);
            described += std::string(target, size > 0 ? size : 0);
        }
        entries[{entry.status.st_dev, entry.status.st_ino}] = described;
    });
    return entries;
}

void check_nothing_lost(const RootFiles& before, const RootFiles& after,
                        bool shortcuts_may_reach_desktop) {
    std::set<std::string_view> sources{own_shortcut_bytes};
    for (const auto& [id, known] : before.by_id) sources.insert(known.bytes);

    for (const auto& [path, id] : after.by_path) {
        const std::string& bytes = after.by_id.at(id).bytes;
        const auto old = before.by_id.find(id);
        if ((old != before.by_id.end() && old->second.bytes == bytes) || sources.contains(bytes)) {
            continue;
        }
        // The launcher writes its own shortcut under a numbered name of its own first and removes
        // that by its path; a folder renamed meanwhile keeps it, holding no more than the
        // shortcut's start.
        const std::string name = fs::path(path).filename();
        if (name.starts_with("~vantrel") && name.ends_with(".tmp") &&
            own_shortcut_bytes.starts_with(bytes)) {
            continue;
        }
        fuzzing::fail("every file holds its old bytes or those of a file the boot may copy: " +
                      path + " holds " + std::to_string(bytes.size()) + " bytes \"" + bytes + "\"");
    }
    if (shortcuts_may_reach_desktop) return;
    for (const auto& [id, known] : before.by_id) {
        if (!known.shortcut) continue;
        const auto now = after.by_id.find(id);
        if (now == after.by_id.end()) {
            fuzzing::fail("no shortcut in Flash Disk/SHORTCUT is lost: " + known.path);
        }
        if (now->second.bytes != known.bytes) {
            fuzzing::fail("every shortcut in Flash Disk/SHORTCUT keeps its bytes: " + known.path +
                          " held \"" + known.bytes + "\", now \"" + now->second.bytes + "\"");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const fuzzing::PanelSandbox sandbox;
    fuzzing::empty_folder(sandbox.root());
    fuzzing::empty_folder(sandbox.outside());
    Choices data(bytes, size);
    const unsigned code_page = data.chance() ? 949 : 1252;
    PanelBuilder builder(sandbox.root(), sandbox.outside());
    builder.build(data);

    const fuzzing::TreeContents outside_before =
        fuzzing::tree_contents(sandbox.scratch(), sandbox.root_in_scratch);
    const bool on_overlay = data.chance();
    const RootFiles before = root_files(sandbox.root());
    const auto identities_before =
        on_overlay ? root_by_identity(sandbox.root()) : std::map<FileId, std::string>{};
    const fuzzing::TreeContents root_before =
        on_overlay ? fuzzing::tree_contents(sandbox.root()) : fuzzing::TreeContents{};
    if (builder.renames().empty()) {
        boot(sandbox.root(), code_page, on_overlay);
    } else {
        static Renamer renamer(sandbox.root());
        const auto renaming = renamer.rename_during(builder.renames());
        boot(sandbox.root(), code_page, on_overlay);
    }
    const fuzzing::TreeContents outside_after =
        fuzzing::tree_contents(sandbox.scratch(), sandbox.root_in_scratch);
    require(outside_after == outside_before,
            "nothing outside the panel's root changes:" +
                fuzzing::tree_changes(outside_before, outside_after));
    if (on_overlay) {
        // The renames move names and touch the folders' times; nothing else may change.
        if (builder.renames().empty()) {
            require(fuzzing::tree_contents(sandbox.root()) == root_before,
                    "a boot on the overlay changes nothing of the root:" +
                        fuzzing::tree_changes(root_before, fuzzing::tree_contents(sandbox.root())));
        }
        require(root_by_identity(sandbox.root()) == identities_before,
                "a boot on the overlay adds, removes or changes no entry of the root");
        return 0;
    }
    check_nothing_lost(before, root_files(sandbox.root()), builder.shortcuts_may_reach_desktop());
    return 0;
}
