/*
 * Builds a shortcut's bytes in two passes. Each part of the command is first checked character by
 * character, so that a refusal can name the part and the character at fault; then the count, "#",
 * the command and a zero are joined as UTF-16 and encoded in one go. The size limit is tested
 * last, on the encoded bytes, because one character may take more than one byte.
 */
#include "platform/authoring/shortcut_text.h"

#include "platform/desktop/desktop.h"
#include "platform/text/code_page.h"
#include "platform/text/utf.h"

#include <cstdio>
#include <optional>

namespace platform::authoring {
namespace {

// The ASCII controls, then DEL and the range U+0080 to U+009F.
bool is_control(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f);
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// "x" (U+0078): a character as a person reads it, and as they would look it up.
std::string shown(std::u16string_view character) {
    char32_t point = character[0];
    // Joins a surrogate pair into its code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // U+1F600.
    if (character.size() == 2) point = 0x10000 + ((point - 0xD800) << 10) + (character[1] - 0xDC00);
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(point));
    // A control character is shown by its number alone, as printing it could break up the message.
    if (is_control(character[0])) return number;
    return "\"" + text::to_utf8(character) + "\" (" + number + ")";
}

// The first fault of one part of the command (the target or a parameter), else nullopt.
std::optional<std::string> fault_of(std::u16string_view part, std::string_view name,
                                    const text::CodePage& code_page) {
    for (std::size_t at = 0; at < part.size();) {
        // A high surrogate is taken together with the unit after it, so that a pair is encoded and
        // shown as one character. At the end of the part it stands alone.
        const std::size_t units =
            at + 1 < part.size() && is_high_surrogate(part[at]) ? std::size_t{2} : std::size_t{1};
        const std::u16string_view character = part.substr(at, units);
        if (is_control(character[0]))
            return std::string(name) + " holds the control character " + shown(character) +
                   ", which no shortcut's command holds";
        if (code_page.encode(character).used_default_char)
            return "code page " + std::to_string(code_page.number()) + " cannot hold " +
                   shown(character) + " of " + std::string(name);
        at += units;
    }
    return std::nullopt;
}

}  // namespace

Result<std::string, ShortcutRefusal> shortcut_bytes(std::u16string_view target,
                                                    std::span<const std::u16string> parameters,
                                                    const text::CodePage& code_page) {
    if (target.empty()) return ShortcutRefusal{"the target is empty"};
    // Only the target is held to this; a parameter may hold quotes and is added as it is.
    if (target.find(u'"') != std::u16string_view::npos)
        return ShortcutRefusal{
            "the target holds a double quote, where the shell would end its quoted path"};
    if (const auto fault = fault_of(target, "the target", code_page))
        return ShortcutRefusal{*fault};
    std::u16string command = u"\"" + std::u16string(target) + u"\"";
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const std::string name = "parameter " + std::to_string(index + 1);
        if (const auto fault = fault_of(parameters[index], name, code_page))
            return ShortcutRefusal{*fault};
        command += u' ';
        command += parameters[index];
    }
    // The count covers the quotes and spaces but not itself, the "#" or the zero. For the target
    // a.exe and the parameter -x the command is "a.exe" -x, 7 + 3 = 10 units, and the text starts
    // with 10#.
    const std::string count = std::to_string(command.size());
    // The whole text converted at once, its zero included, as the launcher converts its own.
    std::u16string whole(count.begin(), count.end());
    whole += u'#';
    whole += command;
    whole += u'\0';
    text::Encoded encoded = code_page.encode(whole);
    if (encoded.used_default_char)
        return ShortcutRefusal{"code page " + std::to_string(code_page.number()) +
                               " cannot hold the shortcut's text"};
    // The limit is for the whole shortcut, its count and terminating zero included.
    if (encoded.bytes.size() > desktop::max_shortcut_bytes)
        return ShortcutRefusal{"the shortcut would take " + std::to_string(encoded.bytes.size()) +
                               " bytes, and the desktop reads only its first " +
                               std::to_string(desktop::max_shortcut_bytes)};
    // A member of a local is not moved on return by itself, so without std::move the bytes would
    // be copied.
    return std::move(encoded.bytes);
}

}  // namespace platform::authoring
