#pragma once

#include "platform/devices/error.h"

#include <windef.h>

#include <optional>

namespace platform::devices {

using OpenContext = DWORD_PTR;

// One DeviceIoControl exactly as the program made it: drivers read their answer's carriers
// from these pointers, so nothing here is copied or checked on the way.
struct IoControlRequest {
    DWORD code;
    LPVOID in_buffer;
    DWORD in_size;
    LPVOID out_buffer;
    DWORD out_size;
    LPDWORD bytes_returned;
};

// A stream driver of the panel, reached through a device name such as "ICF1:".
class StreamDriver {
public:
    virtual ~StreamDriver() = default;

    // An open context for one opening, or nothing when the driver refuses to be opened.
    virtual std::optional<OpenContext> open(DWORD access, DWORD share) = 0;
    virtual void close(OpenContext context) = 0;
    // Error::none when the driver answered; otherwise why it refused.
    virtual Error io_control(OpenContext context, const IoControlRequest& request) = 0;
};

}  // namespace platform::devices
