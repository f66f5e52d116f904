#pragma once

#include "platform/check/report.h"
#include "platform/check/shortcut_reading.h"
#include "platform/panel/profile.h"
#include "platform/storage/storage.h"
#include "platform/trace/trace.h"

#include <string>
#include <vector>

namespace platform::check {

// The launcher's own shortcut as the launcher writes it on a panel of that code page, learnt by
// booting it once on an empty panel.
struct OwnShortcut {
    std::u16string path;  // empty when the launcher wrote none
    std::string bytes;
    std::u16string target;
};
const OwnShortcut& own_shortcut_for(const Profile& profile);

// What the boot changes and the check must see before it.
struct BootSurvey {
    enum class Own { missing, folder, empty, present } own = Own::missing;
    ShortcutFile own_file;  // as the desktop reads it
};
BootSurvey survey_before_boot(storage::Storage& storage, const OwnShortcut& own);

// The automatic boot's outcome and findings, from its trace and the panel's storage after it.
void explain_boot(storage::Storage& storage, const Profile& profile, const OwnShortcut& own,
                  const BootSurvey& survey, const std::vector<trace::Event>& trace,
                  PanelReport& report);

// The boot with "-DEV": whether the setup dialog opened, and a fault.
void explain_setup_boot(const std::vector<trace::Event>& trace, PanelReport& report);

}  // namespace platform::check
