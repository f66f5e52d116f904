#include "platform/check/panel_check.h"

#include "platform/check/boot_findings.h"
#include "platform/check/launcher_boot.h"
#include "platform/check/scratch_copy.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/runner/panel_argument.h"
#include "platform/storage/host/host_storage.h"
#include "platform/user/window_manager.h"

#include <functional>

namespace platform::check {
namespace {

// No stylus and no keys: a program that waits for input switches the panel off.
class NoInput : public input::InputSource {
public:
    bool next(input::InputEvent&) override { return false; }
};

// Boots the launcher once on the copy; explain reads the trace and the storage it left.
using Explain = std::function<void(storage::Storage&, const std::vector<trace::Event>&)>;

std::string boot(const Profile& profile, std::u16string command_line, const Explain& explain,
                 const OwnShortcut* own = nullptr, BootSurvey* survey = nullptr) {
    auto storage = storage::HostStorage::open(profile.root);
    if (!storage) return storage.error();
    Panel panel(profile, std::move(*storage), clock::Mode::simulated);
    NoInput no_input;
    panel.windows().set_input_source(&no_input);
    if (own != nullptr && survey != nullptr) *survey = survey_before_boot(panel.storage(), *own);
    boot_launcher(panel, std::move(command_line));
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

PanelReport check_panel(const std::string& argument, const CheckSettings& settings) {
    PanelReport report;
    report.panel = argument;
    const runner::PanelSource source = runner::panel_source(argument);
    if (!source.error.empty()) return unreadable(std::move(report), source.error);

    const ScratchFolder scratch(settings.scratch_folder);
    if (std::string error = copy_panel(source, scratch); !error.empty())
        return unreadable(std::move(report), error);

    Profile profile = source.profile;
    profile.root = scratch.path();
    const OwnShortcut& own = own_shortcut_for(profile);
    BootSurvey survey;
    std::string error = boot(
        profile, u"",
        [&](storage::Storage& storage, const std::vector<trace::Event>& trace) {
            explain_boot(storage, profile, own, survey, trace, report);
        },
        &own, &survey);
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
