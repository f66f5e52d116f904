#pragma once

#include <winerror.h>

#include <type_traits>

namespace platform {

// A subsystem's Error enum whose enumerators are the core library's error codes (none being
// ERROR_SUCCESS), so that the facade hands them on unchanged.
template <class E>
concept Win32Error =
    std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, DWORD> && requires {
    E::none;
} && static_cast<DWORD>(E::none) == ERROR_SUCCESS;

// The code the facade sets as the last error.
template <Win32Error E>
constexpr DWORD win32_error(E error) {
    return static_cast<DWORD>(error);
}

}  // namespace platform
