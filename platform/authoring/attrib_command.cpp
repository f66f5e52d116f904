#include "platform/authoring/attribute_change.h"
#include "platform/authoring/command_output.h"
#include "platform/authoring/commands.h"

#include <cstdio>
#include <vector>

namespace platform::authoring {
namespace {

constexpr std::string_view command = "attrib";

constexpr std::string_view usage =
    "usage: vantrel attrib [+r|-r|+h|-h|+s|-s|+a|-a]... [--] FILE...\n\n"
    "Shows or sets the attribute word that the panel keeps for a file or folder of an image on\n"
    "the host, as the panel's own attrib would. Without a change, one line a FILE: the letters\n"
    "R (read-only), H (hidden), S (system), A (archive) and D (folder) in their places, '-'\n"
    "where clear, then the word in hexadecimal, as the panel reads it. A file that stores no\n"
    "word reads as the panel makes one up: a folder 0x10, a file 0x20, with 0x01 when its owner\n"
    "may not write it.\n"
    "With changes, each FILE's word is stored as the panel stores it: in the extended attribute\n"
    "user.ce.attributes (4 bytes, little-endian), and for a file with its owner's write\n"
    "permission matching the read-only bit. Every FILE is looked at before any is changed.\n"
    "A FILE is taken as it is named, like chmod's: a symbolic link is not followed, and is\n"
    "refused. After --, every argument is a FILE.\n\n"
    "  +r, -r  set or clear read-only      +h, -h  hidden\n"
    "  +s, -s  system                      +a, -a  archive\n"
    "  --help  show this help\n\n"
    "Exit status: 0 when done, 2 for bad arguments or a FILE that cannot be taken (nothing is\n"
    "changed), 1 when a word cannot be stored.\n";

struct AttribOptions {
    AttributeChange change;
    std::vector<std::string> files;
    bool help = false;
};

Result<AttribOptions> parse(std::span<const std::string_view> args) {
    AttribOptions options;
    bool files_only = false;
    for (const std::string_view arg : args) {
        if (files_only || (!arg.starts_with('+') && !arg.starts_with('-'))) {
            options.files.emplace_back(arg);
        } else if (arg == "--") {
            files_only = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (!add_letter(arg, options.change)) {
            return "unknown change or option " + std::string(arg) +
                   " (a change is +r, -r, +h, -h, +s, -s, +a or -a)";
        }
    }
    if (const DWORD both = options.change.set & options.change.cleared; both != 0) {
        std::string given;
        for (const char letter : attribute_letters(both).substr(0, 4)) {
            if (letter == '-') continue;
            const char small = static_cast<char>(letter - 'A' + 'a');
            given += (given.empty() ? "" : ", ") + std::string{'+', small} + " and " +
                     std::string{'-', small};
        }
        return "an attribute both set and cleared: " + given;
    }
    if (options.files.empty() && !options.help) return std::string("no file");
    return options;
}

int show(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& file : files) {
        const Result<HostWord> read = read_host_word(file);
        if (!read) {
            status = fail(command, read.error(), exit_usage);
            continue;
        }
        char word[16];
        std::snprintf(word, sizeof word, "0x%08X", static_cast<unsigned>(read->word));
        std::cout << attribute_letters(read->word) << " " << word << "  " << file;
        if (!read->made_up_because.empty())
            std::cout << "  (made up: " << read->made_up_because << ")";
        std::cout << "\n";
    }
    return finish(command, status);
}

}  // namespace

int run_attrib_command(std::span<const std::string_view> args) {
    const Result<AttribOptions> parsed = parse(args);
    if (!parsed) return fail_usage(command, parsed.error());
    const AttribOptions& options = *parsed;
    if (options.help) {
        std::cout << usage;
        return finish(command, 0);
    }
    if (options.change.empty()) return show(options.files);

    // A name mistyped changes nothing at all.
    int status = 0;
    for (const std::string& file : options.files) {
        if (const Result<HostWord> read = read_host_word(file); !read)
            status = fail(command, read.error() + "; nothing is changed", exit_usage);
    }
    if (status != 0) return status;
    for (const std::string& file : options.files) {
        if (const Result<void> changed = change_host_word(file, options.change); !changed)
            status = fail(command, changed.error(), exit_output);
    }
    return status;
}

}  // namespace platform::authoring
