#pragma once

#include "platform/storage/error.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {

// A path on the panel's storage, taken from the root folder: "Flash Disk\SHORTCUT",
// "\Flash Disk\SHORTCUT" and "\flash disk\shortcut\" all name the same folder. Components keep
// the case they were given; comparisons ignore it.
class PanelPath {
public:
    static constexpr std::size_t max_name_length = 255;
    static constexpr std::size_t max_text_length = 32767;

    PanelPath() = default;  // the root folder

    // A path naming one entry; no wildcards.
    static Result<PanelPath> parse(std::u16string_view text);
    // A search pattern: '*' and '?' may stand in its last component.
    static Result<PanelPath> parse_pattern(std::u16string_view text);

    const std::vector<std::u16string>& components() const { return m_components; }
    bool is_root() const { return m_components.empty(); }
    // The last component; the root has none and yields an empty name.
    std::u16string_view name() const;
    PanelPath parent() const;
    // The path one level down; the name must be valid (see is_valid_name).
    PanelPath child(std::u16string_view name) const;

    // "\Flash Disk\SHORTCUT"; "\" for the root.
    std::u16string text() const;
    // Equal for two paths that differ only in case.
    std::u16string key() const;
    bool same_entry(const PanelPath& other) const;
    // The other path lies strictly beneath this one, case ignored.
    bool contains(const PanelPath& other) const;
    // The entry belongs to the object store: the root, its files and its own folders such as
    // "\Windows", but not a mounted volume ("\Flash Disk", "\SD Card") nor anything on one.
    bool in_object_store() const;

private:
    explicit PanelPath(std::vector<std::u16string> components)
        : m_components(std::move(components)) {}
    static Result<PanelPath> parse_text(std::u16string_view text, bool pattern);

    std::vector<std::u16string> m_components;
};

// A name that a folder of the panel may hold: what a host folder lists but the panel cannot
// name is not shown.
bool is_valid_name(std::u16string_view name);

}  // namespace platform::storage
