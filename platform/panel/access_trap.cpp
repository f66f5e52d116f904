#include "platform/panel/access_trap.h"

#include "platform/fault.h"
#include "platform/memory/address_space.h"
#include "platform/panel/panel.h"

#include <signal.h>

#include <optional>
#include <string>
#include <utility>

namespace platform {
namespace {

// What the host did with the signal before; a refused touch of other memory goes back to it.
struct sigaction host_handler;

void on_refused_touch(int signal, siginfo_t* info, void*) {
    if (has_current_panel()) {
        std::optional<std::string> detail =
            current_panel().address_space().access_fault(info->si_addr);
        if (detail) throw Fault{FaultKind::access_violation, std::move(*detail)};
    }
    // Not the panel's memory: the touch is made again, under the handler from before.
    sigaction(signal, &host_handler, nullptr);
}

}  // namespace

void install_access_trap() {
    static const bool installed = [] {
        struct sigaction trap = {};
        trap.sa_sigaction = on_refused_touch;
        // The handler is left by the throw, so the signal must not stay blocked behind it.
        trap.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&trap.sa_mask);
        return sigaction(SIGSEGV, &trap, &host_handler) == 0;
    }();
    static_cast<void>(installed);
}

}  // namespace platform
