#pragma once

#include "platform/devices/stream_driver.h"

#include <cstddef>
#include <set>

namespace platform::devices {

// What the panel's simulated board drivers share: any number of openings at once, and a
// request on a context that is not open is refused before it reaches the driver.
class SimulatedDriver : public StreamDriver {
public:
    std::optional<OpenContext> open(DWORD access, DWORD share) final;
    void close(OpenContext context) final;
    Error io_control(OpenContext context, const IoControlRequest& request) final;

    std::size_t open_count() const { return m_open.size(); }

protected:
    virtual Error control(OpenContext context, const IoControlRequest& request) = 0;
    // After the opening has closed; what it set up may go with it.
    virtual void closed(OpenContext) {}

private:
    std::set<OpenContext> m_open;
    OpenContext m_next = 1;
};

}  // namespace platform::devices
