#include "platform/check/panel_check.h"

#include "platform/boot/after_launch.h"
#include "platform/boot/bundled_panel.h"
#include "platform/boot/launcher_boot.h"
#include "platform/boot/overlay_panel.h"
#include "platform/boot/panel_argument.h"
#include "platform/check/boot_findings.h"
#include "platform/check/image_walk.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/storage/overlay/overlay_storage.h"
#include "platform/user/window_manager.h"

#include <cctype>
#include <cstdio>
#include <functional>

namespace platform::check {
namespace {

// No stylus and no keys: a program that waits for input switches the panel off.
class NoInput : public input::InputSource {
public:
    bool next(input::InputEvent&) override { return false; }
};

// Boots the launcher once on a fresh overlay of the image; explain reads the trace and the
// storage it left.
using Explain = std::function<void(storage::Storage&, const std::vector<trace::Event>&)>;

// Where a boot's picture goes, and what writing it met.
struct Picture {
    std::filesystem::path file;
    std::string error;
};

std::string boot(const boot::PanelSource& source, const Profile& profile,
                 std::u16string command_line, const Explain& explain,
                 const OwnShortcut* own = nullptr, BootSurvey* survey = nullptr,
                 Picture* picture = nullptr) {
    const Result<boot::OverlayLayers> layers = boot::overlay_panel(source);
    if (!layers) return layers.error();
    Panel panel(profile, std::make_unique<storage::OverlayStorage>(*layers),
                clock::Mode::simulated);
    NoInput no_input;
    panel.windows().set_input_source(&no_input);
    if (own != nullptr && survey != nullptr) *survey = survey_before_boot(panel.storage(), *own);
    const boot::BootEnd end = boot::boot_launcher(panel, std::move(command_line));
    if (picture != nullptr) {
        // The screen as the launcher left it: the desktop, or what the program shows.
        if (!end.reset && !end.fault) {
            PanelScope scope(panel);
            boot::go_on_after_launch(panel, desktop::GoingOn::first_frame);
        }
        picture->error = display::write_screenshot(panel.gdi().screen(), picture->file);
    }
    panel.windows().set_input_source(nullptr);
    explain(panel.storage(), panel.trace().events());
    return {};
}

PanelReport unreadable(PanelReport report, std::string why) {
    report.findings.push_back({"unreadable", Level::error, std::nullopt,
                               "the panel cannot be checked: " + std::move(why)});
    return report;
}

}  // namespace

std::filesystem::path screenshot_file(const std::filesystem::path& folder, std::size_t index,
                                      const std::string& argument) {
    std::string name = std::filesystem::path(argument).filename().string();
    if (name.empty()) name = std::filesystem::path(argument).parent_path().filename().string();
    // Only what any file system takes in a name.
    for (char& unit : name) {
        if (!std::isalnum(static_cast<unsigned char>(unit)) && unit != '-' && unit != '.') {
            unit = '_';
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "%04zu-", index + 1);
    return folder / (number + name + ".png");
}

PanelReport check_panel(const std::string& argument, const CheckSettings& settings,
                        std::size_t index) {
    PanelReport report;
    report.panel = argument;
    const Result<boot::PanelSource> read = boot::panel_source(argument);
    if (!read) return unreadable(std::move(report), read.error());
    const boot::PanelSource& source = *read;
    // A profile found in an image is part of the image, not the word of whoever checks it: the
    // root it names may not lead out of the image's folder.
    if (source.found_in_image && !boot::lies_within(source.profile.root, source.panel_folder)) {
        report.findings.push_back({"root_outside_image", Level::error, std::nullopt,
                                   "the panel's profile names the root " +
                                       source.profile.root.string() +
                                       ", outside the panel's folder " +
                                       source.panel_folder.string() + ": nothing there is read"});
        return report;
    }
    explain_image(source.profile.root, report);

    Profile profile = source.profile;
    // A check runs none of the image's programs, whatever its profile asks.
    profile.shell.run_host_programs = false;
    const OwnShortcut& own = own_shortcut_for(profile);
    BootSurvey survey;
    std::optional<Picture> picture;
    if (settings.screenshot_folder) {
        picture = Picture{screenshot_file(*settings.screenshot_folder, index, argument), {}};
    }
    std::string error = boot(
        source, profile, u"",
        [&](storage::Storage& storage, const std::vector<trace::Event>& trace) {
            explain_boot(storage, profile, own, survey, trace, report);
        },
        &own, &survey, picture ? &*picture : nullptr);
    if (picture && !picture->error.empty()) {
        report.findings.push_back({"screenshot_failed", Level::warning, std::nullopt,
                                   "the panel's picture could not be written: " + picture->error});
    }
    if (error.empty() && settings.setup) {
        error = boot(source, profile, u"-DEV",
                     [&](storage::Storage&, const std::vector<trace::Event>& trace) {
                         explain_setup_boot(trace, report);
                     });
    }
    if (!error.empty()) return unreadable(std::move(report), error);
    return report;
}

}  // namespace platform::check
