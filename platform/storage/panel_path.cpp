#include "platform/storage/panel_path.h"

#include "platform/text/case_fold.h"

#include <algorithm>
#include <array>

namespace platform::storage {
namespace {

bool same_name(std::u16string_view left, std::u16string_view right) {
    return left.size() == right.size() && text::compare_no_case(left, right) == 0;
}

// The root's folders that the panel's volumes are mounted on.
constexpr std::u16string_view mounted_volumes[] = {u"Flash Disk", u"SD Card"};

bool is_separator(char16_t unit) {
    return unit == u'\\' || unit == u'/';
}
bool is_wildcard(char16_t unit) {
    return unit == u'*' || unit == u'?';
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// The ASCII units no name holds: controls, separators and the characters the core library
// keeps for itself. Every name is checked on every lookup, so this is a table.
constexpr std::array<bool, 0x80> reserved_units = [] {
    std::array<bool, 0x80> reserved{};
    for (std::size_t unit = 0; unit < 0x20; ++unit) reserved[unit] = true;
    for (const char unit : {':', '"', '<', '>', '|', '\\', '/'}) {
        reserved[static_cast<unsigned char>(unit)] = true;
    }
    return reserved;
}();

// Why a component cannot be a name; Error::none when it can. Wildcards are judged by the caller.
// An empty name and one of dots alone ("." and ".." included) are refused.
Error name_problem(std::u16string_view name, bool wildcards_allowed) {
    if (name.size() > PanelPath::max_name_length) return Error::name_too_long;
    bool only_dots = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit < 0x80) {
            if (reserved_units[unit] || (is_wildcard(unit) && !wildcards_allowed)) {
                return Error::invalid_name;
            }
            only_dots = only_dots && unit == u'.';
            continue;
        }
        only_dots = false;
        // An unpaired surrogate has no UTF-8 form, so a host folder could not hold the name.
        if (is_high_surrogate(unit)) {
            if (i + 1 == name.size() || !is_low_surrogate(name[i + 1])) return Error::invalid_name;
            ++i;
        } else if (is_low_surrogate(unit)) {
            return Error::invalid_name;
        }
    }
    return only_dots ? Error::invalid_name : Error::none;
}

}  // namespace

Result<PanelPath> PanelPath::parse_text(std::u16string_view text, bool pattern) {
    if (text.empty()) return Error::path_not_found;
    if (text.size() > PanelPath::max_text_length) return Error::name_too_long;
    std::vector<std::u16string_view> components;
    components.reserve(std::count_if(text.begin(), text.end(), is_separator) + 1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !is_separator(text[end])) ++end;
        const std::u16string_view component = text.substr(start, end - start);
        if (component == u"..") {
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != u".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        if (const Error problem = name_problem(components[i], pattern && last);
            problem != Error::none) {
            return problem;
        }
    }
    return PanelPath(std::vector<std::u16string>(components.begin(), components.end()));
}

Result<PanelPath> PanelPath::parse(std::u16string_view text) {
    return parse_text(text, false);
}

Result<PanelPath> PanelPath::parse_pattern(std::u16string_view text) {
    return parse_text(text, true);
}

std::u16string_view PanelPath::name() const {
    return is_root() ? std::u16string_view() : std::u16string_view(m_components.back());
}

PanelPath PanelPath::parent() const {
    PanelPath up = *this;
    if (!up.m_components.empty()) up.m_components.pop_back();
    return up;
}

PanelPath PanelPath::child(std::u16string_view name) const {
    PanelPath down = *this;
    down.m_components.emplace_back(name);
    return down;
}

std::u16string PanelPath::text() const {
    if (is_root()) return u"\\";
    std::size_t length = 0;
    for (const auto& component : m_components) length += component.size() + 1;
    std::u16string joined;
    joined.reserve(length);
    for (const auto& component : m_components) {
        joined += u'\\';
        joined += component;
    }
    return joined;
}

std::u16string PanelPath::key() const {
    std::u16string folded = text();
    text::make_lower(folded);
    return folded;
}

bool PanelPath::same_entry(const PanelPath& other) const {
    return std::equal(m_components.begin(), m_components.end(), other.m_components.begin(),
                      other.m_components.end(), same_name);
}

bool PanelPath::contains(const PanelPath& other) const {
    return other.m_components.size() > m_components.size() &&
           std::equal(m_components.begin(), m_components.end(), other.m_components.begin(),
                      same_name);
}

bool PanelPath::in_object_store() const {
    return is_root() || std::ranges::none_of(mounted_volumes, [this](std::u16string_view volume) {
               return same_name(m_components.front(), volume);
           });
}

bool is_valid_name(std::u16string_view name) {
    return name_problem(name, false) == Error::none;
}

}  // namespace platform::storage
