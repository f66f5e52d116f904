#pragma once

#include "platform/gdi/region.h"

namespace platform::user {

// What two regions share.
gdi::Region intersection(const gdi::Region& a, const gdi::Region& b);

}  // namespace platform::user
