#include "platform/panel/profile_loader.h"

#include "platform/text/code_page.h"
#include "platform/text/text_file.h"
#include "platform/text/utf.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

namespace platform {
namespace {

bool read_flag(const toml::node& node, bool& out) {
    const auto* value = node.as_boolean();
    if (value == nullptr) return false;
    out = value->get();
    return true;
}

bool read_uint32(const toml::node& node, std::uint32_t& out) {
    const auto* value = node.as_integer();
    if (value == nullptr || value->get() < 0 ||
        value->get() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    out = static_cast<std::uint32_t>(value->get());
    return true;
}

bool read_text(const toml::node& node, std::string& out) {
    const auto* value = node.as_string();
    if (value == nullptr) return false;
    out = value->get();
    return true;
}

// A host path: a control character has no place in one, and a NUL would cut it short.
bool read_path(const toml::node& node, std::filesystem::path& out) {
    std::string text;
    if (!read_text(node, text) || text.empty()) return false;
    const std::u16string units = text::from_utf8(text);
    if (std::ranges::any_of(
            units, [](char16_t unit) { return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f); })) {
        return false;
    }
    out = text;
    return true;
}

bool read_code_page(const toml::node& node, Profile& profile) {
    std::uint32_t code_page = 0;
    if (!read_uint32(node, code_page) || !text::CodePage::supports(code_page)) return false;
    profile.code_page = code_page;
    return true;
}

// The screen must fit the window system's coordinates and a framebuffer of sane size.
bool read_screen_side(const toml::node& node, int& out) {
    std::uint32_t side = 0;
    if (!read_uint32(node, side) || side < 1 || side > 4096) return false;
    out = static_cast<int>(side);
    return true;
}

bool read_bits_per_pixel(const toml::node& node, Profile& profile) {
    std::uint32_t bits = 0;
    if (!read_uint32(node, bits) || (bits != 16 && bits != 32)) return false;
    profile.display.bits_per_pixel = static_cast<int>(bits);
    return true;
}

// One profile key. Sections are whatever comes before the dot, so a new key or section is one
// entry here.
struct Setting {
    std::string_view key;
    std::string_view default_text;
    std::string_view about;
    std::string_view requirement;  // completes "<key> must be ..."
    bool (*read)(const toml::node& node, Profile& profile);
};

constexpr std::string_view flag = "true or false";
constexpr std::string_view path_requirement = "a non-empty folder path without control characters";

constexpr Setting settings[] = {
    {"root", "\"fs\"", "host folder of the panel's \"\\\", relative to the profile",
     path_requirement,
     [](const toml::node& node, Profile& profile) { return read_path(node, profile.root); }},
    {"code_page", "1252", "the panel's ANSI code page (949 for Korean)",
     "a supported code page such as 1252 or 949", read_code_page},
    {"icf.present", "true", "the configuration driver ICF1: exists", flag,
     [](const toml::node& node, Profile& profile) { return read_flag(node, profile.icf.present); }},
    {"icf.start_mode", "0", "start mode the configuration driver reports",
     "an integer from 0 to 4294967295",
     [](const toml::node& node, Profile& profile) {
         return read_uint32(node, profile.icf.start_mode);
     }},
    {"icf.identity", "this build's", "identity text the driver reports (first 36 characters)",
     "a text",
     [](const toml::node& node, Profile& profile) {
         return read_text(node, profile.icf.identity);
     }},
    {"icf.refuse_start_mode", "false", "the driver fails the start mode request", flag,
     [](const toml::node& node, Profile& profile) {
         return read_flag(node, profile.icf.refuse_start_mode);
     }},
    {"icf.refuse_identity", "false", "the driver fails the identity request", flag,
     [](const toml::node& node, Profile& profile) {
         return read_flag(node, profile.icf.refuse_identity);
     }},
    {"htm.present", "true", "the reset driver HTM1: exists", flag,
     [](const toml::node& node, Profile& profile) { return read_flag(node, profile.htm.present); }},
    {"htm.refuse_setup", "false", "the reset driver fails its setup request", flag,
     [](const toml::node& node, Profile& profile) {
         return read_flag(node, profile.htm.refuse_setup);
     }},
    {"htm.refuse_map", "false", "the reset driver fails to map its reset word", flag,
     [](const toml::node& node, Profile& profile) {
         return read_flag(node, profile.htm.refuse_map);
     }},
    {"htm.leave_word_unmapped", "false",
     "the reset driver answers the map request but maps nothing", flag,
     [](const toml::node& node, Profile& profile) {
         return read_flag(node, profile.htm.leave_word_unmapped);
     }},
    {"shell.run_host_programs", "false", "programs the panel starts run on the host", flag,
     [](const toml::node& node, Profile& profile) {
         return read_flag(node, profile.shell.run_host_programs);
     }},
    {"display.width", "800", "the screen's width in pixels", "an integer from 1 to 4096",
     [](const toml::node& node, Profile& profile) {
         return read_screen_side(node, profile.display.width);
     }},
    {"display.height", "480", "the screen's height in pixels", "an integer from 1 to 4096",
     [](const toml::node& node, Profile& profile) {
         return read_screen_side(node, profile.display.height);
     }},
    {"display.bits_per_pixel", "16", "16 (RGB 565) or 32 bits a pixel", "16 or 32",
     read_bits_per_pixel},
};

const Setting* find_setting(std::string_view key) {
    const auto found = std::ranges::find(settings, key, &Setting::key);
    return found == std::end(settings) ? nullptr : found;
}

bool is_section(std::string_view name) {
    return std::ranges::any_of(settings, [name](const Setting& setting) {
        return setting.key.size() > name.size() && setting.key.starts_with(name) &&
               setting.key[name.size()] == '.';
    });
}

struct Problem {
    std::uint32_t line;
    std::string text;
};

class Reader {
public:
    explicit Reader(Profile& profile) : m_profile(profile) {}

    void read_table(const toml::table& table, const std::string& prefix) {
        for (const auto& [key, node] : table) {
            // A quoted key holding a dot would otherwise pass for a dotted one.
            const bool plain = key.str().find('.') == std::string_view::npos;
            const std::string name =
                prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
            const std::uint32_t line = key.source().begin.line;
            if (const Setting* setting = plain ? find_setting(name) : nullptr) {
                if (!setting->read(node, m_profile)) {
                    add(node.source().begin.line,
                        name + " must be " + std::string(setting->requirement));
                }
            } else if (plain && is_section(name)) {
                if (const toml::table* section = node.as_table()) {
                    read_table(*section, name);
                } else {
                    add(line, name + " must be a section [" + name + "]");
                }
            } else {
                add(line,
                    (node.is_table() ? "unknown section [" + name + "]" : "unknown key " + name));
            }
        }
    }

    std::vector<Problem> take_problems() { return std::move(m_problems); }

private:
    void add(std::uint32_t line, std::string text) {
        m_problems.push_back({line, std::move(text)});
    }

    Profile& m_profile;
    std::vector<Problem> m_problems;
};

std::string describe(std::string_view source_name, std::vector<Problem> problems) {
    std::ranges::stable_sort(problems, {}, &Problem::line);
    std::string text;
    for (const auto& problem : problems) {
        if (!text.empty()) text += '\n';
        text += std::string(source_name) + ": " + problem.text + " (line " +
                std::to_string(problem.line) + ")";
    }
    return text;
}

Result<Profile> failure(std::string error) {
    return error;
}

// The TOML library nests a table for every part of a dotted key or table name and walks them
// recursively, so a key of tens of thousands of parts overflows the stack: keys are kept to the
// depth it bounds arrays and inline tables to. A key, with the table names and inline tables it
// lies in, stands on one line, so the dots outside strings and comments of any one line bound
// its parts. The line of the first one too deep, or 0.
constexpr std::size_t max_key_parts = 256;

std::size_t line_of_too_deep_key(std::string_view text) {
    std::size_t line = 1;
    std::size_t dots = 0;
    std::string_view quote;  // the open string's delimiter, if any
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char unit = text[at];
        if (unit == '\n') {
            ++line;
            dots = 0;
            continue;
        }
        if (!quote.empty()) {
            if (quote.front() == '"' && unit == '\\') {
                ++at;  // the escaped character, which may be a quote
            } else if (text.substr(at).starts_with(quote)) {
                at += quote.size() - 1;
                quote = {};
            }
            continue;
        }
        if (unit == '#') {
            while (at + 1 < text.size() && text[at + 1] != '\n') ++at;
        } else if (unit == '"' || unit == '\'') {
            const std::string_view tripled = text.substr(at, 3);
            quote = tripled == "\"\"\"" || tripled == "\'\'\'" ? tripled : text.substr(at, 1);
            at += quote.size() - 1;
        } else if (unit == '.' && ++dots >= max_key_parts) {
            return line;
        }
    }
    return 0;
}

}  // namespace

Result<Profile> parse_profile(std::string_view toml_text,
                              const std::filesystem::path& profile_folder,
                              std::string_view source_name) {
    if (const std::size_t line = line_of_too_deep_key(toml_text); line != 0) {
        return failure(std::string(source_name) + ": a key of more than " +
                       std::to_string(max_key_parts) + " parts at line " + std::to_string(line));
    }
    toml::table table;
    try {
        table = toml::parse(toml_text);
    } catch (const toml::parse_error& error) {
        const auto& where = error.source().begin;
        return failure(std::string(source_name) + ": syntax error at line " +
                       std::to_string(where.line) + ", column " + std::to_string(where.column) +
                       ": " + std::string(error.description()));
    }

    Profile profile = default_profile();
    profile.root = "fs";
    Reader reader(profile);
    reader.read_table(table, "");
    auto problems = reader.take_problems();
    if (!problems.empty()) return failure(describe(source_name, std::move(problems)));

    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(profile_folder / profile.root, error);
    if (error) {
        return failure(std::string(source_name) + ": cannot resolve the root " +
                       profile.root.string() + ": " + error.message());
    }
    root = root.lexically_normal();
    // "fs/" names the same folder as "fs".
    if (!root.has_filename() && root != root.root_path()) root = root.parent_path();
    profile.root = std::move(root);
    return profile;
}

Result<Profile> load_profile(const std::filesystem::path& file) {
    const Result<std::string> read = text::read_text_file(file, profile_size_limit);
    if (!read) return failure("cannot read the profile " + file.string() + ": " + read.error());
    return parse_profile(*read, file.parent_path(), file.string());
}

std::string profile_keys_text() {
    std::string text;
    std::string_view section;
    for (const auto& setting : settings) {
        const auto dot = setting.key.find('.');
        const bool top_level = dot == std::string_view::npos;
        const std::string_view setting_section = top_level ? "" : setting.key.substr(0, dot);
        const std::string_view name = top_level ? setting.key : setting.key.substr(dot + 1);
        if (setting_section != section && !setting_section.empty()) {
            text += "  [" + std::string(setting_section) + "]\n";
        }
        section = setting_section;
        std::string line = (top_level ? "  " : "    ") + std::string(name) + " = " +
                           std::string(setting.default_text);
        line.resize(std::max<std::size_t>(line.size() + 1, 32), ' ');
        text += line + std::string(setting.about) + "\n";
    }
    return text;
}

}  // namespace platform
