/*
 * Flattens a profile into plain text for another program to read: a heading line that starts with
 * #, then one key=value line for each setting, in a fixed order. Numbers are written in decimal,
 * and line() appends every pair, directly or through flag(), so the separator and the line end are
 * decided in one place.
 */
#include "platform/wine/device_description.h"

#include <string_view>

namespace platform::wine {
namespace {

void line(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(value).append("\n");
}

void flag(std::string& text, std::string_view key, bool value) {
    line(text, key, value ? std::string_view("1") : std::string_view("0"));
}

// A value runs to its line's end, so a line break in the identity would start another key.
std::string one_line(const std::string& value) {
    // Without a break find_first_of gives npos and substr keeps the whole value;
    // "AB\r\nicf.present=0" becomes "AB".
    return value.substr(0, value.find_first_of("\r\n"));
}

}  // namespace

std::string device_description(const Profile& profile) {
    std::string text = "# The panel's profile, for the drivers of the Windows build.\n";
    line(text, "code_page", std::to_string(profile.code_page));
    flag(text, "icf.present", profile.icf.present);
    line(text, "icf.start_mode", std::to_string(profile.icf.start_mode));
    line(text, "icf.identity", one_line(profile.icf.identity));
    flag(text, "icf.refuse_start_mode", profile.icf.refuse_start_mode);
    flag(text, "icf.refuse_identity", profile.icf.refuse_identity);
    flag(text, "htm.present", profile.htm.present);
    flag(text, "htm.refuse_setup", profile.htm.refuse_setup);
    flag(text, "htm.refuse_map", profile.htm.refuse_map);
    flag(text, "htm.leave_word_unmapped", profile.htm.leave_word_unmapped);
    flag(text, "shell.run_host_programs", profile.shell.run_host_programs);
    return text;
}

}  // namespace platform::wine
