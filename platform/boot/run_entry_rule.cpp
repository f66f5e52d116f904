/*
 * Applies the launcher's start test to launch folder entries and puts the result into words.
 * judge_run_entry gives the verdict, and both folder walks rest on it: passed_over_entries stops a
 * folder at the started program or the first entry that passes, while startable_entries collects
 * each one that passes. The texts come from attribute_names and pass_over_reason, and
 * attrib_switches turns the same attribute word into command switches.
 */
#include "platform/boot/run_entry_rule.h"

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <fileapi.h>

#include <array>
#include <cstdio>
#include <utility>

namespace platform::boot {

// The tests run in a fixed order and the first that fails is the verdict, so a read-only file with
// a bad name is reported for its attributes. The whole word is compared: 0x20 passes, 0x21
// (archive and read-only) does not, and a folder fails here too.
PassOver judge_run_entry(const storage::Entry& entry, std::u16string_view folder_prefix) {
    if (entry.attributes != FILE_ATTRIBUTE_ARCHIVE) return PassOver::attributes;
    const std::u16string_view name = entry.name;
    // Keeps name.size() - 3 below from wrapping around on a shorter name.
    if (name.size() < 3) return PassOver::name_too_short;
    // Only the last three characters count, lowered as the panel lowers them, with or without a
    // dot before them.
    const std::u16string_view ending = name.substr(name.size() - 3);
    constexpr std::u16string_view exe = u"exe";
    for (std::size_t i = 0; i < exe.size(); ++i) {
        if (text::to_lower(ending[i]) != exe[i]) return PassOver::name_ending;
    }
    // The one added is the terminator. With the 21 characters of "\Flash Disk\Run\Run1\" a name of
    // 78 fits, 21 + 78 + 1 = 100, and one of 79 does not.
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
    // The archive bit is no obstacle, so it is dropped here and its absence is told at the end:
    // 0x23 gives "read-only, hidden", and 0x03 gives "read-only, hidden, no archive bit".
    DWORD rest = attributes & ~DWORD{FILE_ATTRIBUTE_ARCHIVE};
    for (const auto& [bit, name] : names) {
        if ((rest & bit) == 0) continue;
        if (!text.empty()) text += ", ";
        text += name;
        rest &= ~bit;
    }
    // Bits outside the table remain in rest and are shown together, as 0x820 gives "other bits
    // 0x800".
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

std::string pass_over_reason(PassOver verdict, const storage::Entry& entry,
                             std::size_t path_length) {
    switch (verdict) {
        case PassOver::attributes:
            if (entry.is_folder()) return "it is a folder";
            return "its attributes are " + attribute_names(entry.attributes) +
                   ", and a program must have the archive attribute alone";
        case PassOver::name_ending:
            return "its name does not end in \".exe\"";
        case PassOver::name_too_short:
            return "its name is too short to end in \".exe\"";
        case PassOver::path_too_long:
            return "its path has " + std::to_string(path_length) + " characters, more than the " +
                   std::to_string(launch_path_length - 1) + " the launcher can start";
        case PassOver::none:
            break;
    }
    return {};
}

std::vector<PassedOver> passed_over_entries(storage::Storage& storage,
                                            std::span<const std::string> launch_patterns,
                                            const std::optional<std::string>& started) {
    // The trace may name the started program with or without its leading backslash.
    const auto is_started = [&started](std::u16string_view path) {
        if (!started) return false;
        const std::u16string program = text::from_utf8(*started);
        const auto rooted = [](std::u16string_view p) {
            return p.starts_with(u'\\') ? std::u16string(p) : u"\\" + std::u16string(p);
        };
        return text::compare_no_case(rooted(program), rooted(path)) == 0;
    };
    std::vector<PassedOver> passed;
    for (const std::string& pattern : launch_patterns) {
        const std::u16string wide = text::from_utf8(pattern);
        // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the prefix is empty.
        const std::u16string prefix = wide.substr(0, wide.rfind(u'\\') + 1);
        auto entries = storage.search(wide);
        if (!entries) continue;
        for (const storage::Entry& entry : *entries) {
            std::u16string path = prefix + entry.name;
            // Leaves this folder only; the next pattern is still searched.
            if (is_started(path)) break;
            const PassOver verdict = judge_run_entry(entry, prefix);
            if (verdict == PassOver::none) break;
            // Built before the path is moved from on the next line.
            std::string reason = pass_over_reason(verdict, entry, path.size());
            passed.push_back({std::move(path), verdict, std::move(reason), entry.attributes});
        }
    }
    return passed;
}

std::vector<std::u16string> startable_entries(storage::Storage& storage,
                                              const std::string& launch_pattern) {
    const std::u16string wide = text::from_utf8(launch_pattern);
    const std::u16string prefix = wide.substr(0, wide.rfind(u'\\') + 1);
    std::vector<std::u16string> startable;
    auto entries = storage.search(wide);
    if (!entries) return startable;
    for (const storage::Entry& entry : *entries)
        if (judge_run_entry(entry, prefix) == PassOver::none)
            startable.push_back(prefix + entry.name);
    return startable;
}

std::string attrib_switches(DWORD attributes) {
    constexpr DWORD settable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // A word with other bits, such as a folder's 0x10, gets no switches rather than a partial
    // remedy.
    if ((attributes & ~settable) != 0) return {};
    std::string switches;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) switches += " -r";
    if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0) switches += " -h";
    if ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0) switches += " -s";
    if ((attributes & FILE_ATTRIBUTE_ARCHIVE) == 0) switches += " +a";
    // Each switch brings a leading space, and the first is cut: 0x01 builds " -r +a" and returns
    // "-r +a".
    return switches.empty() ? switches : switches.substr(1);
}

}  // namespace platform::boot
