/* The C library's wide formatter and string routines as a launcher uses them: conversions,
   flags, widths and sizes through swprintf_s; how _snwprintf and the unbounded swprintf hand
   back their text; what the older library does where later ones differ (exponents, unknown
   conversions, the F and N sizes, %n); and the checked copies with room enough, with _TRUNCATE
   or with nothing to copy. */
#include "observe.h"

#include <stdarg.h>
#include <string.h>

/* Runs the wide formatting, copying and comparing routines on fixed arguments and hands their
   return values and resulting text to the observe helpers. The formatting and copying cases go
   through wrappers that end in report, which gives them matching ".returns" and ".text" labels.
   Later cases in main share two local buffers and some build on what the call before left there,
   so their order matters. */
#define ROOM 128

/* The length goes on to observe_text unchanged: callers pass -1, except truncated, whose buffer
   may hold no terminator. */
static void report(const char* name, int returned, const WCHAR* text, int length) {
    char label[96];
    snprintf(label, sizeof label, "%s.returns", name);
    observe(label, "%d", returned);
    snprintf(label, sizeof label, "%s.text", name);
    observe_text(label, text, length);
}

static void WINAPIV formatted(const char* name, const WCHAR* format, ...) {
    WCHAR text[ROOM];
    int returned;
    va_list args;
    va_start(args, format);
    /* The size counts WCHAR units with the terminator, so a case may produce at most 127 units. */
    returned = vswprintf_s(text, ROOM, format, args);
    va_end(args);
    report(name, returned, text, -1);
}

/* _snwprintf into count units of a buffer whose other units hold '#'. */
static void truncated(const char* name, size_t count) {
    WCHAR text[16];
    int returned;
    size_t i;
    /* The filler shows which units the call left alone, and so whether it wrote a terminator. */
    for (i = 0; i < 16; ++i) text[i] = '#';
    /* The full text "abc-12" is six units: a count of 12 leaves space for a terminator, 6 holds
       the text without one, and 4 cuts it. */
    returned = _snwprintf(text, count, TEXT("%s-%d"), TEXT("abc"), 12);
    report(name, returned, text, 8);
}

/* The unbounded swprintf, which has no invalid-parameter check to make. */
static void WINAPIV unbounded(const char* name, const WCHAR* format, ...) {
    WCHAR text[ROOM];
    int returned;
    va_list args;
    va_start(args, format);
    returned = vswprintf(text, format, args);
    va_end(args);
    report(name, returned, text, -1);
}

static void copied(const char* name, errno_t returned, const WCHAR* text) {
    report(name, (int)returned, text, -1);
}

/* A handler that returns, so that a call the library refuses shows what it does after. It has
   the C library's convention, as WINAPIV has for the variadic calls. */
#ifndef __cdecl
#define __cdecl
#endif

static int handler_calls;

static void __cdecl count_call(const WCHAR* expression, const WCHAR* function, const WCHAR* file,
                               unsigned int line, uintptr_t reserved) {
    (void)expression;
    (void)function;
    (void)file;
    (void)line;
    (void)reserved;
    ++handler_calls;
}

int main(void) {
    WCHAR text[ROOM];
    WCHAR eight_units[8];
    int returned;

    formatted("decimal", TEXT("%d|%i|%u"), 42, -42, 42u);
    formatted("int_min", TEXT("%d"), (int)0x80000000);
    formatted("unsigned_wraps", TEXT("%u"), (unsigned)-1);
    formatted("width", TEXT("[%5d][%-5d][%05d]"), 42, 42, 42);
    formatted("signs", TEXT("[%+d][% d][%+d]"), 42, 42, -42);
    formatted("precision", TEXT("[%.3d][%8.3d][%.0d]"), 7, 7, 0);
    formatted("hex", TEXT("%x|%X|%#x|%#X|%08X"), 255, 255, 255, 255, 0xBEEF);
    formatted("octal", TEXT("%o|%#o"), 8, 8);
    formatted("star_width", TEXT("[%*d][%-*d][%.*s]"), 6, 1, 6, 2, 2, TEXT("abcdef"));
    formatted("short", TEXT("%hd|%hu"), 70000, -1);
    formatted("long", TEXT("%ld|%lu|%lx"), -5, 4000000000u, 0xABCDu);
    formatted("long_long", TEXT("%lld|%llu"), -9000000000LL, 18000000000ULL);
    formatted("i64", TEXT("%I64d|%I64X"), -9000000000LL, 0x123456789ULL);
    formatted("wide_string", TEXT("[%s][%ls][%10s][%-10s][%.2s]"), TEXT("wide"), TEXT("ls"),
              TEXT("right"), TEXT("left"), TEXT("cut"));
    formatted("byte_string", TEXT("[%hs][%S]"), "hs", "S");
    formatted("null_string", TEXT("[%s]"), (const WCHAR*)NULL);
    formatted("characters", TEXT("[%c][%hc][%C][%3c]"), (int)'w', (int)'h', (int)'C', (int)'r');
    formatted("hangul", TEXT("%s \uD55C"), TEXT("\uD30C\uC77C"));
    formatted("percent", TEXT("100%%"));
    formatted("fixed", TEXT("%.2f|%8.3f|%-8.1f|%f"), 3.14159, 2.5, -1.25, 0.1);
    formatted("exponent", TEXT("%e|%.2E"), 12345.678, 0.000123);
    formatted("general", TEXT("%g|%g|%g|%G"), 0.0001, 0.00001, 123456789.0, 1e20);
    formatted("exponent_three_digits", TEXT("%e|%E|%.0e|%e|%.3e"), 1e8, 1e-8, 5e100, 1e-300, 0.0);
    formatted("general_exponents", TEXT("%g|%G|%.3g|%g|%#g"), 1e8, 1.5e-10, 1e100, 1e-300, 1e-5);
    formatted("launch_path", TEXT("\\Flash Disk\\Run\\Run1\\%s"), TEXT("Panel.exe"));

    returned = swprintf_s(text, 4, TEXT("%s"), TEXT("abc"));
    report("swprintf_s.exact_fit", returned, text, -1);

    truncated("snwprintf.room_to_spare", 12);
    truncated("snwprintf.exact_fit", 6);
    truncated("snwprintf.too_small", 4);
    truncated("snwprintf.no_room", 0);

    returned = swprintf(text, TEXT("%s\\%s"), TEXT("Windows"), TEXT("Desktop"));
    report("swprintf_unbounded", returned, text, -1);

    /* Conversions the library of the device's era takes otherwise than a later one. The
       checked form refuses an unknown one: a handler that returns lets it go on to fail. */
    _set_invalid_parameter_handler(count_call);
    unbounded("unknown_conversion", TEXT("[%b][%3b][%-3k]|%d"), 5);
    formatted("unknown_conversion.checked", TEXT("[%b]|%d"), 5);
    unbounded("far_near", TEXT("%Fs|%Ns|%Fd|%Nx|%.1Ff|%-4Nd|"), TEXT("far"), TEXT("near"), 5, 255,
              2.5, 7);
    unbounded("capital_f", TEXT("[%F]"), 1.5);
    {
        int written[2] = {-1, -1};
        int checked_written = -1;
        returned = swprintf(text, TEXT("abc%n|%n%s"), &written[0], &written[1], TEXT("de"));
        report("count_so_far", returned, text, -1);
        observe("count_so_far.stored", "%d %d", written[0], written[1]);
        handler_calls = 0;
        formatted("count_so_far.checked", TEXT("ab%n|%d"), &checked_written, 3);
        observe("count_so_far.checked.stored", "%d", checked_written);
        observe("count_so_far.checked.handler_calls", "%d", handler_calls);
    }
    _set_invalid_parameter_handler(NULL);

    copied("wcscpy_s.fits", wcscpy_s(eight_units, 8, TEXT("1234567")), eight_units);
    copied("wcscat_s.fits", wcscat_s(eight_units, 8, TEXT("")), eight_units);
    wcscpy_s(eight_units, 8, TEXT("ab"));
    copied("wcscat_s.fills", wcscat_s(eight_units, 8, TEXT("cdefg")), eight_units);
    copied("wcsncpy_s.prefix", wcsncpy_s(eight_units, 8, TEXT("abcdef"), 3), eight_units);
    copied("wcsncpy_s.truncate_fits", wcsncpy_s(eight_units, 8, TEXT("abc"), _TRUNCATE),
           eight_units);
    copied("wcsncpy_s.truncate_exact", wcsncpy_s(eight_units, 4, TEXT("abc"), _TRUNCATE),
           eight_units);
    copied("wcsncpy_s.truncate_cuts", wcsncpy_s(eight_units, 4, TEXT("abcdef"), _TRUNCATE),
           eight_units);
    copied("wcsncpy_s.face_name", wcsncpy_s(eight_units, 8, TEXT("NanumGothicCoding"), _TRUNCATE),
           eight_units);
    copied("wcsncpy_s.nothing_to_nowhere", wcsncpy_s(NULL, 0, TEXT("abc"), 0), NULL);
    wcscpy_s(eight_units, 8, TEXT("old"));
    copied("wcsncpy_s.nothing_from_null", wcsncpy_s(eight_units, 8, NULL, 0), eight_units);
    observe("memcpy_s.fits", "%d", (int)memcpy_s(eight_units, sizeof eight_units, "xy", 2));

    wcscpy_s(text, ROOM, TEXT("PANEL.Exe"));
    observe_text("wcslwr", _wcslwr(text), -1);
    observe_text("wcsupr", _wcsupr(text), -1);
    observe("wcsicmp.same", "%d", _wcsicmp(TEXT("Panel.EXE"), TEXT("panel.exe")));
    observe("wcsicmp.before", "%s", _wcsicmp(TEXT("abc"), TEXT("ABD")) < 0 ? "negative" : "not");
    observe("wcsicmp.underscore", "%s",
            _wcsicmp(TEXT("a_b"), TEXT("aZb")) < 0 ? "negative" : "positive");
    observe("wcsnicmp", "%d", _wcsnicmp(TEXT("Setup.exe"), TEXT("SETUP.bak"), 6));
    observe("wtoi", "%d %d %d %d", _wtoi(TEXT(" 42abc")), _wtoi(TEXT("-7")), _wtoi(TEXT("x")),
            _wtoi(TEXT("+13")));
    return 0;
}
