// The panel's text conversions with arbitrary texts and the buffers callers give them.
//
// MultiByteToWideChar and WideCharToMultiByte for code pages 1252 and 949, by number and as the
// panel's CP_ACP: the count asked for is what a buffer of that size receives; a smaller buffer
// fails with ERROR_INSUFFICIENT_BUFFER; nothing is written past the capacity given; a
// terminated source gives a terminated result; code page 1252 has one byte a character; and
// every character of a text, beyond the BMP or an unpaired surrogate too, converts back to
// itself or stands as the default char, which the call reports exactly when one does.
//
// The wide printf (swprintf, swprintf_s, _snwprintf and CString::Format) with one conversion of
// any flags, width, precision and size between literal texts: numbers read as the C library
// prints them, but for the exponent's three digits at least, characters, strings and pointers as
// the panel's printf describes them, %n as the count of the text before it, an unknown
// conversion as its character alone, which swprintf_s refuses; and each form stores,
// terminates, cuts and reports the text as it promises.
#include <afxstr.h>
#include <windows.h>

#include "fuzz/support/require.h"
#include "platform/panel/panel.h"
#include "platform/text/utf.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using fuzzing::require;

// Units after the capacity a call is given; none may change.
constexpr std::size_t guard_units = 16;
constexpr char16_t wide_guard = 0xBEEF;
constexpr char narrow_guard = '\x5A';

// --- Code pages ---

struct CodePageCase {
    UINT number;  // as the caller passes it
    unsigned code_page;
    platform::Panel* panel;
};

platform::Panel& panel_with_code_page(unsigned code_page) {
    static const auto make = [](unsigned number) {
        platform::Profile profile = platform::default_profile();
        profile.code_page = number;
        return platform::Panel::in_memory(profile);
    };
    static const std::unique_ptr<platform::Panel> western = make(1252);
    static const std::unique_ptr<platform::Panel> korean = make(949);
    return code_page == 949 ? *korean : *western;
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// The characters of a UTF-16 text: a surrogate pair is one, an unpaired surrogate another.
std::vector<std::u16string_view> characters_of(std::u16string_view text) {
    std::vector<std::u16string_view> characters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair =
            i + 1 < text.size() && is_high_surrogate(text[i]) && is_low_surrogate(text[i + 1]);
        characters.push_back(text.substr(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return characters;
}

// A character of a text to encode, often one the code pages treat specially: a unit of its own
// (a surrogate among them, paired or not by chance) or, beyond the BMP, a surrogate pair.
void append_interesting_character(FuzzedDataProvider& data, std::u16string& text) {
    static constexpr char32_t ranges[][2] = {
        {0x0000, 0x007F},   {0x0080, 0x00FF},    {0x0100, 0x02FF}, {0x2000, 0x20FF},
        {0x3130, 0x318F},   {0xAC00, 0xD7A3},    {0x4E00, 0x9FFF}, {0xD800, 0xDFFF},
        {0xE000, 0xF8FF},   {0xFF00, 0xFFFF},    {0x0000, 0xFFFF}, {0xE0000, 0xE007F},
        {0x10000, 0x1FFFF}, {0x10000, 0x10FFFF},
    };
    const auto& range = ranges[data.ConsumeIntegralInRange<std::size_t>(0, std::size(ranges) - 1)];
    const char32_t character = data.ConsumeIntegralInRange<char32_t>(range[0], range[1]);
    if (character < 0x10000) {
        text += static_cast<char16_t>(character);
    } else {
        text += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    }
}

// The source as a caller hands it: its length, or -1 with a terminator at its first zero.
template <class Unit>
struct Source {
    std::basic_string<Unit> units;  // what the call reads, a terminator included when -1
    int length;
};

template <class Unit>
Source<Unit> source_of(std::basic_string<Unit> units, bool terminated) {
    if (!terminated) {
        const int length = static_cast<int>(units.size());
        return {std::move(units), length};
    }
    units.resize(std::min(units.find(Unit{}), units.size()));
    units.push_back(Unit{});
    return {std::move(units), -1};
}

// The count a source needs, then the conversion into exactly that room and into less: the
// result is what the count promised, the smaller buffer fails as Win32 does, and no call writes
// past its capacity. Returns the result; an empty source is refused.
template <class Unit, class Convert>
std::optional<std::basic_string<Unit>> convert_checked(FuzzedDataProvider& data, Convert convert,
                                                       Unit guard, int source_length) {
    SetLastError(ERROR_SUCCESS);
    const int needed = convert(nullptr, 0);
    if (source_length == 0) {
        require(needed == 0 && GetLastError() == ERROR_INVALID_PARAMETER,
                "an empty source is refused with ERROR_INVALID_PARAMETER");
        return std::nullopt;
    }
    require(needed > 0, "a text of one unit or more needs room");
    const bool terminated = source_length == -1;

    std::vector<Unit> buffer(needed + guard_units, guard);
    require(convert(buffer.data(), needed) == needed, "the room asked for is enough");
    require(std::all_of(buffer.begin() + needed, buffer.end(),
                        [guard](Unit unit) { return unit == guard; }),
            "a conversion writes nothing past the room it was given");
    const std::basic_string<Unit> converted(buffer.begin(), buffer.begin() + needed);
    if (terminated) {
        require(converted.back() == Unit{} && converted.find(Unit{}) == converted.size() - 1,
                "a terminated text converts to one terminated text");
    }

    if (needed > 1) {
        const int short_room = data.ConsumeIntegralInRange(1, needed - 1);
        std::vector<Unit> small(short_room + guard_units, guard);
        SetLastError(ERROR_SUCCESS);
        require(
            convert(small.data(), short_room) == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER,
            "too little room fails with ERROR_INSUFFICIENT_BUFFER");
        require(std::all_of(small.begin() + short_room, small.end(),
                            [guard](Unit unit) { return unit == guard; }),
                "a conversion without room writes nothing past what it was given");
    }
    return converted;
}

std::u16string decoded(UINT code_page, std::string_view bytes) {
    const int length = static_cast<int>(bytes.size());
    std::u16string text(MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0), u'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), length, text.data(),
                        static_cast<int>(text.size()));
    return text;
}

void check_decoding(FuzzedDataProvider& data, const CodePageCase& page) {
    const bool terminated = data.ConsumeBool();
    const Source<char> source =
        source_of(data.ConsumeBytesAsString(data.ConsumeIntegralInRange(1, 64)), terminated);
    const auto convert = [&](WCHAR* out, int room) {
        return MultiByteToWideChar(page.number, 0, source.units.data(), source.length, out, room);
    };
    const auto converted = convert_checked(data, convert, wide_guard, source.length);
    if (!converted) return;
    const std::u16string& text = *converted;

    if (page.code_page == 1252) {
        require(text.size() == source.units.size(), "code page 1252 has one byte a character");
    } else {
        require(text.size() <= source.units.size(), "no byte becomes two characters");
    }
    if (text.find(u'\uFFFD') != std::u16string::npos) return;
    BOOL used_default = FALSE;
    std::string bytes(source.units.size() + guard_units, narrow_guard);
    const int written =
        WideCharToMultiByte(page.number, 0, text.data(), static_cast<int>(text.size()),
                            bytes.data(), static_cast<int>(bytes.size()), nullptr, &used_default);
    bytes.resize(std::max(written, 0));
    require(bytes == source.units && !used_default,
            "bytes that decode without a replacement encode back to themselves");
}

void check_encoding(FuzzedDataProvider& data, const CodePageCase& page) {
    static const char* const default_chars[] = {nullptr, "?", "*", "#"};
    const char* default_char =
        default_chars[data.ConsumeIntegralInRange<std::size_t>(0, std::size(default_chars) - 1)];
    const bool terminated = data.ConsumeBool();
    std::u16string units;
    for (int count = data.ConsumeIntegralInRange(1, 32); count > 0; --count) {
        append_interesting_character(data, units);
    }
    const Source<char16_t> source = source_of(std::move(units), terminated);

    BOOL used_default = FALSE;
    const auto convert = [&](char* out, int room) {
        return WideCharToMultiByte(page.number, 0, source.units.data(), source.length, out, room,
                                   default_char, &used_default);
    };
    const auto converted = convert_checked(data, convert, narrow_guard, source.length);
    if (!converted) return;
    const std::string& bytes = *converted;

    std::string unreported(bytes.size(), '\0');
    require(WideCharToMultiByte(page.number, 0, source.units.data(), source.length,
                                unreported.data(), static_cast<int>(unreported.size()),
                                default_char, nullptr) == static_cast<int>(bytes.size()) &&
                unreported == bytes,
            "the bytes do not depend on whether the caller asks about replacements");

    const std::vector<std::u16string_view> characters = characters_of(source.units);
    if (page.code_page == 1252) {
        require(bytes.size() == characters.size(), "code page 1252 has one byte a character");
    } else {
        require(bytes.size() >= characters.size() && bytes.size() <= 2 * characters.size(),
                "code page 949 has one or two bytes a character");
    }

    // Every character comes back as itself or stands as the default char, and the call reports
    // exactly whether one does: none is dropped, split or silently made another.
    const std::u16string back = decoded(page.number, bytes);
    const std::vector<std::u16string_view> back_characters = characters_of(back);
    require(back_characters.size() == characters.size(),
            "each character becomes one character of the code page");
    const std::u16string replacement = decoded(page.number, default_char ? default_char : "?");
    bool replaced = false;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (back_characters[i] == characters[i]) continue;
        require(back_characters[i] == replacement,
                "a character that is not converted becomes the default char");
        replaced = true;
    }
    require(replaced == (used_default != FALSE),
            "a character that is not converted is reported, and only then");
}

void check_code_page(FuzzedDataProvider& data) {
    const unsigned code_page = data.ConsumeBool() ? 949 : 1252;
    platform::Panel& panel = panel_with_code_page(code_page);
    const platform::PanelScope scope(panel);
    const CodePageCase page{data.ConsumeBool() ? CP_ACP : code_page, code_page, &panel};
    if (data.ConsumeBool()) {
        check_decoding(data, page);
    } else {
        check_encoding(data, page);
    }
}

// --- The wide printf ---

enum class Argument {
    none,
    int32,
    int64,
    uint32,
    uint64,
    floating,
    wide_text,
    narrow_text,
    pointer,
    count  // %n: where the count of characters so far goes
};

struct ConversionKind {
    char letter;
    Argument argument;
    const char* const* sizes;  // the size prefixes that may go with it, ending in nullptr
};

// F and N, taken and ignored, may stand beside any other size.
const char* const integer_sizes[] = {"",  "h", "l", "ll", "I64",  "I32",
                                     "w", "F", "N", "Nh", nullptr};
const char* const floating_sizes[] = {"", "l", "F", nullptr};
const char* const text_sizes[] = {"", "h", "l", "w", "N", "Fl", nullptr};
const char* const no_sizes[] = {"", nullptr};

// The argument a conversion reads; strings and characters are sorted out by their letter.
constexpr ConversionKind conversion_kinds[] = {
    {'d', Argument::int32, integer_sizes},
    {'i', Argument::int32, integer_sizes},
    {'u', Argument::uint32, integer_sizes},
    {'o', Argument::uint32, integer_sizes},
    {'x', Argument::uint32, integer_sizes},
    {'X', Argument::uint32, integer_sizes},
    {'e', Argument::floating, floating_sizes},
    {'E', Argument::floating, floating_sizes},
    {'f', Argument::floating, floating_sizes},
    {'g', Argument::floating, floating_sizes},
    {'G', Argument::floating, floating_sizes},
    {'c', Argument::int32, text_sizes},
    {'C', Argument::int32, text_sizes},
    {'s', Argument::wide_text, text_sizes},
    {'S', Argument::wide_text, text_sizes},
    {'p', Argument::pointer, no_sizes},
    {'%', Argument::none, no_sizes},
    {'n', Argument::count, no_sizes},
    // Unknown to the panel: the character alone. (F is a size, no conversion.)
    {'k', Argument::none, no_sizes},
    {'L', Argument::none, no_sizes},
};

struct Conversion {
    const ConversionKind* kind;
    std::string flags;
    std::string size;
    std::string width;      // digits, "*" or nothing
    std::string precision;  // ".", "." and digits, ".*" or nothing
    int width_argument = 0;
    int precision_argument = 0;
    Argument argument = Argument::none;

    std::string spec(std::string_view size_written) const {
        return "%" + flags + width + precision + std::string(size_written) + kind->letter;
    }
    bool has(char flag) const { return flags.find(flag) != std::string::npos; }
    bool width_star() const { return width == "*"; }
    bool precision_star() const { return precision == ".*"; }
    bool unknown() const { return argument == Argument::none && kind->letter != '%'; }
    bool narrow() const {
        const bool wide_size = size.find_first_of("lw") != std::string::npos;
        return kind->letter == 'c' || kind->letter == 's' ? size == "h" : !wide_size;
    }
    int field_width() const {
        if (width_star()) return width_argument < 0 ? -width_argument : width_argument;
        return width.empty() ? 0 : std::stoi(width);
    }
    bool left() const { return has('-') || (width_star() && width_argument < 0); }
    // -1 when none is given.
    int field_precision() const {
        if (precision_star()) return precision_argument < 0 ? -1 : precision_argument;
        return precision.empty() ? -1 : precision == "." ? 0 : std::stoi(precision.substr(1));
    }
};

Conversion conversion_of(FuzzedDataProvider& data) {
    Conversion conversion;
    conversion.kind = &conversion_kinds[data.ConsumeIntegralInRange<std::size_t>(
        0, std::size(conversion_kinds) - 1)];
    conversion.argument = conversion.kind->argument;
    std::size_t sizes = 0;
    while (conversion.kind->sizes[sizes] != nullptr) ++sizes;
    conversion.size =
        conversion.kind->sizes[data.ConsumeIntegralInRange<std::size_t>(0, sizes - 1)];
    // A bare "%%": what a field does to it differs between C libraries.
    if (conversion.kind->letter == '%') return conversion;

    for (const char flag : {'-', '+', ' ', '#', '0'}) {
        if (data.ConsumeBool()) conversion.flags += flag;
    }
    // Within a field's reach: the panel caps wider fields, which C does not.
    constexpr int widest = 300;
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 1:
            conversion.width = std::to_string(data.ConsumeIntegralInRange(1, widest));
            break;
        case 2:
            conversion.width = "*";
            conversion.width_argument = data.ConsumeIntegralInRange(-widest, widest);
            break;
    }
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 1:
            conversion.precision = ".";
            break;
        case 2:
            conversion.precision = "." + std::to_string(data.ConsumeIntegralInRange(0, widest));
            break;
        case 3:
            conversion.precision = ".*";
            conversion.precision_argument = data.ConsumeIntegralInRange(-widest, widest);
            break;
    }

    const bool wide_integer = conversion.size == "ll" || conversion.size == "I64";
    if (conversion.argument == Argument::int32 && wide_integer)
        conversion.argument = Argument::int64;
    if (conversion.argument == Argument::uint32 && wide_integer) {
        conversion.argument = Argument::uint64;
    }
    if (conversion.argument == Argument::wide_text && conversion.narrow()) {
        conversion.argument = Argument::narrow_text;
    }
    return conversion;
}

// Literal text around the conversion: its own '%' doubled in the format, single in the result.
struct Literal {
    std::u16string format;
    std::u16string text;
};

Literal literal_of(FuzzedDataProvider& data) {
    Literal literal;
    for (int count = data.ConsumeIntegralInRange(0, 8); count > 0; --count) {
        const char16_t unit = data.ConsumeIntegralInRange<char16_t>(1, 0xFFFF);
        literal.format += unit;
        if (unit == u'%') literal.format += u'%';
        literal.text += unit;
    }
    return literal;
}

std::u16string widened(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// A finite floating-point number as the C library prints it, but with the exponent of at least
// three digits that the panel's writes; then its field, filled as C fills it.
std::u16string floating_field(const Conversion& conversion, double value) {
    const int precision = conversion.field_precision();
    std::string spec = "%" + conversion.flags;
    if (precision >= 0) spec += "." + std::to_string(precision);
    spec += conversion.kind->letter;
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    std::string number(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(number.data(), number.size(), spec.c_str(), value);
    number.resize(length);
    const std::size_t e = number.find_first_of("eE");
    if (e != std::string::npos) {
        const std::size_t digits = number.size() - (e + 2);
        if (digits < 3) number.insert(e + 2, 3 - digits, '0');
    }
    const std::size_t width = static_cast<std::size_t>(conversion.field_width());
    if (number.size() < width) {
        const std::size_t fill = width - number.size();
        if (conversion.left()) {
            number.append(fill, ' ');
        } else if (conversion.has('0')) {
            const bool signed_number = number[0] == '-' || number[0] == '+' || number[0] == ' ';
            number.insert(signed_number ? 1 : 0, fill, '0');
        } else {
            number.insert(0, fill, ' ');
        }
    }
    return widened(number);
}

// A field as the panel's printf fills it for characters, strings and pointers: zeros only when
// asked for and allowed, spaces otherwise.
std::u16string filled(const Conversion& conversion, std::u16string body, bool zeros_allowed) {
    const std::size_t width = static_cast<std::size_t>(conversion.field_width());
    if (body.size() >= width) return body;
    const bool zeros = zeros_allowed && conversion.has('0') && !conversion.left();
    const std::u16string fill(width - body.size(), zeros ? u'0' : u' ');
    return conversion.left() ? body + fill : fill + body;
}

template <class Unit>
std::u16string text_field(const Conversion& conversion, const Unit* text) {
    std::u16string body;
    if (text == nullptr) {
        body = u"(null)";
    } else {
        for (; *text != Unit{}; ++text) body += static_cast<std::make_unsigned_t<Unit>>(*text);
    }
    const int precision = conversion.field_precision();
    if (precision >= 0 && body.size() > static_cast<std::size_t>(precision)) body.resize(precision);
    return filled(conversion, body, true);
}

// What the conversion must give for its value, the C library's printf being the judge of numbers.
template <class Value>
std::u16string expected_field(const Conversion& conversion, Value value, auto... stars) {
    if constexpr (std::is_same_v<Value, int*>) {
        return u"";
    } else if constexpr (std::is_pointer_v<Value> && !std::is_same_v<Value, void*>) {
        return text_field(conversion, value);
    } else if constexpr (std::is_same_v<Value, void*>) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value)));
        return filled(conversion, widened(digits), false);
    } else {
        const char letter = conversion.kind->letter;
        if (letter == '%') return u"%";
        if (conversion.unknown()) return std::u16string(1, static_cast<char16_t>(letter));
        if (letter == 'c' || letter == 'C') {
            const auto unit =
                static_cast<char16_t>(conversion.narrow() ? static_cast<unsigned char>(value)
                                                          : static_cast<char16_t>(value));
            return filled(conversion, std::u16string(1, unit), true);
        }
        if constexpr (std::is_floating_point_v<Value>) {
            if (std::isfinite(value)) return floating_field(conversion, value);
        }
        // C reads h as the panel does and ll for the panel's 64-bit sizes; l, w and I32 are
        // the panel's 32 bits, C's default; F and N are nothing.
        const std::string c_size = conversion.size.find('h') != std::string::npos        ? "h"
                                   : conversion.size == "ll" || conversion.size == "I64" ? "ll"
                                                                                         : "";
        const std::string spec = conversion.spec(c_size);
        const int length = std::snprintf(nullptr, 0, spec.c_str(), stars..., value);
        std::string printed(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(printed.data(), printed.size(), spec.c_str(), stars..., value);
        printed.resize(length);
        return widened(printed);
    }
}

struct FormatCase {
    Conversion conversion;
    std::u16string format;    // with its terminator
    std::u16string expected;  // the whole text
    std::size_t room = 0;     // for the bounded forms
};

template <class Function>
void check_bounded(const FormatCase& c, Function store, bool terminates_at_capacity) {
    const std::size_t length = c.expected.size();
    std::vector<WCHAR> buffer(c.room + guard_units, wide_guard);
    const int result = store(buffer.data(), c.room);
    require(std::all_of(buffer.begin() + c.room, buffer.end(),
                        [](WCHAR unit) { return unit == wide_guard; }),
            "a bounded printf writes nothing past its count");
    if (length < c.room) {
        require(result == static_cast<int>(length) &&
                    std::u16string(buffer.data(), length + 1) == c.expected + u'\0',
                "a text that fits is stored with its terminator and its length");
    } else if (terminates_at_capacity) {
        require(result == -1 && (c.room == 0 || buffer[0] == u'\0'),
                "a text that does not fit leaves swprintf_s's buffer empty and gives -1");
    } else {
        require(std::u16string(buffer.data(), c.room) == c.expected.substr(0, c.room),
                "_snwprintf fills its count with the start of a text that does not fit");
        require(result == (length == c.room ? static_cast<int>(length) : -1),
                "_snwprintf gives the length of a text that just fits, else -1");
    }
}

template <class... Arguments>
void check_printf(const FormatCase& c, Arguments... arguments) {
    const WCHAR* format = c.format.c_str();
    const std::size_t length = c.expected.size();

    std::vector<WCHAR> unbounded(length + 1 + guard_units, wide_guard);
    const int result = swprintf(unbounded.data(), format, arguments...);
    if (result != static_cast<int>(length) ||
        std::u16string(unbounded.data(), length + 1) != c.expected + u'\0' ||
        !std::all_of(unbounded.begin() + length + 1, unbounded.end(),
                     [](WCHAR unit) { return unit == wide_guard; })) {
        const std::u16string got(
            unbounded.data(),
            std::min(unbounded.size(), static_cast<std::size_t>(std::max(result, 0))));
        fuzzing::fail(
            "swprintf writes the text printf has, its terminator and nothing more, "
            "and gives its length: \"" +
            platform::text::to_utf8(c.format) + "\" gave \"" + platform::text::to_utf8(got) +
            "\" (" + std::to_string(result) + "), not \"" + platform::text::to_utf8(c.expected) +
            "\"");
    }

    if (c.conversion.unknown()) {
        std::vector<WCHAR> buffer(c.room + guard_units, wide_guard);
        require(swprintf_s(buffer.data(), c.room, format, arguments...) == -1 &&
                    (c.room == 0 || buffer[0] == u'\0') &&
                    std::all_of(buffer.begin() + std::min<std::size_t>(c.room, 1), buffer.end(),
                                [](WCHAR unit) { return unit == wide_guard; }),
                "swprintf_s refuses an unknown conversion: an empty buffer and -1");
    } else {
        check_bounded(
            c,
            [&](WCHAR* buffer, std::size_t room) {
                return swprintf_s(buffer, room, format, arguments...);
            },
            true);
    }
    check_bounded(
        c,
        [&](WCHAR* buffer, std::size_t room) {
            return _snwprintf(buffer, room, format, arguments...);
        },
        false);

    CString formatted;
    formatted.Format(format, arguments...);
    constexpr std::size_t framework_limit = 1024;
    require(std::u16string_view(formatted, formatted.GetLength()) ==
                std::u16string_view(c.expected).substr(0, framework_limit),
            "CString::Format keeps the text, up to the framework's 1024 characters");
}

// The value goes after the numbers the stars read.
template <class Value>
void check_with_value(FormatCase c, const Literal& before, const Literal& after, Value value) {
    const Conversion& conversion = c.conversion;
    const auto run = [&](auto... stars) {
        c.expected = before.text + expected_field(conversion, value, stars...) + after.text;
        check_printf(c, stars..., value);
    };
    if (conversion.width_star() && conversion.precision_star()) {
        run(conversion.width_argument, conversion.precision_argument);
    } else if (conversion.width_star()) {
        run(conversion.width_argument);
    } else if (conversion.precision_star()) {
        run(conversion.precision_argument);
    } else {
        run();
    }
}

void check_format(FuzzedDataProvider& data) {
    const Literal before = literal_of(data);
    const Literal after = literal_of(data);
    FormatCase c;
    c.conversion = conversion_of(data);
    c.format = before.format + widened(c.conversion.spec(c.conversion.size)) + after.format;
    c.room = data.ConsumeIntegralInRange<std::size_t>(0, 64);

    static char narrow_text[] = "narrow \x80\xFF text";
    static char16_t wide_text[] = u"wide \u00E9\uD55C\U0001F600 text";
    switch (c.conversion.argument) {
        case Argument::none:
        case Argument::int32:
            check_with_value(c, before, after, data.ConsumeIntegral<int>());
            break;
        case Argument::int64:
            check_with_value(c, before, after, data.ConsumeIntegral<long long>());
            break;
        case Argument::uint32:
            check_with_value(c, before, after, data.ConsumeIntegral<unsigned>());
            break;
        case Argument::uint64:
            check_with_value(c, before, after, data.ConsumeIntegral<unsigned long long>());
            break;
        case Argument::floating:
            check_with_value(c, before, after, data.ConsumeFloatingPoint<double>());
            break;
        case Argument::wide_text:
            check_with_value(
                c, before, after,
                data.ConsumeBool() ? nullptr : static_cast<const char16_t*>(wide_text));
            break;
        case Argument::narrow_text:
            check_with_value(c, before, after,
                             data.ConsumeBool() ? nullptr : static_cast<const char*>(narrow_text));
            break;
        case Argument::pointer:
            check_with_value(c, before, after,
                             reinterpret_cast<void*>(data.ConsumeIntegral<std::uintptr_t>()));
            break;
        case Argument::count: {
            int counted = -1;
            check_with_value(c, before, after, &counted);
            require(counted == static_cast<int>(before.text.size()),
                    "%n stores the count of the characters before it");
            break;
        }
    }
}

// A text too long for a checked routine is told to the invalid-parameter handler; this one lets
// the routine go on, as a program that installs its own does, so that its result can be checked.
void go_on(const WCHAR*, const WCHAR*, const WCHAR*, unsigned int, UINT_PTR) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool()) {
        check_code_page(data);
    } else {
        const platform::PanelScope scope(panel_with_code_page(1252));
        _set_invalid_parameter_handler(go_on);
        check_format(data);
    }
    return 0;
}
