#include "platform/check/panel_check.h"

#include "platform/check/boot_findings.h"
#include "platform/check/launcher_boot.h"
#include "platform/check/scratch_copy.h"
#include "platform/display/screenshot.h"
#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/panel/profile_loader.h"
#include "platform/runner/after_launch.h"
#include "platform/runner/bundled_panel.h"
#include "platform/storage/host/host_storage.h"
#include "platform/user/window_manager.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <system_error>

namespace platform::check {
namespace {

namespace fs = std::filesystem;

// The panel's image and how it boots.
struct PanelSource {
    Profile profile;
    fs::path panel_folder;  // where empty_folders.txt would be; empty for a bare root
    std::string error;
};

PanelSource source_named(const std::string& argument) {
    PanelSource source;
    std::error_code error;
    fs::path profile_file = argument;
    if (fs::is_directory(argument, error)) {
        if (!fs::is_regular_file(profile_file / "panel.toml", error)) {
            // A copy of a device's storage, booted as the factory panel would.
            source.profile = default_profile();
            source.profile.root = fs::absolute(argument, error);
            return source;
        }
        profile_file /= "panel.toml";
    } else if (!fs::exists(argument, error) &&
               runner::is_bundled_panel(runner::bundled_panels_folder(), argument)) {
        profile_file = runner::bundled_panels_folder() / argument / "panel.toml";
    }
    const ProfileResult loaded = load_profile(profile_file);
    if (!loaded.profile) {
        source.error = loaded.error;
        return source;
    }
    source.profile = *loaded.profile;
    source.panel_folder = fs::absolute(profile_file, error).parent_path();
    return source;
}

// Folders the panel's sources could not hold (git keeps no empty folder), made in the copy.
std::string create_listed_folders(const PanelSource& source, const fs::path& scratch_root) {
    if (source.panel_folder.empty()) return {};
    const runner::ListedFolders listed = runner::listed_empty_folders(source.panel_folder);
    if (!listed.error.empty()) return listed.error;
    std::error_code error;
    const fs::path root = fs::absolute(source.profile.root, error).lexically_normal();
    for (const fs::path& folder : listed.folders) {
        const fs::path inside =
            (source.panel_folder / folder).lexically_normal().lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") continue;
        fs::create_directories(scratch_root / inside, error);
        if (error)
            return "cannot create " + (scratch_root / inside).string() + ": " + error.message();
    }
    return {};
}

// The scratch copy goes with the check, whatever the copy's folders allow.
class ScratchFolder {
public:
    explicit ScratchFolder(fs::path path) : m_path(std::move(path)) {}
    ~ScratchFolder() {
        std::error_code error;
        if (!fs::exists(m_path, error)) return;
        for (auto it = fs::recursive_directory_iterator(m_path, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// No stylus and no keys: a program that waits for input switches the panel off.
class NoInput : public input::InputSource {
public:
    bool next(input::InputEvent&) override { return false; }
};

// Boots the launcher once on the copy; explain reads the trace and the storage it left.
using Explain = std::function<void(storage::Storage&, const std::vector<trace::Event>&)>;

// Where a boot's picture goes, and what writing it met.
struct Picture {
    std::filesystem::path file;
    std::string error;
};

std::string boot(const Profile& profile, std::u16string command_line, const Explain& explain,
                 const OwnShortcut* own = nullptr, BootSurvey* survey = nullptr,
                 Picture* picture = nullptr) {
    auto storage = storage::HostStorage::open(profile.root);
    if (!storage) return storage.error();
    Panel panel(profile, std::move(*storage), clock::Mode::simulated);
    NoInput no_input;
    panel.windows().set_input_source(&no_input);
    if (own != nullptr && survey != nullptr) *survey = survey_before_boot(panel.storage(), *own);
    const BootEnd end = boot_launcher(panel, std::move(command_line));
    if (picture != nullptr) {
        // The screen as the launcher left it: the desktop, or what the program shows.
        if (!end.reset && !end.fault) {
            PanelScope scope(panel);
            runner::go_on_after_launch(panel, desktop::GoingOn::first_frame);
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
    std::string name = fs::path(argument).filename().string();
    if (name.empty()) name = fs::path(argument).parent_path().filename().string();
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
    PanelSource source = source_named(argument);
    if (!source.error.empty()) return unreadable(std::move(report), source.error);

    static unsigned serial = 0;
    const ScratchFolder scratch(settings.scratch_folder / ("panel-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(++serial)));
    const ScratchCopyResult copied = make_scratch_copy(source.profile.root, scratch.path());
    if (!copied.error.empty()) return unreadable(std::move(report), copied.error);
    if (std::string error = create_listed_folders(source, scratch.path()); !error.empty())
        return unreadable(std::move(report), error);

    Profile profile = source.profile;
    profile.root = scratch.path();
    const OwnShortcut& own = own_shortcut_for(profile);
    BootSurvey survey;
    std::optional<Picture> picture;
    if (settings.screenshot_folder) {
        picture = Picture{screenshot_file(*settings.screenshot_folder, index, argument), {}};
    }
    std::string error = boot(
        profile, u"",
        [&](storage::Storage& storage, const std::vector<trace::Event>& trace) {
            explain_boot(storage, profile, own, survey, trace, report);
        },
        &own, &survey, picture ? &*picture : nullptr);
    if (picture && !picture->error.empty()) {
        report.findings.push_back({"screenshot_failed", Level::warning, std::nullopt,
                                   "the panel's picture could not be written: " + picture->error});
    }
    if (error.empty() && settings.setup) {
        error =
            boot(profile, u"-DEV", [&](storage::Storage&, const std::vector<trace::Event>& trace) {
                explain_setup_boot(trace, report);
            });
    }
    if (!error.empty()) return unreadable(std::move(report), error);
    return report;
}

}  // namespace platform::check
