#pragma once

#include "platform/devices/simulated_driver.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::devices {

// How the configuration driver answers, as the panel's board support would.
struct ConfigDriverSettings {
    bool present = true;
    std::uint32_t start_mode = 0;
    std::string identity;  // UTF-8; the build's expected identity unless the profile says otherwise
    bool refuse_start_mode = false;
    bool refuse_identity = false;
};

// The configuration driver "ICF1:" of the panel's board, answering as its settings say.
class ConfigDriver final : public SimulatedDriver {
public:
    // Answers the start mode through the returned-bytes pointer; no buffers are passed.
    static constexpr DWORD start_mode_code = 1;
    // Writes the identity text at the start of the output buffer, whatever its stated size.
    static constexpr DWORD identity_code = 0x1100;
    // The identity's characters the driver writes at most; a shorter text ends with a zero.
    static constexpr std::size_t identity_length = 36;

    explicit ConfigDriver(const ConfigDriverSettings& settings);

private:
    Error control(OpenContext context, const IoControlRequest& request) override;
    Error report_start_mode(const IoControlRequest& request) const;
    Error report_identity(const IoControlRequest& request) const;

    ConfigDriverSettings m_settings;
    std::u16string m_identity;
};

}  // namespace platform::devices
