#include "platform/check/run_entry_rule.h"

#include "platform/text/case_fold.h"

#include <fileapi.h>

#include <array>
#include <cstdio>
#include <utility>

namespace platform::check {

PassOver judge_run_entry(const storage::Entry& entry, std::u16string_view folder_prefix) {
    if (entry.attributes != FILE_ATTRIBUTE_ARCHIVE) return PassOver::attributes;
    const std::u16string_view name = entry.name;
    if (name.size() < 3) return PassOver::name_too_short;
    // Only the last three characters count, lowered as the panel lowers them, with or without a
    // dot before them.
    const std::u16string_view ending = name.substr(name.size() - 3);
    constexpr std::u16string_view exe = u"exe";
    for (std::size_t i = 0; i < exe.size(); ++i) {
        if (text::to_lower(ending[i]) != exe[i]) return PassOver::name_ending;
    }
    if (folder_prefix.size() + name.size() + 1 > launch_path_length) return PassOver::path_too_long;
    return PassOver::none;
}

std::string attribute_names(DWORD attributes) {
    if (attributes == 0) return "no attribute bit";
    constexpr std::array<std::pair<DWORD, const char*>, 6> names{{
        {FILE_ATTRIBUTE_READONLY, "read-only"},
        {FILE_ATTRIBUTE_HIDDEN, "hidden"},
        {FILE_ATTRIBUTE_SYSTEM, "system"},
        {FILE_ATTRIBUTE_DIRECTORY, "a folder"},
        {FILE_ATTRIBUTE_NORMAL, "normal"},
        {FILE_ATTRIBUTE_TEMPORARY, "temporary"},
    }};
    std::string text;
    DWORD rest = attributes & ~DWORD{FILE_ATTRIBUTE_ARCHIVE};
    for (const auto& [bit, name] : names) {
        if ((rest & bit) == 0) continue;
        if (!text.empty()) text += ", ";
        text += name;
        rest &= ~bit;
    }
    if (rest != 0) {
        if (!text.empty()) text += ", ";
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(rest));
        text += std::string("other bits ") + hex;
    }
    if ((attributes & FILE_ATTRIBUTE_ARCHIVE) == 0) {
        if (!text.empty()) text += ", ";
        text += "no archive bit";
    }
    return text;
}

}  // namespace platform::check
