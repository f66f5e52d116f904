#pragma once

#include "platform/panel/profile.h"
#include "platform/user/current_window_manager.h"

#include <memory>

namespace platform {

namespace storage {
class Storage;
}
namespace devices {
class DeviceRegistry;
}
namespace memory {
class AddressSpace;
class KnownBuffers;
}  // namespace memory
namespace shell {
class Shell;
}
namespace power {
class Power;
}
namespace clock {
class Clock;
enum class Mode;
}  // namespace clock
namespace text {
class CodePage;
class ParameterValidation;
}  // namespace text
namespace trace {
class Trace;
}
namespace kernel {
class HandleTable;
}
namespace user {
class WindowManager;
class MessageBoxes;
}  // namespace user
namespace gdi {
class Gdi;
}

// The simulated device: its storage, drivers, shell, power, clock, code page and trace. The
// platform's calls reach the panel made current with PanelScope. A touch of the panel's memory
// that the program may not make ends it with Fault where it stands (see access_trap.h).
class Panel {
public:
    // An in-memory panel for tests: fresh storage, simulated clock.
    static std::unique_ptr<Panel> in_memory(const Profile& profile = default_profile());
    Panel(const Profile& profile, std::unique_ptr<storage::Storage> storage,
          clock::Mode clock_mode);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const Profile& profile() const { return m_profile; }
    storage::Storage& storage() { return *m_storage; }
    devices::DeviceRegistry& devices() { return *m_devices; }
    memory::AddressSpace& address_space() { return *m_address_space; }
    memory::KnownBuffers& known_buffers() { return *m_known_buffers; }
    shell::Shell& shell() { return *m_shell; }
    power::Power& power() { return *m_power; }
    clock::Clock& clock() { return *m_clock; }
    text::CodePage& code_page() { return *m_code_page; }
    text::ParameterValidation& parameter_validation() { return *m_parameter_validation; }
    trace::Trace& trace() { return *m_trace; }
    kernel::HandleTable& handles() { return *m_handles; }
    user::MessageBoxes& message_boxes() { return *m_message_boxes; }
    gdi::Gdi& gdi() { return *m_gdi; }
    user::WindowManager& windows() { return *m_windows; }

    // Called whenever control comes back to the panel from the program (at the end of the
    // run, and each time it asks for its next message, where a reset then ends the program
    // with power::PanelReset): a requested reset takes effect here. Returns true when the panel
    // has been reset.
    bool poll_reset();

private:
    Profile m_profile;
    std::unique_ptr<trace::Trace> m_trace;
    std::unique_ptr<kernel::HandleTable> m_handles;
    // Before the storage, which may take its times from the clock: the clock outlives it.
    std::unique_ptr<clock::Clock> m_clock;
    std::unique_ptr<storage::Storage> m_storage;
    std::unique_ptr<text::CodePage> m_code_page;
    std::unique_ptr<text::ParameterValidation> m_parameter_validation;
    std::unique_ptr<memory::AddressSpace> m_address_space;
    std::unique_ptr<memory::KnownBuffers> m_known_buffers;
    std::unique_ptr<power::Power> m_power;
    std::unique_ptr<shell::Shell> m_shell;
    std::unique_ptr<devices::DeviceRegistry> m_devices;
    std::unique_ptr<gdi::Gdi> m_gdi;
    std::unique_ptr<user::WindowManager> m_windows;
    std::unique_ptr<user::MessageBoxes> m_message_boxes;
};

// The panel the platform's calls act on. Calling it with no current panel is a programming
// error and aborts with a message.
Panel& current_panel();
bool has_current_panel();

// Makes a panel current for its lifetime, its window manager with it, and restores the previous
// ones afterwards.
class PanelScope {
public:
    explicit PanelScope(Panel& panel);
    ~PanelScope();
    PanelScope(const PanelScope&) = delete;
    PanelScope& operator=(const PanelScope&) = delete;

private:
    Panel* m_previous;
    user::WindowManagerScope m_windows;
};

}  // namespace platform
