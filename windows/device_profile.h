#pragma once

// The panel's profile as far as the device part answers from it: the file VANTREL_DEVICE names,
// one key=value a line, keys named as in panel.toml ("icf.start_mode"). A missing file or key
// keeps the default of panels/default/panel.toml, and the configuration driver's identity is the
// build's unless the file gives another.
#include <cstdint>
#include <string>

namespace vantrel::windows {

struct DeviceProfile {
    unsigned code_page = 1252;
    struct {
        bool present = true;
        std::uint32_t start_mode = 0;
        std::u16string identity;
        bool refuse_start_mode = false;
        bool refuse_identity = false;
    } icf;
    struct {
        bool present = true;
        bool refuse_setup = false;
        bool refuse_map = false;
        bool leave_word_unmapped = false;
    } htm;
    // Taken and kept for the runner's sake: the Windows build never runs the programs it is
    // asked to start.
    bool run_host_programs = false;
};

// Reads the profile; false with a message naming the file and line when the file is not one.
bool load_device_profile(DeviceProfile& profile, std::string& error);

const DeviceProfile& device_profile();
DeviceProfile& mutable_device_profile();

}  // namespace vantrel::windows
