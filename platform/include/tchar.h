#pragma once

// The panel's C library for text: UTF-16 strings and the wide printf family. The routines
// overload the host's wchar_t ones on WCHAR, so both can be used side by side.
#include <windef.h>

#include <stdarg.h>
#include <stddef.h>
#include <string.h>

typedef int errno_t;
#define STRUNCATE 80
#define _TRUNCATE ((size_t)-1)

#define VANTREL_UTF16_LITERAL(x) u##x
#define _T(x) VANTREL_UTF16_LITERAL(x)
#define TEXT(x) VANTREL_UTF16_LITERAL(x)

size_t wcslen(const WCHAR* string);
int wcscmp(const WCHAR* left, const WCHAR* right);
int wcsncmp(const WCHAR* left, const WCHAR* right, size_t count);
int _wcsicmp(const WCHAR* left, const WCHAR* right);
int _wcsnicmp(const WCHAR* left, const WCHAR* right, size_t count);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t count);
WCHAR* wcscat(WCHAR* dest, const WCHAR* src);
const WCHAR* wcschr(const WCHAR* string, WCHAR unit);
WCHAR* wcschr(WCHAR* string, WCHAR unit);
const WCHAR* wcsrchr(const WCHAR* string, WCHAR unit);
WCHAR* wcsrchr(WCHAR* string, WCHAR unit);
const WCHAR* wcsstr(const WCHAR* string, const WCHAR* part);
WCHAR* wcsstr(WCHAR* string, const WCHAR* part);
// Case is changed in place; the string is returned.
WCHAR* _wcslwr(WCHAR* string);
WCHAR* _wcsupr(WCHAR* string);
int _wtoi(const WCHAR* string);

// The C library's parameter validation. A checked routine given a null argument or a buffer
// too small empties its buffer, where it has one, and calls the invalid-parameter handler; when
// a handler set here returns, the routine fails with its error. The default handler ends the
// program. A null handler restores the default; the one set before is returned.
typedef void (*_invalid_parameter_handler)(const WCHAR* expression, const WCHAR* function,
                                           const WCHAR* file, unsigned int line, UINT_PTR reserved);
_invalid_parameter_handler _set_invalid_parameter_handler(_invalid_parameter_handler handler);

// The checked forms return 0 or an errno value; on failure dest is left empty. wcsncpy_s with
// _TRUNCATE copies what fits and returns STRUNCATE, which is no failure.
errno_t wcscpy_s(WCHAR* dest, size_t count, const WCHAR* src);
errno_t wcsncpy_s(WCHAR* dest, size_t count, const WCHAR* src, size_t max_count);
errno_t wcscat_s(WCHAR* dest, size_t count, const WCHAR* src);
// On failure dest is zeroed.
errno_t memcpy_s(void* dest, size_t dest_size, const void* src, size_t count);
errno_t memmove_s(void* dest, size_t dest_size, const void* src, size_t count);

template <size_t N>
errno_t wcscpy_s(WCHAR (&dest)[N], const WCHAR* src) {
    return wcscpy_s(dest, N, src);
}
template <size_t N>
errno_t wcscat_s(WCHAR (&dest)[N], const WCHAR* src) {
    return wcscat_s(dest, N, src);
}

// The panel's swprintf is the old unbounded form, with no count.
int swprintf(WCHAR* buffer, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args);
// A text that does not fit with its terminator is a failure: an empty buffer and -1.
int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
// At most max_count characters and a terminator, -1 when the text was cut; _TRUNCATE cuts it
// to what fits. A text that does not fit otherwise is a failure, as for swprintf_s.
int _snwprintf_s(WCHAR* buffer, size_t count, size_t max_count, const WCHAR* format, ...);
int _vsnwprintf_s(WCHAR* buffer, size_t count, size_t max_count, const WCHAR* format, va_list args);
// -1 when the text is cut; a text of exactly count characters is not terminated.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

template <size_t N>
int swprintf_s(WCHAR (&buffer)[N], const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = vswprintf_s(buffer, N, format, args);
    va_end(args);
    return written;
}
template <size_t N>
int _snwprintf_s(WCHAR (&buffer)[N], size_t max_count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = _vsnwprintf_s(buffer, N, max_count, format, args);
    va_end(args);
    return written;
}

#define _tcslen wcslen
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcslwr _wcslwr
#define _tcsupr _wcsupr
#define _ttoi _wtoi
#define _tcscpy_s wcscpy_s
#define _tcsncpy_s wcsncpy_s
#define _tcscat_s wcscat_s
#define _stprintf swprintf
#define _vstprintf vswprintf
#define _stprintf_s swprintf_s
#define _vstprintf_s vswprintf_s
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf
#define _sntprintf_s _snwprintf_s
#define _vsntprintf_s _vsnwprintf_s
