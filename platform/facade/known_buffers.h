#pragma once

#include "platform/memory/known_buffers.h"

namespace platform::facade {

// The current panel's known buffers, for the framework's calls that hand a program's buffer on
// to a common dialog.
memory::KnownBuffers& known_buffers();

}  // namespace platform::facade
