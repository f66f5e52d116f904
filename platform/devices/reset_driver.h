#pragma once

#include "platform/devices/simulated_driver.h"

#include <cstdint>
#include <map>

namespace platform::memory {
class AddressSpace;
}
namespace platform::power {
class Power;
}

namespace platform::devices {

// How the reset driver answers.
struct ResetDriverSettings {
    bool present = true;
    bool refuse_setup = false;
    bool refuse_map = false;
    bool leave_word_unmapped = false;  // answers the map request but maps nothing
};

// The reset driver "HTM1:": after its setup it maps a word into a region the program has
// reserved, and writing 1 to that word restarts the panel. Like a board driver may, it undoes
// the mapping when the handle it was made through closes.
class ResetDriver final : public SimulatedDriver {
public:
    // The input buffer argument itself carries setup_value; its size is 0.
    static constexpr DWORD setup_code = 1;
    static constexpr std::uintptr_t setup_value = 0x00E01020;
    // The input buffer is the base of a region reserved with VirtualAlloc.
    static constexpr DWORD map_code = 2;

    ResetDriver(const ResetDriverSettings& settings, memory::AddressSpace& address_space,
                power::Power& power);

private:
    Error control(OpenContext context, const IoControlRequest& request) override;
    void closed(OpenContext context) override;
    Error set_up(const IoControlRequest& request);
    Error map(OpenContext context, const IoControlRequest& request);

    ResetDriverSettings m_settings;
    memory::AddressSpace& m_address_space;
    power::Power& m_power;
    bool m_set_up = false;
    std::multimap<OpenContext, void*> m_mapped;  // the region bases each opening mapped
};

}  // namespace platform::devices
