#include <tchar.h>
#include <winerror.h>
#include <winnls.h>

#include "platform/panel/panel.h"
#include "platform/text/case_fold.h"
#include "platform/text/code_page.h"
#include "platform/text/format.h"
#include "platform/text/parameter_validation.h"
#include "platform/text/wide_string.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace text = platform::text;

namespace {

using Traits = std::char_traits<WCHAR>;

std::u16string_view view_of(const WCHAR* string) {
    return string == nullptr ? u"" : string;
}

// The first count units of string, or fewer when it ends before.
std::u16string_view prefix_of(const WCHAR* string, size_t count) {
    const WCHAR* end = Traits::find(string, count, u'\0');
    return {string, end == nullptr ? count : static_cast<size_t>(end - string)};
}

int sign_of(int order) {
    return (order > 0) - (order < 0);
}

// A string with its terminator, so that searching for the terminator finds it.
std::u16string_view terminated(const WCHAR* string) {
    return {string, Traits::length(string) + 1};
}

const WCHAR* pointer_into(const WCHAR* string, size_t found) {
    return found == std::u16string_view::npos ? nullptr : string + found;
}

std::optional<text::CodePage> code_page_for(UINT code_page) {
    if (code_page == CP_ACP || code_page == CP_OEMCP) return platform::current_panel().code_page();
    if (!text::CodePage::supports(code_page)) return std::nullopt;
    return text::CodePage(code_page);
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Win32 hands over a converted text only whole: the count needed when capacity is 0, else the
// text if it fits.
template <class Unit>
int deliver(const std::basic_string<Unit>& converted, Unit* out, int capacity) {
    if (capacity == 0) return static_cast<int>(converted.size());
    if (converted.size() > static_cast<size_t>(capacity)) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(converted.begin(), converted.end(), out);
    return static_cast<int>(converted.size());
}

template <class Unit>
std::basic_string_view<Unit> source_of(const Unit* source, int length) {
    return length == -1
               ? std::basic_string_view<Unit>(source, std::char_traits<Unit>::length(source) + 1)
               : std::basic_string_view<Unit>(source, length);
}

template <class Unit, class Out>
bool valid_conversion(const Unit* source, int length, const Out* out, int capacity) {
    return source != nullptr && length != 0 && length >= -1 && capacity >= 0 &&
           (out != nullptr || capacity == 0);
}

// Tells the program's invalid-parameter handler; failure is what the routine returns when the
// handler does.
template <class Result>
Result invalid_parameter(const char* routine, int error, Result failure) {
    platform::current_panel().parameter_validation().invalid_parameter(routine, error);
    return failure;
}

errno_t checked(const char* routine, errno_t error) {
    return error == 0 || error == STRUNCATE ? error : invalid_parameter(routine, error, error);
}

// The checked printf variants: a null argument, a conversion the library does not know, or a
// text that does not fit where the caller asked for no cut, goes to the invalid-parameter
// handler.
int print_checked(const char* routine, WCHAR* buffer, size_t count, size_t max_count,
                  const WCHAR* format, va_list args) {
    if (buffer == nullptr || count == 0 || format == nullptr) {
        return invalid_parameter(routine, EINVAL, -1);
    }
    const text::Formatted formatted = text::format_checked(format, args);
    if (!formatted.well_formed) {
        buffer[0] = u'\0';
        return invalid_parameter(routine, EINVAL, -1);
    }
    const text::CheckedStore stored = text::store_checked(buffer, count, max_count, formatted.text);
    return stored.error == 0 ? stored.written
                             : invalid_parameter(routine, stored.error, stored.written);
}

// _snwprintf_s: nothing at all to write is no error.
int print_counted(const char* routine, WCHAR* buffer, size_t count, size_t max_count,
                  const WCHAR* format, va_list args) {
    if (buffer == nullptr && count == 0 && max_count == 0) return 0;
    return print_checked(routine, buffer, count, max_count, format, args);
}

int print_unbounded(const char* routine, WCHAR* buffer, const WCHAR* format, va_list args) {
    if (buffer == nullptr || format == nullptr) return invalid_parameter(routine, EINVAL, -1);
    return text::store_unbounded(buffer, text::format(format, args));
}

int print_truncated(const char* routine, WCHAR* buffer, size_t count, const WCHAR* format,
                    va_list args) {
    if ((buffer == nullptr && count > 0) || format == nullptr) {
        return invalid_parameter(routine, EINVAL, -1);
    }
    return text::store_truncated(buffer, count, text::format(format, args));
}

}  // namespace

_invalid_parameter_handler _set_invalid_parameter_handler(_invalid_parameter_handler handler) {
    return platform::current_panel().parameter_validation().set_handler(handler);
}

size_t wcslen(const WCHAR* string) {
    return Traits::length(string);
}

int wcscmp(const WCHAR* left, const WCHAR* right) {
    return sign_of(std::u16string_view(left).compare(right));
}

int wcsncmp(const WCHAR* left, const WCHAR* right, size_t count) {
    return sign_of(prefix_of(left, count).compare(prefix_of(right, count)));
}

int _wcsicmp(const WCHAR* left, const WCHAR* right) {
    return text::compare_no_case(left, right);
}

int _wcsnicmp(const WCHAR* left, const WCHAR* right, size_t count) {
    return text::compare_no_case(prefix_of(left, count), prefix_of(right, count));
}

WCHAR* wcscpy(WCHAR* dest, const WCHAR* src) {
    return Traits::copy(dest, src, Traits::length(src) + 1);
}

// As in C: at most count units, padded with terminators, unterminated when src is that long.
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t count) {
    const std::u16string_view copied = prefix_of(src, count);
    Traits::copy(dest, copied.data(), copied.size());
    Traits::assign(dest + copied.size(), count - copied.size(), u'\0');
    return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* src) {
    wcscpy(dest + Traits::length(dest), src);
    return dest;
}

const WCHAR* wcschr(const WCHAR* string, WCHAR unit) {
    return pointer_into(string, terminated(string).find(unit));
}

WCHAR* wcschr(WCHAR* string, WCHAR unit) {
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(string), unit));
}

const WCHAR* wcsrchr(const WCHAR* string, WCHAR unit) {
    return pointer_into(string, terminated(string).rfind(unit));
}

WCHAR* wcsrchr(WCHAR* string, WCHAR unit) {
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(string), unit));
}

const WCHAR* wcsstr(const WCHAR* string, const WCHAR* part) {
    return pointer_into(string, std::u16string_view(string).find(part));
}

WCHAR* wcsstr(WCHAR* string, const WCHAR* part) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(string), part));
}

WCHAR* _wcslwr(WCHAR* string) {
    if (string != nullptr) text::make_lower({string, Traits::length(string)});
    return string;
}

WCHAR* _wcsupr(WCHAR* string) {
    if (string != nullptr) text::make_upper({string, Traits::length(string)});
    return string;
}

int _wtoi(const WCHAR* string) {
    return text::parse_leading_int(view_of(string));
}

errno_t wcscpy_s(WCHAR* dest, size_t count, const WCHAR* src) {
    return checked("wcscpy_s", text::checked_copy(dest, count, src));
}

errno_t wcsncpy_s(WCHAR* dest, size_t count, const WCHAR* src, size_t max_count) {
    return checked("wcsncpy_s", text::checked_copy_prefix(dest, count, src, max_count));
}

errno_t wcscat_s(WCHAR* dest, size_t count, const WCHAR* src) {
    return checked("wcscat_s", text::checked_append(dest, count, src));
}

errno_t memcpy_s(void* dest, size_t dest_size, const void* src, size_t count) {
    return checked("memcpy_s", text::checked_move(dest, dest_size, src, count));
}

errno_t memmove_s(void* dest, size_t dest_size, const void* src, size_t count) {
    return checked("memmove_s", text::checked_move(dest, dest_size, src, count));
}

int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args) {
    return print_unbounded("vswprintf", buffer, format, args);
}

int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    return print_checked("vswprintf_s", buffer, count, count, format, args);
}

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    return print_truncated("_vsnwprintf", buffer, count, format, args);
}

int _vsnwprintf_s(WCHAR* buffer, size_t count, size_t max_count, const WCHAR* format,
                  va_list args) {
    return print_counted("_vsnwprintf_s", buffer, count, max_count, format, args);
}

int swprintf(WCHAR* buffer, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = print_unbounded("swprintf", buffer, format, args);
    va_end(args);
    return written;
}

int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = print_checked("swprintf_s", buffer, count, count, format, args);
    va_end(args);
    return written;
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = print_truncated("_snwprintf", buffer, count, format, args);
    va_end(args);
    return written;
}

int _snwprintf_s(WCHAR* buffer, size_t count, size_t max_count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = print_counted("_snwprintf_s", buffer, count, max_count, format, args);
    va_end(args);
    return written;
}

UINT GetACP() {
    return platform::current_panel().code_page().number();
}

int WideCharToMultiByte(UINT code_page, DWORD /*flags*/, LPCWSTR wide, int wide_length, LPSTR bytes,
                        int byte_capacity, LPCSTR default_char, LPBOOL used_default_char) {
    if (!valid_conversion(wide, wide_length, bytes, byte_capacity)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::optional<text::CodePage> target = code_page_for(code_page);
    if (!target) return fail(ERROR_INVALID_PARAMETER);
    const text::Encoded encoded =
        target->encode(source_of(wide, wide_length), default_char == nullptr ? "?" : default_char);
    if (used_default_char != nullptr) *used_default_char = encoded.used_default_char;
    return deliver(encoded.bytes, bytes, byte_capacity);
}

int MultiByteToWideChar(UINT code_page, DWORD /*flags*/, LPCSTR bytes, int byte_length, LPWSTR wide,
                        int wide_capacity) {
    if (!valid_conversion(bytes, byte_length, wide, wide_capacity)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::optional<text::CodePage> source = code_page_for(code_page);
    if (!source) return fail(ERROR_INVALID_PARAMETER);
    return deliver(source->decode(source_of(bytes, byte_length)), wide, wide_capacity);
}
