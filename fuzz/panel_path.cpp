// Arbitrary panel paths against a host storage: parsing never fails hard, and no request ever
// creates, changes or removes anything outside the panel's host folder.
#include "fuzz/support/host_tree.h"
#include "fuzz/support/require.h"
#include "platform/storage/host/host_storage.h"
#include "platform/storage/panel_path.h"
#include "platform/storage/wildcard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::storage::Disposition;
using platform::storage::HostStorage;
using platform::storage::OpenMode;

// A panel folder beside a folder it must never reach. Every input finds the panel as the first
// one found it, with links inside it pointing out, and a storage opened afresh.
class Sandbox {
public:
    Sandbox() {
        fuzzing::write_file(m_folders.outside() / "sentinel.txt", "sentinel");
        m_outside_before = outside_contents();
        // The witness trusts change times, which a host with coarse file times gives twice
        // within one tick: no input runs in the tick that made the outside.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        m_outside_witness.emplace(m_folders.scratch(), m_folders.root_in_scratch);

        const std::string root = m_folders.root().string() + "/";
        const std::string outside = m_folders.outside().string() + "/";
        m_layout = {
            {Made::folder, root + "Flash Disk", {}},
            {Made::file, root + "Flash Disk/app.exe", "program"},
            {Made::link, root + "absolute", m_folders.outside().string()},
            {Made::link, root + "relative", "../../outside"},
            {Made::link, root + "Flash Disk/deeper", "../../../outside"},
            {Made::link, root + "secret.txt", outside + "sentinel.txt"},
            {Made::link, root + "dangling.txt", outside + "fresh.txt"},
        };
    }

    std::unique_ptr<HostStorage> fresh_panel() {
        fuzzing::empty_folder(m_folders.root());
        for (const Entry& entry : m_layout) {
            const bool made = entry.made == Made::folder ? mkdir(entry.path.c_str(), 0755) == 0
                              : entry.made == Made::file
                                  ? fuzzing::write_file(entry.path, entry.content)
                                  : symlink(entry.content.c_str(), entry.path.c_str()) == 0;
            fuzzing::require(made, "the panel's folder can be laid out: " + entry.path);
        }
        auto opened = HostStorage::open(m_folders.root());
        fuzzing::require(opened.ok(), "the panel folder opens as a storage: " + opened.error());
        return std::move(*opened);
    }

    void check_outside() const {
        if (m_outside_witness->unchanged()) return;
        fuzzing::fail("nothing outside the panel's folder changes:" +
                      fuzzing::tree_changes(m_outside_before, outside_contents()));
    }

private:
    enum class Made { folder, file, link };
    struct Entry {
        Made made;
        std::string path;
        std::string content;  // a file's bytes or a link's target
    };

    // Everything in the scratch folder but the panel's own.
    fuzzing::TreeContents outside_contents() const {
        return fuzzing::tree_contents(m_folders.scratch(), m_folders.root_in_scratch);
    }

    fuzzing::PanelSandbox m_folders;
    fuzzing::TreeContents m_outside_before;
    std::optional<fuzzing::TreeWitness> m_outside_witness;
    std::vector<Entry> m_layout;
};

// Low bytes stand for the pieces that make paths interesting; the others for themselves.
void append_piece(std::u16string& path, std::uint8_t byte) {
    static const std::u16string pieces[] = {
        u"",           u"\\",       u"/",          u"..",
        u"absolute",   u"relative", u"secret.txt", u"dangling.txt",
        u"Flash Disk", u"\xD800",   u"\xDC00",     u"바탕",
        u"É",          u"\x01",     u"deeper",     std::u16string(255, u'n'),
    };
    if (byte < std::size(pieces)) {
        path += pieces[byte];
    } else if (byte < 0x20) {
        path += u'\\';
    } else {
        path += static_cast<char16_t>(byte);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    if (size == 0) return 0;
    const std::uint8_t operations = data[0];
    std::u16string first;
    std::u16string second;
    std::u16string* current = &first;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            current = &second;
        } else {
            append_piece(*current, data[i]);
        }
    }

    const auto parsed = platform::storage::PanelPath::parse(first);
    if (const auto pattern = platform::storage::PanelPath::parse_pattern(first);
        pattern && !pattern->is_root()) {
        (void)platform::storage::Wildcard(pattern->name()).matches(second);
    }

    const std::unique_ptr<HostStorage> panel = sandbox.fresh_panel();
    HostStorage& storage = *panel;
    (void)storage.attributes(first);
    (void)storage.search(first);
    (void)storage.read_file(first);
    (void)storage.open_program(first);
    if (operations & 0x01) (void)storage.create_directory(first);
    if (operations & 0x02)
        (void)storage.copy_file(second.empty() ? u"\\Flash Disk\\app.exe" : second, first, false);
    if (operations & 0x04) {
        OpenMode mode;
        mode.sharing = {.read = true, .write = true};
        mode.disposition =
            (operations & 0x40) ? Disposition::open_always : Disposition::create_always;
        if (auto file = storage.open(first, mode)) {
            (void)file->write(std::as_bytes(std::span(std::string_view("written"))));
        }
    }
    if (operations & 0x08) (void)storage.set_attributes(first, operations & 0x80 ? 0x21 : 0x20);
    // Every folder on the way is looked up from the root once a level, so the cost grows with
    // the square of the depth; past a few levels that buys nothing the one-level calls above
    // do not check at every depth.
    constexpr std::size_t deepest_folders_made = 8;
    if ((operations & 0x10) && (!parsed || parsed->components().size() <= deepest_folders_made)) {
        (void)storage.add_folder(first);
    }
    if (operations & 0x20) {
        (void)storage.remove_file(first);
        (void)storage.remove_directory(first);
    }
    sandbox.check_outside();
    return 0;
}
