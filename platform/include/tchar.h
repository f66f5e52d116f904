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

// The checked forms return 0 or an errno value; on failure dest is left empty.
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
// -1 and an empty buffer when the text and its terminator don't fit.
int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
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
