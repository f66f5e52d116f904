/*
 * Parses the arguments of the shortcut command, has shortcut_bytes build the shortcut in memory
 * and then sends the bytes to a file or to standard output. A failed stage ends the run, so a
 * refused target or parameter is found before an output is opened. Text arrives as UTF-8, is held
 * as UTF-16 in ShortcutOptions and leaves in the chosen code page. A file is written under a
 * temporary name beside its place and then renamed.
 */
#include "platform/authoring/command_output.h"
#include "platform/authoring/commands.h"
#include "platform/authoring/shortcut_text.h"
#include "platform/panel/profile.h"
#include "platform/storage/descriptor.h"
#include "platform/text/code_page.h"
#include "platform/text/utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::authoring {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view command = "shortcut";

// Built at run time, because the default code page shown is taken from Profile.
std::string usage() {
    return "usage: vantrel shortcut [--code-page N] [--output FILE] TARGET [PARAMETERS...]\n\n"
           "Writes the shell's text shortcut to the program TARGET (a panel path such as\n"
           "'\\Flash Disk\\Run\\Run1\\Panel.exe', or a bare name the shell looks for in\n"
           "\\Windows) as the launcher writes its own: the count of the command's characters,\n"
           "'#', the target in double quotes, the parameters after a space each, and a\n"
           "terminating zero byte, in the panel's code page. The first argument that is not an\n"
           "option is the target; every argument after it is a parameter, as it is.\n\n"
           "  --code-page N  the panel's code page (default " +
           std::to_string(Profile().code_page) +
           ", as a profile's; 949 for Korean)\n"
           "  --output FILE  write the shortcut to FILE, replaced whole, instead of standard\n"
           "                 output\n"
           "  --help         show this help\n\n"
           "A target or parameter that the code page cannot hold, or that holds a control\n"
           "character (a line end, say), and a target holding a double quote, are refused and\n"
           "nothing is written.\n"
           "Exit status: 0 when the shortcut is written, 2 for bad arguments (nothing is\n"
           "written), 1 when the output cannot be written.\n";
}

struct ShortcutOptions {
    unsigned code_page = Profile().code_page;
    std::optional<std::string> output;
    // Also the parser's state: while it is unset, arguments starting with "--" are options, and
    // once it is set all that follow are parameters.
    std::optional<std::u16string> target;
    std::vector<std::u16string> parameters;
    bool help = false;
};

// An argument as the panel's text, or nullopt when it is no UTF-8.
std::optional<std::u16string> panel_text(std::string_view arg) {
    std::u16string text = text::from_utf8(arg);
    // A round trip finds malformed input: what does not come back byte for byte is refused.
    if (text::to_utf8(text) != arg) return std::nullopt;
    return text;
}

// Stops at the first bad argument, so "--help" followed by an unknown option is still an error.
// Values are checked here, which lets the caller build the code page without a further test.
Result<ShortcutOptions> parse(std::span<const std::string_view> args) {
    ShortcutOptions options;
    bool code_page_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only "--" marks an option, so "-x" in first place is the target. After the target, even
        // "--help" is passed on as a parameter.
        const bool option = !options.target && arg.starts_with("--");
        if (!option) {
            const std::optional<std::u16string> text = panel_text(arg);
            // Parameters are counted from 1 in messages, hence the size before this one is added,
            // plus 1.
            const std::string name =
                options.target ? "parameter " + std::to_string(options.parameters.size() + 1)
                               : std::string("the target");
            if (!text) return name + " is not UTF-8";
            if (options.target) {
                options.parameters.push_back(*text);
            } else {
                options.target = *text;
            }
            continue;
        }
        if (arg == "--") {
            if (i + 1 == args.size()) return std::string("no target after --");
            // The argument after "--" is the target whatever it starts with. With the target set,
            // the rest can only be parameters.
            const std::optional<std::u16string> text = panel_text(args[++i]);
            if (!text) return std::string("the target is not UTF-8");
            options.target = *text;
            continue;
        }
        // Split at the first "=", so "--output=a=b" names the file "a=b". Without one, the name is
        // the whole argument.
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) value = arg.substr(equals + 1);
        const bool takes_value = name == "--code-page" || name == "--output";
        if (takes_value && !value) {
            if (i + 1 == args.size()) return std::string(name) + " needs a value";
            // The next argument is used up as the value even if it looks like an option.
            value = args[++i];
        }
        if (!takes_value && value) return std::string(name) + " takes no value";
        if (name == "--code-page") {
            if (code_page_given) return std::string("--code-page is given more than once");
            code_page_given = true;
            unsigned number = 0;
            const auto [end, error] =
                std::from_chars(value->data(), value->data() + value->size(), number);
            // from_chars stops at the first character that is no digit, so "949x" is caught by end
            // falling short. An empty value, a minus sign or a number too large for unsigned is
            // reported through error.
            if (error != std::errc() || end != value->data() + value->size() ||
                !text::CodePage::supports(number))
                return "--code-page needs a code page the panel knows, such as 1252 or 949, not " +
                       std::string(*value);
            options.code_page = number;
        } else if (name == "--output") {
            if (options.output) return std::string("--output is given more than once");
            if (value->empty()) return std::string("--output needs a file name");
            options.output = std::string(*value);
        } else if (name == "--help") {
            options.help = true;
        } else {
            return "unknown option " + std::string(name);
        }
    }
    // Help needs no target; every other run does.
    if (!options.target && !options.help) return std::string("no target");
    return options;
}

std::string cannot_write(const fs::path& file, int error) {
    return "cannot write " + file.string() + ": " + std::strerror(error);
}

// write may take only part of the bytes, so the loop goes on from what was written. On false,
// errno still holds the cause for the caller.
bool write_all(int fd, const std::string& bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t now = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal came before a byte was written, so the same write is tried again.
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) return false;
        written += static_cast<std::size_t>(now);
    }
    return true;
}

// The file replaced whole: written beside it and renamed over it, so that a write that fails
// leaves the old one as it was.
Result<void> write_output(const fs::path& file, const std::string& bytes) {
    struct stat status {};
    // A folder is refused up front, before a temporary file is made.
    if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return cannot_write(file, EISDIR);
    // The temporary file must lie in the same folder, since rename does not work across file
    // systems.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // mkostemp puts the real name into this string in place of the X's, so rename and unlink below
    // find the file through it. For "out/a.lnk" the pattern is "out/.a.lnk.XXXXXX".
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    storage::Descriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd.valid()) return cannot_write(file, errno);
    // The mask can only be read by setting it, so it is put back at once. mkostemp makes the file
    // private to its owner; the fchmod below gives it the usual mode, 0644 with a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int error = 0;
    if (::fchmod(fd.get(), 0666 & ~mask) != 0 || !write_all(fd.get(), bytes)) error = errno;
    // The file is closed even after an earlier error, and that earlier error is the one kept. A
    // failing close counts too, as a write may only be reported then, and it must come before the
    // rename.
    if (const int closed = fd.close(); error == 0) error = closed;
    if (error == 0 && ::rename(pattern.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        // The error was saved before unlink, which may change errno.
        return cannot_write(file, error);
    }
    return {};
}

}  // namespace

int run_shortcut_command(std::span<const std::string_view> args) {
    const Result<ShortcutOptions> parsed = parse(args);
    if (!parsed) return fail_usage(command, parsed.error());
    const ShortcutOptions& options = *parsed;
    if (options.help) {
        std::cout << usage();
        return finish(command, 0);
    }
    const text::CodePage code_page(options.code_page);
    Result<std::string, ShortcutRefusal> bytes =
        shortcut_bytes(*options.target, options.parameters, code_page);
    // A refusal lies in the arguments, so it ends with the usage status and an existing output
    // file is left untouched.
    if (!bytes) return fail(command, bytes.error().reason + "; nothing is written", exit_usage);
    if (options.output) {
        if (const Result<void> written = write_output(*options.output, *bytes); !written)
            return fail(command, written.error(), exit_output);
        return finish(command, 0);
    }
    // Written by length, since the terminating zero is part of the shortcut.
    std::cout.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return finish(command, 0);
}

}  // namespace platform::authoring
