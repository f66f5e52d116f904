/*
 * Reads the arguments of the init command, has lay_out_image make the image and turns the outcome
 * into text and an exit status. The whole argument list is judged before the disk is touched, so a
 * bad argument lays nothing out. The first failure ends the run with its own message.
 */
#include "platform/authoring/command_output.h"
#include "platform/authoring/commands.h"
#include "platform/authoring/image_layout.h"

#include <optional>
#include <string>

namespace platform::authoring {
namespace {

constexpr std::string_view command = "init";

constexpr std::string_view usage =
    "usage: vantrel init [--korean] DIR\n\n"
    "Lays out a new panel image in DIR, which is made where it is missing and must otherwise be\n"
    "an empty folder: panel.toml with every default, empty_folders.txt, and below fs/ the shell\n"
    "Windows/explorer.exe, an empty desktop Windows/Desktop, the program\n"
    "Flash Disk/Run/Run1/Panel.exe and its shortcut Flash Disk/SHORTCUT/Panel.lnk. The image\n"
    "boots (vantrel --panel DIR) and checks clean (vantrel check DIR); put the panel's own\n"
    "programs and shortcuts in place of the placeholders.\n\n"
    "  --korean  a Korean panel: code page 949, the desktop Windows/바탕 화면, the shortcut\n"
    "            Flash Disk/SHORTCUT/패널.lnk\n"
    "  --help    show this help\n\n"
    "Exit status: 0 when the image is laid out, 2 for bad arguments or a DIR that exists and is\n"
    "not an empty folder, 1 when a file of the image cannot be written (what was made is\n"
    "removed again).\n";

}  // namespace

int run_init_command(std::span<const std::string_view> args) {
    bool korean = false;
    // Set by "--", after which each argument is taken as a folder, so that a folder named
    // "--korean" can be given.
    bool folders_only = false;
    // Unset means no folder was given, which gets another message than a folder given as an empty
    // string.
    std::optional<std::string> folder;
    for (const std::string_view arg : args) {
        if (!folders_only && arg == "--") {
            folders_only = true;
        } else if (!folders_only && arg == "--help") {
            std::cout << usage;
            return finish(command, 0);
        } else if (!folders_only && arg == "--korean") {
            korean = true;
        } else if (!folders_only && arg.starts_with("-") && arg.size() > 1) {
            // A lone "-" does not come here, as its size is 1; it is taken as a folder's name.
            return fail_usage(command, "unknown option " + std::string(arg));
        } else if (folder) {
            return fail_usage(command, "one folder only: " + *folder + " and " + std::string(arg));
        } else {
            folder = std::string(arg);
        }
    }
    if (!folder) return fail_usage(command, "no folder to lay the image out in");
    if (folder->empty()) return fail_usage(command, "the folder's name is empty");

    const Result<void, LayoutFailure> laid =
        lay_out_image(*folder, korean ? ImageLanguage::korean : ImageLanguage::english);
    // A folder that is already taken counts as a bad argument, while a write the host refused
    // counts as failed output.
    if (!laid)
        return fail(command, laid.error().reason,
                    laid.error().folder_taken ? exit_usage : exit_output);
    std::cout << "laid out the " << (korean ? "Korean " : "") << "panel image " << *folder
              << "\n  boot it:  vantrel --panel " << *folder << "\n  check it: vantrel check "
              << *folder << "\n";
    return finish(command, 0);
}

}  // namespace platform::authoring
