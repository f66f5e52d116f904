#pragma once

#include <cstdint>
#include <string_view>

namespace platform::text {

// The C library's parameter validation in one program. A checked routine given arguments it
// cannot work with first does what the C library does to its buffer (empties it, say), then
// calls the invalid-parameter handler. A handler the program sets may return, and the routine
// then fails with its error; the default one ends the program, as on the device.
class ParameterValidation {
public:
    // As _set_invalid_parameter_handler takes it; a release C library passes nulls and 0.
    using Handler = void (*)(const char16_t* expression, const char16_t* function,
                             const char16_t* file, unsigned line, std::uintptr_t reserved);

    // Null restores the default. Returns the handler set before, null for the default.
    Handler set_handler(Handler handler);

    // Called by routine when its arguments are invalid (error: EINVAL or ERANGE); returns only
    // when the program's handler returns. The default throws Fault.
    void invalid_parameter(std::string_view routine, int error) const;

private:
    Handler m_handler = nullptr;
};

}  // namespace platform::text
