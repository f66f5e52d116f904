#include "platform/devices/device_name.h"

#include <algorithm>

namespace platform::devices {
namespace {

bool is_ascii_letter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

bool is_device_name(std::u16string_view name) {
    return name.size() == 5 && std::all_of(name.begin(), name.begin() + 3, is_ascii_letter) &&
           name[3] >= u'0' && name[3] <= u'9' && name[4] == u':';
}

std::u16string canonical_device_name(std::u16string_view name) {
    std::u16string canonical(name);
    for (char16_t& c : canonical) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return canonical;
}

}  // namespace platform::devices
