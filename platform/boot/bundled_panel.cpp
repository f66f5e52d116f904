/*
 * Finds the bundled panels and gives each user a private copy to boot from. prepare_bundled_panel
 * checks the name, copies the panel into a partial folder, adds the folders its list names and
 * renames the result into place, so a finished copy appears whole. The list's entries are checked
 * as text when read, and links are checked on disk when the folders are made. Failures come back
 * as messages that name the path concerned.
 */
#include "platform/boot/bundled_panel.h"

#include "platform/install/install_layout.h"
#include "platform/text/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::boot {
namespace {

namespace fs = std::filesystem;

Result<fs::path> failure(std::string error) {
    return error;
}

// Carriage return counts as blank, so lists with CRLF line ends work. Blanks inside are kept: in "
// a b \r" the first other character is at 1 and the last at 3, which gives the 3 characters "a b".
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// An empty string means success. After a failure the folders already made stay, and the caller
// removes them with the partial copy.
std::string create_listed_folders(const fs::path& panel_folder) {
    const Result<std::vector<fs::path>> listed = listed_empty_folders(panel_folder);
    if (!listed) return listed.error();
    for (const fs::path& folder : *listed) {
        if (const Result<void> made = create_folders_within(panel_folder, folder); !made)
            return made.error();
    }
    return {};
}

}  // namespace

Result<std::vector<fs::path>> listed_empty_folders(const fs::path& panel_folder) {
    const fs::path list = panel_folder / "empty_folders.txt";
    std::vector<fs::path> listed;
    std::error_code error;
    // The link itself is looked at, so a dangling link is not mistaken for a missing list.
    const fs::file_status status = fs::symlink_status(list, error);
    if (!fs::exists(status)) return listed;
    // The list is part of the panel like its profile: a bounded regular file, never one a link
    // leads to outside the panel's folder.
    if (fs::is_symlink(status) && !lies_within(list, panel_folder)) {
        return list.string() + ": a link to outside the panel's folder";
    }
    const Result<std::string> read = text::read_text_file(list, empty_folders_size_limit);
    if (!read) return list.string() + ": " + read.error();
    std::istringstream in(*read);
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view entry = trimmed(line);
        // "#" starts a comment only as the first character of an entry; "a#b" is a folder's name.
        if (entry.empty() || entry.starts_with('#')) continue;
        const fs::path folder(entry);
        // Whole names are compared, so "a..b" is allowed while "a/../b" is not. One bad entry
        // refuses the whole list.
        if (folder.is_absolute() || std::count(folder.begin(), folder.end(), fs::path("..")) > 0) {
            return list.string() + ": the folder " + std::string(entry) +
                   " is outside the panel's folder";
        }
        listed.push_back(folder);
    }
    return listed;
}

bool lies_within(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    // weakly_canonical resolves the links in the part that exists, so the path itself need not
    // exist yet. A path that cannot be resolved counts as outside.
    const fs::path resolved_path = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path resolved_folder = fs::weakly_canonical(folder, error);
    if (error) return false;
    // Below /p, /p/a becomes "a" and /p itself becomes ".", both inside; /p2 becomes "../p2",
    // which is outside though its text starts the same.
    const fs::path inside = resolved_path.lexically_relative(resolved_folder);
    return !inside.empty() && *inside.begin() != "..";
}

// folder must be relative and free of "..", which listed_empty_folders ensures for its entries; an
// absolute one would replace top in the join below.
Result<void> create_folders_within(const fs::path& top, const fs::path& folder) {
    fs::path path = top;
    for (const fs::path& name : folder) {
        path /= name;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (fs::is_symlink(status)) {
            return "cannot create " + (top / folder).string() + ": " + path.string() +
                   " is a link, which is not followed";
        }
        if (fs::is_directory(status)) continue;
        // One level is made at a time, so that each name has been checked for a link before
        // anything is made below it.
        if (!fs::create_directory(path, error) || error) {
            return "cannot create " + (top / folder).string() + ": " +
                   (error ? error.message() : path.string() + " is not a folder");
        }
    }
    return {};
}

fs::path user_state_folder() {
    // A relative XDG_STATE_HOME is to be ignored.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
        return fs::path(state) / "vantrel";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local/state/vantrel";
    }
    // Empty means there is no place for state, which prepare_bundled_panel reports as an error.
    return {};
}

fs::path bundled_panels_folder() {
    // An installed program has its own copy; the build's programs have a link to the sources'.
    // With neither, the installation's folder, which an error then names.
    const std::vector<fs::path> folders = install::panels_folders();
    for (const fs::path& folder : folders) {
        std::error_code error;
        // is_directory follows links, so a link to a folder of panels is found too.
        if (fs::is_directory(folder, error)) return folder;
    }
    return folders.empty() ? fs::path() : folders.front();
}

bool is_bundled_panel(const fs::path& bundle_folder, std::string_view name) {
    // The name must be a single path component, as it is joined both to the bundle's folder and to
    // the state folder and must not lead out of either.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
        return false;
    }
    std::error_code error;
    return fs::is_regular_file(bundle_folder / name / "panel.toml", error);
}

Result<fs::path> prepare_bundled_panel(std::string_view name, const fs::path& bundle_folder,
                                       const fs::path& state_folder) {
    // Tested first, since joining an empty folder would put the copy below the current directory.
    if (state_folder.empty()) {
        return failure("no folder for the panel's state: set XDG_STATE_HOME or HOME");
    }
    if (!is_bundled_panel(bundle_folder, name)) {
        return failure("the bundled panel is missing: " +
                       (bundle_folder / name / "panel.toml").string());
    }
    const fs::path source = bundle_folder / name;
    const fs::path panels = state_folder / "panels";
    const fs::path target = panels / name;
    std::error_code error;
    // An earlier copy is used as it stands, with what the panel wrote to it; nothing is copied
    // over it from the bundle.
    if (fs::is_directory(target, error)) return target / "panel.toml";

    fs::create_directories(panels, error);
    if (error) return failure("cannot create " + panels.string() + ": " + error.message());
    // Built beside the target and renamed at the end, so an interrupted copy is never taken
    // for a complete one.
    const fs::path partial =
        panels / ("." + std::string(name) + ".partial-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process number may have left, so that old files
    // do not mix with the new copy.
    fs::remove_all(partial, error);
    fs::copy(source, partial, fs::copy_options::recursive, error);
    std::string problem;
    if (error) {
        problem =
            "cannot copy " + source.string() + " to " + partial.string() + ": " + error.message();
    } else {
        // The listed folders are made before the rename, because a target that exists is not
        // completed later.
        problem = create_listed_folders(partial);
    }
    if (problem.empty()) {
        // Both names lie in the same folder, so the copy appears under its final name in one step.
        fs::rename(partial, target, error);
        // Another run may have finished its copy first; that one is as good as ours.
        std::error_code ignored;
        if (error && !fs::is_directory(target, ignored)) {
            problem = "cannot rename " + partial.string() + " to " + target.string() + ": " +
                      error.message();
        }
    }
    // After a successful rename there is nothing left under this name. Otherwise it removes the
    // failed copy, or the spare one when another run was first.
    fs::remove_all(partial, error);
    if (!problem.empty()) return failure(std::move(problem));
    return target / "panel.toml";
}

}  // namespace platform::boot
