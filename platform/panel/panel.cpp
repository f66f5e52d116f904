#include "platform/panel/panel.h"

#include "platform/clock/clock.h"
#include "platform/controls/system_controls.h"
#include "platform/devices/device_registry.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/handle_table.h"
#include "platform/memory/address_space.h"
#include "platform/memory/known_buffers.h"
#include "platform/panel/access_trap.h"
#include "platform/panel/simulated_drivers.h"
#include "platform/power/panel_reset.h"
#include "platform/power/power.h"
#include "platform/shell/shell.h"
#include "platform/storage/memory/memory_storage.h"
#include "platform/storage/storage.h"
#include "platform/text/code_page.h"
#include "platform/text/parameter_validation.h"
#include "platform/trace/trace.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Panel* current = nullptr;
}

std::unique_ptr<Panel> Panel::in_memory(const Profile& profile) {
    auto storage = std::make_unique<storage::MemoryStorage>();
    storage::MemoryStorage& files = *storage;
    auto panel = std::make_unique<Panel>(profile, std::move(storage), clock::Mode::simulated);
    // The storage goes before the clock, and the handles holding its open files before both.
    files.set_time_source([&clock = panel->clock()] { return clock.now(); });
    return panel;
}

Panel::Panel(const Profile& profile, std::unique_ptr<storage::Storage> storage,
             clock::Mode clock_mode)
    : m_profile(profile),
      m_trace(std::make_unique<trace::Trace>()),
      m_handles(std::make_unique<kernel::HandleTable>()),
      m_clock(std::make_unique<clock::Clock>(clock_mode, *m_trace)),
      m_storage(std::move(storage)),
      m_code_page(std::make_unique<text::CodePage>(profile.code_page)),
      m_parameter_validation(std::make_unique<text::ParameterValidation>()),
      m_address_space(std::make_unique<memory::AddressSpace>()),
      m_known_buffers(std::make_unique<memory::KnownBuffers>()),
      m_power(std::make_unique<power::Power>(*m_trace, *m_address_space)),
      m_shell(std::make_unique<shell::Shell>(profile.shell, *m_storage, *m_trace)),
      m_devices(std::make_unique<devices::DeviceRegistry>()),
      m_gdi(std::make_unique<gdi::Gdi>(profile.display)),
      m_windows(std::make_unique<user::WindowManager>(*m_gdi, *m_trace, *m_clock,
                                                      controls::system_controls)),
      m_message_boxes(std::make_unique<user::MessageBoxes>(*m_trace, *m_windows)) {
    install_access_trap();
    register_simulated_drivers(*this);
    m_windows->set_checkpoint([this] {
        if (poll_reset()) throw power::PanelReset{*m_power->reset()};
    });
}

// Open handles refer to drivers and storage, so they go first.
Panel::~Panel() {
    m_handles.reset();
}

bool Panel::poll_reset() {
    return m_power->poll();
}

Panel& current_panel() {
    if (current == nullptr) {
        std::fputs("vantrel: a platform call was made with no panel switched on\n", stderr);
        std::abort();
    }
    return *current;
}

bool has_current_panel() {
    return current != nullptr;
}

PanelScope::PanelScope(Panel& panel) : m_previous(current), m_windows(panel.windows()) {
    current = &panel;
}

PanelScope::~PanelScope() {
    current = m_previous;
}

}  // namespace platform
