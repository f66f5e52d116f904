/*
 * Explains a simulated boot by comparing the launcher's trace with the storage and the profile,
 * and writes the findings into a PanelReport. own_shortcut_for learns what the launcher's own
 * shortcut looks like, survey_before_boot records its state before the boot can change it, and
 * explain_boot runs after the boot. observe folds the trace into one Observed, which the explain
 * functions then read in turn. explain_setup_boot judges the boot with -DEV and reads the mode
 * that explain_boot left in the report, so it comes last.
 */
#include "platform/check/boot_findings.h"

#include "platform/boot/launcher_boot.h"
#include "platform/boot/run_entry_rule.h"
#include "platform/check/shortcut_reading.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/panel/panel.h"
#include "platform/shell/shell.h"
#include "platform/text/case_fold.h"
#include "platform/text/code_page.h"
#include "platform/text/utf.h"

#include <fileapi.h>

#include <map>
#include <optional>

namespace platform::check {
namespace {

std::string text_of(const trace::Event& event, const char* key) {
    const auto it = event.find(key);
    return it != event.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

bool ok_of(const trace::Event& event) {
    return event.value("ok", false);
}

// A panel path as a service person reads it: from the root, with its leading backslash.
std::string shown_path(std::u16string_view path) {
    const std::string text = text::to_utf8(path);
    return text.starts_with('\\') ? text : "\\" + text;
}

std::string shown_path(const std::string& path) {
    return path.starts_with('\\') ? path : "\\" + path;
}

// Case and a missing leading backslash make no difference: "Windows\A.lnk" equals
// "\windows\a.lnk".
bool same_path(const std::string& left, const std::string& right) {
    return text::compare_no_case(text::from_utf8(shown_path(left)),
                                 text::from_utf8(shown_path(right))) == 0;
}

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Where a panel path's last backslash is.
std::string folder_of(const std::string& path) {
    // Cuts the path there: "\Flash Disk\Run\a.exe" gives "\Flash Disk\Run" with no trailing
    // backslash, and a path without a backslash gives an empty string.
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A panel path as the file of the image that "vantrel attrib" is given.
std::string image_file(const Profile& profile, std::u16string_view path) {
    // A leading backslash would make the right side of the / below a rooted path, which discards
    // the profile's folders instead of extending them, so leading ones are removed: "\Run\a.exe"
    // becomes "Run/a.exe".
    std::string relative = text::to_utf8(path);
    while (relative.starts_with('\\')) relative.erase(0, 1);
    for (char& c : relative)
        if (c == '\\') c = '/';
    return in_quotes((profile.root / relative).string());
}

// The line of remedy that sets an entry's attribute word to the archive bit alone, or nothing.
std::string attrib_remedy(const Profile& profile, std::u16string_view path, DWORD attributes) {
    const std::string switches = boot::attrib_switches(attributes);
    if (switches.empty()) return {};
    return "; remedy: vantrel attrib " + switches + " " + image_file(profile, path);
}

// What the trace says the launcher did.
struct Observed {
    // Empty until the driver was asked, which keeps a refused answer apart from a launcher that
    // did not come to ask.
    std::optional<bool> start_mode_answered;
    bool message_box = false;
    bool dialog_shown = false;
    std::optional<std::string> started;
    bool started_ok = false;
    std::vector<std::string> launch_patterns;  // the launch folders searched, in order
    std::map<std::string, int> searches;       // how often each pattern was searched
    std::string shortcut_pattern;
    struct Copy {
        std::string from;
        std::string to;
        bool ok;
    };
    std::vector<Copy> copies;
    // Empty when no write was tried, true when at least one succeeded, false when each one failed.
    std::optional<bool> own_written;
    std::optional<std::string> reset;
    std::optional<std::string> fault;
};

// Reads the events in order, and the order counts: searches are taken up to the first
// shell_execute and ignored afterwards. An empty own_path turns off the recognition of the
// launcher's own shortcut, so a copy to it is then listed with the others.
Observed observe(const std::vector<trace::Event>& trace, const std::string& own_path) {
    Observed seen;
    for (const auto& event : trace) {
        const std::string name = text_of(event, "event");
        if (name == "ioctl" && text_of(event, "device") == "ICF1:" && event.value("code", 0) == 1) {
            seen.start_mode_answered = ok_of(event);
        } else if (name == "message_box") {
            seen.message_box = true;
        } else if (name == "dialog") {
            seen.dialog_shown = seen.dialog_shown || ok_of(event);
        } else if (name == "shell_execute") {
            seen.started = text_of(event, "file");
            seen.started_ok = ok_of(event);
        } else if (name == "search" && !seen.started) {
            // Searches after the launcher's start are the desktop's, which reads its folder.
            const std::string pattern = text_of(event, "pattern");
            if (pattern.ends_with("*.lnk")) {
                seen.shortcut_pattern = pattern;
            } else if (seen.searches[pattern]++ == 0) {
                // The count is zero before the first search alone, so a folder looked at five
                // times is listed once, with 5 in searches.
                seen.launch_patterns.push_back(pattern);
            }
        } else if (name == "copy" || name == "move" || name == "replace") {
            const std::string to = text_of(event, "to");
            // Tested before the plain copy, so the launcher's own shortcut stays out of copies and
            // out of the copied and failed counts.
            if (!own_path.empty() && same_path(to, own_path)) {
                seen.own_written = seen.own_written.value_or(false) || ok_of(event);
            } else if (name == "copy") {
                seen.copies.push_back({text_of(event, "from"), to, ok_of(event)});
            }
        } else if (name == "reset") {
            seen.reset = text_of(event, "by");
        } else if (name == "fault") {
            seen.fault = text_of(event, "kind") + ": " + text_of(event, "detail");
        }
    }
    return seen;
}

void add(PanelReport& report, std::string code, Level level, std::optional<std::string> path,
         std::string message) {
    report.findings.push_back({std::move(code), level, std::move(path), std::move(message)});
}

// Indexed by the PassOver value, so the order must follow the enum; the empty first text stands
// for none, which passed_over_entries does not return.
constexpr const char* pass_over_codes[] = {"", "run_entry_attributes", "run_entry_name",
                                           "run_entry_short_name", "run_entry_too_long"};

// Goes from the folders searched to the program started: folders with several candidates, entries
// passed over, then the start itself. The first two are told even when nothing was started.
void explain_launch(storage::Storage& storage, const Profile& profile, const Observed& seen,
                    PanelReport& report) {
    // The shell is told from a panel program by its name: no backslash in the started file means
    // that no folder was given.
    const bool shell = seen.started && seen.started->find('\\') == std::string::npos;
    for (const std::string& pattern : seen.launch_patterns) {
        const std::vector<std::u16string> programs = boot::startable_entries(storage, pattern);
        if (programs.size() < 2) continue;
        std::string names;
        for (const std::u16string& program : programs) {
            if (!names.empty()) names += ", ";
            names += in_quotes(text::to_utf8(program.substr(program.rfind(u'\\') + 1)));
        }
        add(report, "several_programs", Level::warning, shown_path(folder_of(pattern)),
            shown_path(folder_of(pattern)) + " holds " + std::to_string(programs.size()) +
                " programs the launcher would start: " + names +
                ". The device starts the first in its volume's directory order, which follows "
                "the order the files were copied there, while the simulated panel lists a "
                "folder of the host by name, so the device may start another than this boot "
                "did; remedy: leave only the program to start in the folder");
    }
    for (const boot::PassedOver& entry :
         boot::passed_over_entries(storage, seen.launch_patterns, seen.started)) {
        const std::u16string name = entry.path.substr(entry.path.rfind(u'\\') + 1);
        std::string message = in_quotes(text::to_utf8(name)) + " is not started: " + entry.reason;
        message += shell ? "; with no other program the shell starts instead"
                         : "; another program starts instead";
        if (entry.verdict == boot::PassOver::attributes)
            message += attrib_remedy(profile, entry.path, entry.attributes);
        // The same entry weighs more when the shell came up, because no panel program runs then.
        add(report, pass_over_codes[static_cast<int>(entry.verdict)],
            shell ? Level::error : Level::warning, shown_path(entry.path), std::move(message));
    }
    if (!seen.started) return;
    if (shell) {
        std::string folders;
        for (const std::string& pattern : seen.launch_patterns) {
            if (!folders.empty()) folders += " or ";
            folders += folder_of(pattern);
        }
        add(report, "shell_started", Level::warning, std::nullopt,
            "no program to start in " + folders + ": the shell " + *seen.started +
                " starts instead of a panel application");
    } else if (seen.launch_patterns.size() > 1 &&
               same_path(folder_of(*seen.started), folder_of(seen.launch_patterns.back()))) {
        // Reached when at least two folders were searched and the program lies in the last of
        // them. observe counts a pattern before listing it, so at() finds the number of looks.
        add(report, "started_from_sd_card", Level::warning, *seen.started,
            "the program is found only on the SD card, after " +
                std::to_string(seen.searches.at(seen.launch_patterns.back())) +
                " looks at its folder: " + folder_of(seen.launch_patterns.front()) +
                " holds none, so a card that mounts later than the launcher's short wait leaves "
                "the panel with the shell");
    }
    if (!seen.started_ok) {
        add(report, "program_not_started", Level::error, *seen.started,
            "the shell cannot start " + *seen.started + ": the file is missing or is a folder");
    }
}

void explain_own_shortcut(const OwnShortcut& own, const BootSurvey& survey, const Observed& seen,
                          PanelReport& report) {
    // The mode is set by explain_mode when the boot got as far as a start, a copy or the dialog;
    // on a boot that stopped earlier the shortcut is not judged.
    if (own.path.empty() || !report.mode) return;
    const std::string path = shown_path(own.path);
    report.own_shortcut =
        seen.own_written ? (*seen.own_written ? "written" : "not written") : "kept";
    // Not the end of the method: the state found before the boot is still told, so a folder in the
    // way yields both this finding and its cause.
    if (seen.own_written && !*seen.own_written) {
        add(report, "own_shortcut_not_written", Level::error, path,
            "the launcher cannot write its own shortcut, so the desktop has no way into the setup "
            "dialog");
    }
    // Judged by the survey from before the boot, because the boot may already have replaced a
    // missing or empty shortcut.
    switch (survey.own) {
        case BootSurvey::Own::folder:
            add(report, "own_shortcut_folder", Level::error, path,
                "a folder stands where the launcher keeps its own shortcut; remove it so the "
                "launcher can write the shortcut");
            break;
        case BootSurvey::Own::missing:
            if (seen.own_written.value_or(false))
                add(report, "own_shortcut_missing", Level::info, path,
                    "the launcher's own shortcut was missing; this boot wrote it");
            break;
        case BootSurvey::Own::empty:
            add(report, "own_shortcut_empty", Level::warning, path,
                "the launcher's own shortcut was empty, as a write cut short leaves it; this boot "
                "wrote it again");
            break;
        case BootSurvey::Own::present:
            // The comparison is exact to the byte, and cut_short() alone is enough to count the
            // file as different.
            if (survey.own_file.bytes != own.bytes || survey.own_file.cut_short())
                add(report, "own_shortcut_different", Level::warning, path,
                    "the launcher's own shortcut differs from the one it writes and is kept as it "
                    "is, so tapping it may not open the setup dialog; delete it and the next boot "
                    "writes it anew" +
                        survey.own_file.cut_note());
            break;
    }
}

// Works in two halves: first the shortcuts in the searched source folder, read from storage, then
// the copies the trace shows. A shortcut can be reported in both, as with a read-only one whose
// copy failed.
void explain_shortcuts(storage::Storage& storage, const Profile& profile, const OwnShortcut& own,
                       const Observed& seen, PanelReport& report) {
    if (!seen.shortcut_pattern.empty()) {
        const std::u16string pattern = text::from_utf8(seen.shortcut_pattern);
        const std::u16string prefix = pattern.substr(0, pattern.rfind(u'\\') + 1);
        const text::CodePage code_page(profile.code_page);
        auto entries = storage.search(pattern);
        std::map<std::u16string, DWORD> targets;  // the attributes of each, by its folded path
        for (const storage::Entry& entry : entries ? *entries : std::vector<storage::Entry>{}) {
            const std::u16string path = prefix + entry.name;
            if (!entry.is_folder() && (entry.attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                (own.path.empty() || !same_path(text::to_utf8(path), text::to_utf8(own.path)))) {
                // The copy keeps the bit, and a read-only copy is not copied over.
                add(report, "shortcut_read_only", Level::warning, shown_path(path),
                    "the shortcut is read-only, so its copy on the desktop is read-only too and "
                    "every boot after the first fails to copy it there again" +
                        attrib_remedy(profile, path, entry.attributes));
            }
            // The launcher's own shortcut is judged in explain_own_shortcut and would otherwise be
            // reported twice.
            if (entry.is_folder() ||
                (!own.path.empty() && same_path(text::to_utf8(path), text::to_utf8(own.path))))
                continue;
            const std::optional<ShortcutFile> file = read_shortcut_file(storage, path);
            if (!file) {
                add(report, "shortcut_unreadable", Level::error, shown_path(path),
                    "the shortcut cannot be read");
                continue;
            }
            const std::string cut = file->cut_note();
            if (auto defect = shortcut_defect(file->bytes, code_page)) {
                add(report, std::move(defect->code), Level::error, shown_path(path),
                    defect->message + cut);
                continue;
            }
            // The result is used without a test, which holds as long as shortcut_defect reports
            // whatever read_shortcut cannot read.
            const std::u16string target = desktop::read_shortcut(file->bytes, code_page)->program;
            if (text::compare_no_case(target, own.target) == 0) continue;
            const std::u16string resolved = shell::resolve_program_path(target);
            // Most shortcuts of a panel start one of a few programs, and nothing changes the
            // storage while the check looks: each program is looked up once.
            const std::u16string key = text::fold_case(resolved);
            // Folded keys let "\Run\A.exe" and "\run\a.exe" share one lookup, and a missing
            // program is remembered too, as INVALID_FILE_ATTRIBUTES.
            auto known = targets.find(key);
            if (known == targets.end())
                known = targets.emplace(key, storage.attributes(resolved)).first;
            const DWORD attributes = known->second;
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                add(report, "shortcut_target_missing", Level::error, shown_path(path),
                    "the shortcut's program " + shown_path(resolved) + " is not on the panel" +
                        cut);
            }
        }
    }

    for (const auto& copy : seen.copies) ++(copy.ok ? report.copied : report.failed);
    if (seen.copies.empty()) return;
    // The launcher chose the desktop folder, so it is read back from the destination of its first
    // copy.
    const std::string desktop = shown_path(folder_of(seen.copies.front().to));
    const DWORD desktop_attributes = storage.attributes(text::from_utf8(desktop));
    if (desktop_attributes == INVALID_FILE_ATTRIBUTES ||
        (desktop_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        add(report, "no_desktop", Level::error, desktop,
            "the panel has no desktop folder (neither \\Windows\\Desktop nor \\Windows\\바탕 "
            "화면), "
            "so no shortcut reaches the desktop");
        return;
    }
    for (const auto& copy : seen.copies) {
        if (copy.ok) continue;
        // Looks for what stands at the destination now. A folder is tested before the read-only
        // bit, because a read-only folder would otherwise get a remedy that does not clear the
        // way. The general text stays when neither is found.
        const DWORD there = storage.attributes(text::from_utf8(copy.to));
        std::string why = "the copy failed";
        if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY) != 0)
            why = "a folder of that name is in the way";
        else if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_READONLY) != 0)
            why = "a read-only file of that name is in the way; remedy: vantrel attrib -r " +
                  image_file(profile, text::from_utf8(copy.to));
        add(report, "shortcut_not_copied", Level::warning, shown_path(copy.from),
            "the shortcut cannot be copied to the desktop (" + shown_path(copy.to) + "): " + why);
    }
}

// The first test that fits decides. A start or a copy means automatic even if a dialog was shown
// too; the failures after the first two tests leave report.mode unset, which explain_own_shortcut
// and explain_setup_boot take as a boot that did not get far enough to judge.
void explain_mode(const Profile& profile, const Observed& seen, PanelReport& report) {
    if (seen.started || !seen.copies.empty()) {
        report.mode = "automatic";
    } else if (seen.dialog_shown) {
        report.mode = "setup";
        std::string why;
        // Mode 1 explains the dialog by itself. With another mode the dialog is put down to the
        // identity, which is quoted beside the default profile's for comparison.
        if (profile.icf.start_mode == 1) {
            why = "the configuration driver reports start mode 1";
        } else {
            why = "the configuration driver reports start mode " +
                  std::to_string(profile.icf.start_mode) + " and the identity " +
                  in_quotes(profile.icf.identity) + ", not this build's " +
                  in_quotes(default_profile().icf.identity) +
                  ", so the panel counts as the other variant";
        }
        add(report, "setup_at_boot", Level::warning, std::nullopt,
            "the panel opens the setup dialog at every boot and starts no program: " + why);
    } else if (seen.fault) {
        // Reported below.
    } else if (seen.start_mode_answered && !*seen.start_mode_answered) {
        add(report, "start_mode_refused", Level::error, std::nullopt,
            "the configuration driver ICF1: does not report a start mode, so the launcher ends "
            "at once and starts neither a program nor the shell");
    } else if (seen.message_box) {
        add(report, "config_driver_missing", Level::error, std::nullopt,
            "the configuration driver ICF1: cannot be opened: the launcher shows \"Cannot Load "
            "ICF1:\" and starts neither a program nor the shell");
    } else {
        add(report, "setup_not_shown", Level::error, std::nullopt,
            "the launcher took the setup path, but the setup dialog could not be shown");
    }
    // A reset or fault is told in addition to the mode, since either can happen after a program
    // was started.
    if (seen.reset) {
        report.reset = *seen.reset;
        add(report, "reset", Level::info, std::nullopt, "the panel restarted during the boot");
    }
    if (seen.fault) {
        report.fault = *seen.fault;
        add(report, "launcher_fault", Level::error, std::nullopt,
            "the launcher faulted (" + *seen.fault + ") and ended before it finished the boot");
    }
}

}  // namespace

// Learns the shortcut by booting the launcher on an empty in-memory panel and watching what it
// writes, so no expected bytes are kept in the code. Of the profile only the code page matters: it
// is the key, and the rest comes from the default profile. The reference stays valid while other
// code pages are added, because a std::map does not move its elements.
const OwnShortcut& own_shortcut_for(const Profile& profile) {
    static std::map<unsigned, OwnShortcut> learnt;
    const auto known = learnt.find(profile.code_page);
    if (known != learnt.end()) return known->second;

    Profile empty = default_profile();
    empty.code_page = profile.code_page;
    const auto panel = Panel::in_memory(empty);
    panel->storage().add_folder(u"\\Flash Disk");
    boot::boot_launcher(*panel, u"");
    OwnShortcut own;
    for (const auto& event : panel->trace().events()) {
        const std::string name = text_of(event, "event");
        // The first successful move or replace is taken as the own shortcut and ends the search; a
        // plain copy does not count here.
        if ((name == "move" || name == "replace") && ok_of(event)) {
            own.path = text::from_utf8(text_of(event, "to"));
            break;
        }
    }
    // If nothing was written, path, bytes and target stay empty, and this empty result is
    // remembered as well; the other functions test own.path for it.
    if (!own.path.empty()) {
        if (const auto bytes = panel->storage().read_file(own.path)) {
            own.bytes.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            if (const auto read = desktop::read_shortcut(own.bytes, panel->code_page()))
                own.target = read->program;
        }
    }
    return learnt.emplace(profile.code_page, std::move(own)).first->second;
}

// Must be called before the boot, which may overwrite what it looks at. An unknown path and a
// missing entry both return the survey as constructed.
BootSurvey survey_before_boot(storage::Storage& storage, const OwnShortcut& own) {
    BootSurvey survey;
    if (own.path.empty()) return survey;
    const auto entry = storage.entry(own.path);
    if (!entry) return survey;
    // The folder test comes first, since a folder of size 0 would otherwise pass for an empty
    // shortcut.
    if (entry->is_folder()) {
        survey.own = BootSurvey::Own::folder;
    } else if (entry->size == 0) {
        survey.own = BootSurvey::Own::empty;
    } else {
        survey.own = BootSurvey::Own::present;
        if (auto file = read_shortcut_file(storage, own.path)) survey.own_file = std::move(*file);
    }
    return survey;
}

void explain_boot(storage::Storage& storage, const Profile& profile, const OwnShortcut& own,
                  const BootSurvey& survey, const std::vector<trace::Event>& trace,
                  PanelReport& report) {
    const Observed seen = observe(trace, text::to_utf8(own.path));
    // Comes first because it sets report.mode, without which explain_own_shortcut returns at once.
    explain_mode(profile, seen, report);
    if (seen.started) report.started = *seen.started;
    explain_own_shortcut(own, survey, seen, report);
    explain_launch(storage, profile, seen, report);
    explain_shortcuts(storage, profile, own, seen, report);
}

void explain_setup_boot(const std::vector<trace::Event>& trace, PanelReport& report) {
    const Observed seen = observe(trace, {});
    report.setup = SetupOutcome{seen.dialog_shown, seen.fault};
    if (seen.fault) {
        add(report, "setup_fault", Level::error, std::nullopt,
            "with -DEV the launcher faulted (" + *seen.fault + ") in the setup dialog");
    } else if (!seen.dialog_shown && report.mode) {
        // A first boot without a mode already has a finding of its own, so the dialog that does
        // not open is not reported on top of it.
        add(report, "setup_not_shown", Level::error, std::nullopt,
            "with -DEV the setup dialog does not open");
    }
}

}  // namespace platform::check
