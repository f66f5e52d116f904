// The shortcut writer on a fresh in-memory panel, with any target text and mode, on panels with
// and without the shortcut folder, with shortcuts already there, read-only or folders in the way,
// and little room left. Whatever it returns, no entry changes but one file right inside
// "\Flash Disk\SHORTCUT" (and the folder itself, when it was missing); when it returns TRUE that
// file holds exactly the count, "#", the quoted command and one zero byte, in the panel's code
// page, the count being the command's UTF-16 characters.
#include <afx.h>

#include "fuzz/support/require.h"
#include "launch/Shortcut.h"
#include "platform/panel/panel.h"
#include "platform/storage/memory/memory_storage.h"
#include "platform/text/code_page.h"
#include "platform/text/utf.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

using fuzzing::require;
using platform::storage::MemoryStorage;
using platform::storage::PanelPath;

const std::u16string shortcut_folder = u"\\Flash Disk\\SHORTCUT";

// Files a write must leave alone, beside and below the folder, named as the writer could name
// them.
struct PresetFile {
    const char16_t* path;
    DWORD attributes;
    const char* content;
};
constexpr PresetFile preset_files[] = {
    {u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "16#\"\\Windows\\app\""},
    {u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk", FILE_ATTRIBUTE_ARCHIVE, "old own shortcut"},
    {u"\\Flash Disk\\SHORTCUT\\locked.lnk", FILE_ATTRIBUTE_READONLY, "read-only"},
    {u"\\Flash Disk\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "beside the folder"},
    {u"\\Flash Disk\\Run\\Run1\\Panel.exe", FILE_ATTRIBUTE_ARCHIVE, "program"},
    {u"\\Windows\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "in Windows"},
    {u"\\Windows\\Desktop\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "on the desktop"},
    {u"\\app.lnk", FILE_ATTRIBUTE_HIDDEN, "at the root"},
};
const char16_t* const preset_folders[] = {
    u"\\Flash Disk\\SHORTCUT\\folder.lnk",
    u"\\Flash Disk\\SHORTCUT\\sub",
};

// Low bytes stand for the pieces that make targets interesting; the others for themselves.
void append_piece(std::u16string& target, std::uint8_t byte) {
    static const std::u16string pieces[] = {
        u"\\",
        u"/",
        u"..",
        u".",
        u"app",
        u".exe",
        u".EXE",
        u".lnk",
        u"Vantrel",
        u"Flash Disk",
        u"SHORTCUT",
        u"Windows",
        u"Desktop",
        u"%s",
        u"%d%n",
        u"\"",
        u" -DEV",
        u"바탕",
        u"É",
        u"\U0001F600",
        u"\xD800",
        u"\xFFFD",
        u"*",
        u"?",
        u":",
        u"locked",
        u"folder",
        u"sub",
        std::u16string(100, u'n'),
        std::u16string(60, u'바'),
        // A tag character, which no code page of the panel holds.
        u"\U000E0041",
    };
    if (byte < std::size(pieces)) {
        target += pieces[byte];
    } else if (byte < 0x20) {
        target += u'\\';
    } else {
        target += static_cast<char16_t>(byte);
    }
}

struct Snapshot {
    std::map<std::u16string, std::string> entries;  // by key: bytes, or "folder"
};

void record(platform::storage::Storage& storage, const PanelPath& folder, Snapshot& snapshot) {
    const auto listed = storage.list(folder.text());
    if (!listed) return;
    for (const auto& entry : *listed) {
        const PanelPath path = folder.child(entry.name);
        if (entry.is_folder()) {
            snapshot.entries[path.key()] = "folder";
            record(storage, path, snapshot);
        } else {
            const auto bytes = storage.read_file(path.text());
            snapshot.entries[path.key()] =
                "file " + std::to_string(entry.attributes) + ":" +
                (bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                       : std::string("unreadable"));
        }
    }
}

Snapshot snapshot_of(platform::storage::Storage& storage) {
    Snapshot snapshot;
    record(storage, PanelPath(), snapshot);
    return snapshot;
}

bool inside_shortcut_folder(const std::u16string& key) {
    const PanelPath folder = *PanelPath::parse(shortcut_folder);
    const auto path = PanelPath::parse(key);
    return path && path->parent().same_entry(folder);
}

// The one entry that changed, after checking that it is the only one and a file right inside
// the shortcut folder; empty when nothing changed.
std::u16string changed_shortcut(const Snapshot& before, const Snapshot& after) {
    std::u16string changed;
    for (const auto& [key, content] : before.entries) {
        require(after.entries.contains(key), "a shortcut write removes nothing");
    }
    for (const auto& [key, content] : after.entries) {
        const auto old = before.entries.find(key);
        if (old != before.entries.end() && old->second == content) continue;
        if (old == before.entries.end() && content == "folder" &&
            PanelPath::parse(key)->same_entry(*PanelPath::parse(shortcut_folder))) {
            continue;
        }
        if (!changed.empty() || content == "folder" || !inside_shortcut_folder(key)) {
            fuzzing::fail(
                "a shortcut write changes one file, right inside \\Flash Disk\\SHORTCUT, "
                "not " +
                platform::text::to_utf8(key));
        }
        changed = key;
    }
    return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    platform::Profile profile = platform::default_profile();
    profile.code_page = data.ConsumeBool() ? 949 : 1252;
    // The writer draws nothing; a small screen keeps a fresh panel cheap.
    profile.display = {64, 48, 16};
    const std::unique_ptr<platform::Panel> panel = platform::Panel::in_memory(profile);
    const platform::PanelScope scope(*panel);
    auto& storage = dynamic_cast<MemoryStorage&>(panel->storage());

    const bool flash_disk = data.ConsumeProbability<double>() < 0.95;
    const bool folder_there = flash_disk && data.ConsumeBool();
    std::uint64_t stored_bytes = 0;
    for (const PresetFile& file : preset_files) {
        const std::u16string_view path = file.path;
        if (path.starts_with(u"\\Flash Disk\\") && !flash_disk) continue;
        if (path.starts_with(shortcut_folder) && !folder_there) continue;
        const std::string_view content(file.content);
        storage.add_file(path, file.attributes, content);
        stored_bytes += content.size();
    }
    if (folder_there) {
        for (const char16_t* folder : preset_folders) storage.add_folder(folder);
    }
    if (data.ConsumeBool())
        storage.set_capacity(stored_bytes + data.ConsumeIntegral<std::uint8_t>());

    const int mode = data.ConsumeBool() ? 1 : data.ConsumeIntegral<int>();
    std::u16string target;
    for (const std::uint8_t byte : data.ConsumeRemainingBytes<std::uint8_t>()) {
        if (byte != 0) append_piece(target, byte);
    }

    const Snapshot before = snapshot_of(storage);
    const BOOL written = WriteShortcutFile(target.c_str(), mode);
    const Snapshot after = snapshot_of(storage);
    const std::u16string changed = changed_shortcut(before, after);
    if (!written) return 0;

    // No preset file holds what a write would put in it, so a write shows as a change.
    require(!changed.empty(), "a shortcut that was written is a file that changed");
    const std::u16string command = u"\"" + target + u"\"" + (mode == 1 ? u" -DEV" : u"");
    const std::string count = std::to_string(command.size());
    const std::u16string text = std::u16string(count.begin(), count.end()) + u"#" + command;
    const auto content = storage.read_file(changed);
    require(content.has_value() && !content->empty(), "a shortcut that was written holds bytes");
    const std::string_view file(reinterpret_cast<const char*>(content->data()), content->size());
    require(file.find('\0') == file.size() - 1, "a shortcut ends in its only zero byte");
    require(
        platform::text::CodePage(profile.code_page).decode(file.substr(0, file.size() - 1)) == text,
        "a shortcut holds the count of its command's characters, \"#\" and the quoted command");
    return 0;
}
