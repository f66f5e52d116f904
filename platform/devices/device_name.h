#pragma once

#include <string>
#include <string_view>

namespace platform::devices {

// A device name is three letters, a digit and a colon, as in "ICF1:"; case does not matter.
bool is_device_name(std::u16string_view name);

// The name with its letters in upper case, the form drivers are registered and traced under.
std::u16string canonical_device_name(std::u16string_view name);

}  // namespace platform::devices
