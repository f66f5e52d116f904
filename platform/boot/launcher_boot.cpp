/*
 * Runs AfxWinMain once with the panel current and turns a return, a PanelReset or a Fault into one
 * BootEnd.
 */
#include "platform/boot/launcher_boot.h"

#include "platform/panel/panel.h"
#include "platform/power/panel_reset.h"
#include "platform/trace/trace.h"

#include <afxwin.h>

namespace platform::boot {

BootEnd boot_launcher(Panel& panel, std::u16string command_line) {
    BootEnd end;
    PanelScope scope(panel);
    try {
        end.code = AfxWinMain(NULL, NULL, command_line.data(), SW_SHOWNORMAL);
        // A launcher that returned normally may still leave a reset to carry out, so the panel is
        // asked.
        end.reset = panel.poll_reset();
    } catch (const power::PanelReset&) {
        end.reset = true;
    } catch (const Fault& fault) {
        panel.trace().record(
            {{"event", "fault"}, {"kind", fault_kind_name(fault.kind)}, {"detail", fault.detail}});
        end.fault = fault;
    }
    return end;
}

}  // namespace platform::boot
