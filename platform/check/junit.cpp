/*
 * Builds the pieces of a JUnit XML report as strings and decides which findings fail a run. The
 * caller joins a heading, one case a panel and the end, in that order; nothing is kept between
 * calls. Text taken from a report passes through xml_escaped, which keeps the document well formed
 * whatever bytes the text holds.
 */
#include "platform/check/junit.h"

#include <algorithm>
#include <cstdint>

namespace platform::check {
namespace {

// U+FFFD in UTF-8, the encoding the heading declares.
constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The code point of the UTF-8 sequence at the front of text and its length, or a length of 0
// when the bytes there are no well-formed sequence (overlong forms and surrogates included).
std::pair<char32_t, std::size_t> decoded(std::string_view text) {
    // The text must not be empty; xml_escaped calls this only while some is left.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // C0 and C1 could only begin overlong forms, and leads above F4 only code points past
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // E0 81 81 would give 0x41, below the 0x800 that three bytes must reach, so it is refused as
    // overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
    return {code, length};
}

// XML 1.0 forbids the other code points even as character references, so they have to be replaced,
// not escaped.
bool xml_character(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string finding_line(const Finding& finding) {
    return std::string(level_name(finding.level)) + " " + finding.code + ": " +
           (finding.path ? *finding.path + ": " : "") + finding.message;
}

}  // namespace

// With fail_on at warning, errors and warnings fail and info does not.
bool fails(Level level, Level fail_on) {
    // The levels are declared from the gravest down.
    return static_cast<int>(level) <= static_cast<int>(fail_on);
}

std::string xml_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto [code, length] = decoded(text);
        if (length == 0 || !xml_character(code)) {
            out += replacement;
            // After malformed bytes only one is skipped, so a good sequence right behind it is
            // still found. A well-formed but forbidden character is skipped whole and gives one
            // replacement.
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // Parsers turn a raw tab or line break in an attribute into a space, so these go out
            // as references.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out;
}

bool failing(const PanelReport& report, Level fail_on) {
    return std::ranges::any_of(report.findings,
                               [fail_on](const Finding& f) { return fails(f.level, fail_on); });
}

std::string junit_heading(std::size_t tests, std::size_t failures, std::size_t width) {
    const std::string counts = " tests=\"" + std::to_string(tests) + "\" failures=\"" +
                               std::to_string(failures) + "\" errors=\"0\"";
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites name=\"vantrel check\"" + counts + ">\n";
    out += "  <testsuite name=\"vantrel check\"" + counts + " skipped=\"0\"";
    // White space before the end of a tag is no part of any value.
    const std::size_t closing = 2;
    // For 12 tests the width is that of 12 failures. With 0 failures each of the two counts is a
    // digit shorter, so 2 spaces are added.
    if (out.size() + closing < width) out.append(width - out.size() - closing, ' ');
    return out + ">\n";
}

std::string junit_case(const PanelReport& report, Level fail_on) {
    std::string out =
        "    <testcase classname=\"vantrel check\" name=\"" + xml_escaped(report.panel) + "\">\n";
    std::string all;
    for (const Finding& finding : report.findings) {
        const std::string line = finding_line(finding);
        // All findings go to system-out, but only those that fail the run become failure elements,
        // so a passing case still shows its warnings.
        all += line + "\n";
        if (!fails(finding.level, fail_on)) continue;
        out += "      <failure type=\"" + xml_escaped(finding.code) + "\" message=\"" +
               xml_escaped(line) + "\">" + xml_escaped(line) + "</failure>\n";
    }
    if (!all.empty()) out += "      <system-out>" + xml_escaped(all) + "</system-out>\n";
    return out + "    </testcase>\n";
}

std::string_view junit_end() {
    return "  </testsuite>\n</testsuites>\n";
}

}  // namespace platform::check
