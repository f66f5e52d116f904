/*
 * Answers the calls that would change something with one fixed error before the path is even
 * looked at, so making a folder that already exists gives write_protect too. Opening content to
 * read is the one call handed on to HostStorage.
 */
#include "platform/storage/host/read_only.h"

namespace platform::storage {
namespace {

constexpr Error refused = Error::write_protect;

}  // namespace

Error HostStorage::ReadOnly::make_folder(const PanelPath&) {
    return refused;
}

Result<std::unique_ptr<FileContent>> HostStorage::ReadOnly::make_file(const PanelPath&, DWORD) {
    return refused;
}

Result<std::unique_ptr<FileContent>> HostStorage::ReadOnly::open_content(const PanelPath& path,
                                                                         bool writable) {
    if (writable) return refused;
    // The qualified name goes straight to the base; a plain open_content would dispatch back here
    // and never end.
    return HostStorage::open_content(path, false);
}

Error HostStorage::ReadOnly::store_attributes(const PanelPath&, DWORD) {
    return refused;
}

Error HostStorage::ReadOnly::remove_entry(const PanelPath&) {
    return refused;
}

Error HostStorage::ReadOnly::copy_content(const PanelPath&, const PanelPath&, const CopyRules&) {
    return refused;
}

Result<std::unique_ptr<FileContent>> HostStorage::ReadOnly::empty_anew(const PanelPath&) {
    return refused;
}

Error HostStorage::ReadOnly::replace_entry(const PanelPath&, const PanelPath&) {
    return refused;
}

Error HostStorage::ReadOnly::move_entry(const PanelPath&, const PanelPath&) {
    return refused;
}

}  // namespace platform::storage
