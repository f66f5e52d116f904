#include "windows/device_profile.h"

#include "platform/text/utf.h"

#include <windows.h>

#include <charconv>
#include <string_view>

namespace vantrel::windows {
namespace {

DeviceProfile loaded;

std::string path_text(const wchar_t* path) {
    return platform::text::to_utf8(reinterpret_cast<const char16_t*>(path));
}

bool read_whole(const wchar_t* path, std::string& bytes, std::string& error) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // No file is no profile: the defaults hold.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
        error = "cannot read the device description " + path_text(path) + " (error " +
                std::to_string(code) + ")";
        return false;
    }
    // The description is a few lines; a file far beyond that is not one.
    constexpr DWORD limit = 1 << 20;
    bytes.resize(limit + 1);
    DWORD got = 0;
    const BOOL read = ReadFile(file, bytes.data(), limit + 1, &got, nullptr);
    CloseHandle(file);
    if (!read || got > limit) {
        error = "cannot read the device description " + path_text(path) +
                (read ? ": larger than 1 MiB" : "");
        return false;
    }
    bytes.resize(got);
    return true;
}

bool parse_number(std::string_view value, std::uint32_t& number) {
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
    return failure == std::errc() && end == value.data() + value.size() && !value.empty();
}

bool parse_flag(std::string_view value, bool& flag) {
    if (value != "0" && value != "1") return false;
    flag = value == "1";
    return true;
}

// False when the value is not one the key takes; a key the part does not know is left alone,
// so that the runner may describe more of the panel than it answers from.
bool apply(DeviceProfile& profile, std::string_view key, std::string_view value) {
    std::uint32_t number = 0;
    if (key == "code_page") {
        if (!parse_number(value, number)) return false;
        profile.code_page = number;
        return true;
    }
    if (key == "icf.start_mode") {
        if (!parse_number(value, number)) return false;
        profile.icf.start_mode = number;
        return true;
    }
    if (key == "icf.identity") {
        profile.icf.identity = platform::text::from_utf8(value);
        return true;
    }
    struct Flag {
        std::string_view key;
        bool& value;
    };
    const Flag flags[] = {
        {"icf.present", profile.icf.present},
        {"icf.refuse_start_mode", profile.icf.refuse_start_mode},
        {"icf.refuse_identity", profile.icf.refuse_identity},
        {"htm.present", profile.htm.present},
        {"htm.refuse_setup", profile.htm.refuse_setup},
        {"htm.refuse_map", profile.htm.refuse_map},
        {"htm.leave_word_unmapped", profile.htm.leave_word_unmapped},
        {"shell.run_host_programs", profile.run_host_programs},
    };
    for (const Flag& flag : flags) {
        if (key == flag.key) return parse_flag(value, flag.value);
    }
    return true;
}

}  // namespace

bool load_device_profile(DeviceProfile& profile, std::string& error) {
    profile.icf.identity = platform::text::from_utf8(VANTREL_PANEL_IDENTITY);
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetEnvironmentVariableW(L"VANTREL_DEVICE", path, MAX_PATH * 4);
    if (length == 0) return true;
    if (length >= MAX_PATH * 4) {
        error = "the device description's path in VANTREL_DEVICE is too long";
        return false;
    }
    std::string bytes;
    if (!read_whole(path, bytes, error)) return false;

    std::string_view rest(bytes);
    for (int line_number = 1; !rest.empty(); ++line_number) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        const std::size_t equals = line.find('=');
        const std::string where =
            "the device description " + path_text(path) + ", line " + std::to_string(line_number);
        if (equals == std::string_view::npos || equals == 0) {
            error = where + ": not key=value: " + std::string(line);
            return false;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (!apply(profile, key, value)) {
            error =
                where + ": " + std::string(key) + " does not take \"" + std::string(value) + "\"";
            return false;
        }
    }
    return true;
}

const DeviceProfile& device_profile() {
    return loaded;
}

DeviceProfile& mutable_device_profile() {
    return loaded;
}

}  // namespace vantrel::windows
