// Arbitrary panel paths against a host storage: parsing never fails hard, and no request ever
// creates, changes or removes anything outside the panel's host folder.
#include "platform/storage/host/host_storage.h"
#include "platform/storage/panel_path.h"
#include "platform/storage/wildcard.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::storage::Disposition;
using platform::storage::HostStorage;
using platform::storage::OpenMode;

constexpr std::string_view sentinel_text = "sentinel";

std::string read_host_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A panel folder beside a folder it must never reach, and links inside the panel pointing at it.
class Sandbox {
public:
    Sandbox() {
        std::string pattern = fs::temp_directory_path() / "vantrel-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_folder = pattern;
        m_root = m_folder / "panel" / "fs";
        m_outside = m_folder / "outside";
        fs::create_directories(m_root / "Flash Disk");
        fs::create_directories(m_outside);
        std::ofstream(m_outside / "sentinel.txt") << sentinel_text;
        std::ofstream(m_root / "Flash Disk" / "app.exe") << "program";
        auto opened = HostStorage::open(m_root);
        if (!opened) std::abort();
        m_storage = std::move(*opened);
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // The fuzzer may remove the links; each input finds them in place.
    void restore_links() {
        std::error_code ignored;
        fs::create_directory_symlink(m_outside, m_root / "absolute", ignored);
        fs::create_directory_symlink("../../outside", m_root / "relative", ignored);
        fs::create_directory_symlink("../../../outside", m_root / "Flash Disk" / "deeper", ignored);
        fs::create_symlink(m_outside / "sentinel.txt", m_root / "secret.txt", ignored);
        fs::create_symlink(m_outside / "fresh.txt", m_root / "dangling.txt", ignored);
    }

    void check_outside() const {
        std::size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(m_outside)) {
            (void)entry;
            ++entries;
        }
        if (entries != 1 || read_host_file(m_outside / "sentinel.txt") != sentinel_text) {
            std::fputs("panel_path: something outside the panel's folder changed\n", stderr);
            std::abort();
        }
    }

    HostStorage& storage() { return *m_storage; }

private:
    fs::path m_folder;
    fs::path m_root;
    fs::path m_outside;
    std::unique_ptr<HostStorage> m_storage;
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

    (void)platform::storage::PanelPath::parse(first);
    if (const auto pattern = platform::storage::PanelPath::parse_pattern(first);
        pattern && !pattern->is_root()) {
        (void)platform::storage::Wildcard(pattern->name()).matches(second);
    }

    sandbox.restore_links();
    HostStorage& storage = sandbox.storage();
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
    if (operations & 0x10) (void)storage.add_folder(first);
    if (operations & 0x20) {
        (void)storage.remove_file(first);
        (void)storage.remove_directory(first);
    }
    sandbox.check_outside();
    return 0;
}
