#pragma once

// The panel's C library for UTF-16 text: the string routines and the wide printf family, with
// their checked forms. On the device they are its C library's, on its 16-bit wchar_t. The host's
// C headers are on a 32-bit wchar_t, so the panel's are declared here on char16_t (WCHAR),
// overloading the host's; windows.h brings them, so that the launcher reaches them through the
// framework's headers as it reaches the C library's on the device.
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

typedef int errno_t;
#define STRUNCATE 80
#define _TRUNCATE ((size_t)-1)

size_t wcslen(const char16_t* string);
int wcscmp(const char16_t* left, const char16_t* right);
int wcsncmp(const char16_t* left, const char16_t* right, size_t count);
int _wcsicmp(const char16_t* left, const char16_t* right);
int _wcsnicmp(const char16_t* left, const char16_t* right, size_t count);
char16_t* wcscpy(char16_t* dest, const char16_t* src);
char16_t* wcsncpy(char16_t* dest, const char16_t* src, size_t count);
char16_t* wcscat(char16_t* dest, const char16_t* src);
const char16_t* wcschr(const char16_t* string, char16_t unit);
char16_t* wcschr(char16_t* string, char16_t unit);
const char16_t* wcsrchr(const char16_t* string, char16_t unit);
char16_t* wcsrchr(char16_t* string, char16_t unit);
const char16_t* wcsstr(const char16_t* string, const char16_t* part);
char16_t* wcsstr(char16_t* string, const char16_t* part);
// Case is changed in place; the string is returned.
char16_t* _wcslwr(char16_t* string);
char16_t* _wcsupr(char16_t* string);
int _wtoi(const char16_t* string);

// The C library's parameter validation. A checked routine given a null argument or a buffer
// too small empties its buffer, where it has one, and calls the invalid-parameter handler; when
// a handler set here returns, the routine fails with its error. The default handler ends the
// program. A null handler restores the default; the one set before is returned.
typedef void (*_invalid_parameter_handler)(const char16_t* expression, const char16_t* function,
                                           const char16_t* file, unsigned int line,
                                           uintptr_t reserved);
_invalid_parameter_handler _set_invalid_parameter_handler(_invalid_parameter_handler handler);

// The checked forms return 0 or an errno value; on failure dest is left empty. wcsncpy_s with
// _TRUNCATE copies what fits and returns STRUNCATE, which is no failure; with a count of 0 it
// needs no src, and with no dest and a count of 0 it is no error.
errno_t wcscpy_s(char16_t* dest, size_t count, const char16_t* src);
errno_t wcsncpy_s(char16_t* dest, size_t count, const char16_t* src, size_t max_count);
errno_t wcscat_s(char16_t* dest, size_t count, const char16_t* src);
// On failure dest is zeroed.
errno_t memcpy_s(void* dest, size_t dest_size, const void* src, size_t count);
errno_t memmove_s(void* dest, size_t dest_size, const void* src, size_t count);

template <size_t N>
errno_t wcscpy_s(char16_t (&dest)[N], const char16_t* src) {
    return wcscpy_s(dest, N, src);
}
template <size_t N>
errno_t wcscat_s(char16_t (&dest)[N], const char16_t* src) {
    return wcscat_s(dest, N, src);
}

// The panel's swprintf is the old unbounded form, with no count.
int swprintf(char16_t* buffer, const char16_t* format, ...);
int vswprintf(char16_t* buffer, const char16_t* format, va_list args);
// A text that does not fit with its terminator is a failure: an empty buffer and -1. So is a
// conversion the library does not know, which the unchecked forms print as its character alone.
int swprintf_s(char16_t* buffer, size_t count, const char16_t* format, ...);
int vswprintf_s(char16_t* buffer, size_t count, const char16_t* format, va_list args);
// At most max_count characters and a terminator, -1 when the text was cut; _TRUNCATE cuts it
// to what fits. A text that does not fit otherwise is a failure, as for swprintf_s.
int _snwprintf_s(char16_t* buffer, size_t count, size_t max_count, const char16_t* format, ...);
int _vsnwprintf_s(char16_t* buffer, size_t count, size_t max_count, const char16_t* format,
                  va_list args);
// -1 when the text is cut; a text of exactly count characters is not terminated.
int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...);
int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);

template <size_t N>
int swprintf_s(char16_t (&buffer)[N], const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = vswprintf_s(buffer, N, format, args);
    va_end(args);
    return written;
}
template <size_t N>
int _snwprintf_s(char16_t (&buffer)[N], size_t max_count, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = _vsnwprintf_s(buffer, N, max_count, format, args);
    va_end(args);
    return written;
}
