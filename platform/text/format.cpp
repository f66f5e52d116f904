#include "platform/text/format.h"

#include "platform/text/wide_string.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

namespace platform::text {
namespace {

// No real field is wider; the cap keeps a stray width from exhausting memory.
constexpr int max_field = 1 << 16;

// On the panel int and long are 32 bits; h reads 16 and ll or I64 64.
enum class IntegerSize { bits32, bits16, bits64 };

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // none given
    IntegerSize size = IntegerSize::bits32;
    bool wide = false;    // l or w on a string or character
    bool narrow = false;  // h on a string or character
    char16_t conversion = 0;
};

bool is_digit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

class Formatter {
public:
    Formatter(std::u16string_view format, std::va_list args) : m_format(format) {
        va_copy(m_args, args);
    }
    ~Formatter() { va_end(m_args); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    Formatted run() {
        while (m_at < m_format.size()) {
            const std::size_t percent = m_format.find(u'%', m_at);
            m_out.append(m_format.substr(m_at, percent - m_at));
            if (percent == std::u16string_view::npos) break;
            m_at = percent + 1;
            convert();
        }
        return {std::move(m_out), !m_malformed};
    }

private:
    bool at_end() const { return m_at >= m_format.size(); }
    char16_t peek() const { return at_end() ? u'\0' : m_format[m_at]; }

    int read_count() {
        int value = 0;
        while (is_digit(peek())) {
            value = std::min(max_field, value * 10 + (m_format[m_at] - u'0'));
            ++m_at;
        }
        return value;
    }

    int read_star() {
        ++m_at;
        return va_arg(m_args, int);
    }

    void read_flags(Spec& spec) {
        for (;; ++m_at) {
            switch (peek()) {
                case u'-':
                    spec.left = true;
                    break;
                case u'+':
                    spec.plus = true;
                    break;
                case u' ':
                    spec.space = true;
                    break;
                case u'#':
                    spec.alternate = true;
                    break;
                case u'0':
                    spec.zero = true;
                    break;
                default:
                    return;
            }
        }
    }

    void read_width(Spec& spec) {
        if (peek() != u'*') {
            spec.width = read_count();
            return;
        }
        const int width = read_star();
        if (width < 0) spec.left = true;
        spec.width =
            width < 0 ? (width < -max_field ? max_field : -width) : std::min(width, max_field);
    }

    void read_precision(Spec& spec) {
        if (peek() != u'.') return;
        ++m_at;
        if (peek() != u'*') {
            spec.precision = read_count();
            return;
        }
        const int precision = read_star();
        spec.precision = precision < 0 ? -1 : std::min(precision, max_field);
    }

    // The sizes, in any order. F and N, the far and near pointers of 16-bit code, are taken
    // and ignored, as the library of the device's era does: %Fs is %s, and %F no conversion.
    void read_size(Spec& spec) {
        while (!at_end()) {
            const std::u16string_view rest = m_format.substr(m_at);
            if (rest.starts_with(u"I64") || rest.starts_with(u"ll")) {
                spec.size = IntegerSize::bits64;
                m_at += rest[0] == u'I' ? 3 : 2;
            } else if (rest.starts_with(u"I32")) {
                m_at += 3;
            } else if (peek() == u'l' || peek() == u'w') {
                spec.wide = true;
                ++m_at;
            } else if (peek() == u'h') {
                spec.size = IntegerSize::bits16;
                spec.narrow = true;
                ++m_at;
            } else if (peek() == u'F' || peek() == u'N') {
                ++m_at;
            } else {
                return;
            }
        }
    }

    void convert() {
        Spec spec;
        read_flags(spec);
        read_width(spec);
        read_precision(spec);
        read_size(spec);
        // A conversion cut off by the format's end prints nothing.
        if (at_end()) {
            m_malformed = true;
            return;
        }
        spec.conversion = m_format[m_at++];
        switch (spec.conversion) {
            case u'%':
                m_out += u'%';
                break;
            case u'd':
            case u'i':
                put_signed(spec);
                break;
            case u'u':
            case u'o':
            case u'x':
            case u'X':
                put_unsigned(spec);
                break;
            case u'c':
                put_character(spec, spec.narrow);
                break;
            case u'C':
                put_character(spec, !spec.wide);
                break;
            case u's':
                put_string(spec, spec.narrow);
                break;
            case u'S':
                put_string(spec, !spec.wide);
                break;
            case u'p':
                put_pointer(spec);
                break;
            case u'e':
            case u'E':
            case u'f':
            case u'g':
            case u'G':
                put_floating(spec);
                break;
            case u'n':
                store_count(spec);
                break;
            default:
                // A conversion the library does not know prints its character alone, without
                // its flags or width.
                m_out += spec.conversion;
                m_malformed = true;
                break;
        }
    }

    // %n stores the count of characters formatted so far, in a short with h and in an int
    // otherwise, and prints nothing. The desktop C library has refused it by default since 2005,
    // through the invalid-parameter handler; the device's library is of the older line, which
    // stores the count in every variant of the family, the checked ones too.
    void store_count(const Spec& spec) {
        const int count = static_cast<int>(std::min<std::size_t>(m_out.size(), INT_MAX));
        if (spec.size == IntegerSize::bits16)
            *va_arg(m_args, short*) = static_cast<short>(count);
        else
            *va_arg(m_args, int*) = count;
    }

    void put_field(const Spec& spec, std::u16string_view prefix, std::u16string_view body,
                   bool zero_fill) {
        const std::size_t length = prefix.size() + body.size();
        const std::size_t fill = spec.width > 0 && static_cast<std::size_t>(spec.width) > length
                                     ? spec.width - length
                                     : 0;
        if (spec.left) {
            m_out.append(prefix).append(body).append(fill, u' ');
        } else if (zero_fill) {
            m_out.append(prefix).append(fill, u'0').append(body);
        } else {
            m_out.append(fill, u' ').append(prefix).append(body);
        }
    }

    static std::u16string widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

    static void make_ascii_upper(std::string& text) {
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
    }

    static std::string digits(std::uint64_t value, int base, bool upper) {
        char buffer[24];
        std::string result(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, base).ptr);
        if (upper) make_ascii_upper(result);
        return result;
    }

    void put_integer(const Spec& spec, std::u16string_view sign, std::uint64_t magnitude) {
        const int base = spec.conversion == u'o'                                ? 8
                         : (spec.conversion == u'x' || spec.conversion == u'X') ? 16
                                                                                : 10;
        std::u16string body = spec.precision == 0 && magnitude == 0
                                  ? u""
                                  : widen(digits(magnitude, base, spec.conversion == u'X'));
        if (spec.precision > 0 && body.size() < static_cast<std::size_t>(spec.precision)) {
            body.insert(0, spec.precision - body.size(), u'0');
        }
        std::u16string_view prefix = sign;
        if (spec.alternate && base == 8 && !body.starts_with(u'0')) body.insert(0, 1, u'0');
        if (spec.alternate && base == 16 && magnitude != 0) {
            prefix = spec.conversion == u'X' ? u"0X" : u"0x";
        }
        put_field(spec, prefix, body, spec.zero && spec.precision < 0);
    }

    std::u16string_view sign_of(const Spec& spec, bool negative) const {
        return negative ? u"-" : spec.plus ? u"+" : spec.space ? u" " : u"";
    }

    void put_signed(const Spec& spec) {
        std::int64_t value;
        switch (spec.size) {
            case IntegerSize::bits64:
                value = va_arg(m_args, long long);
                break;
            case IntegerSize::bits16:
                value = static_cast<short>(va_arg(m_args, int));
                break;
            default:
                value = va_arg(m_args, int);
                break;
        }
        // Negated in unsigned arithmetic so that the smallest value has a magnitude too.
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        put_integer(spec, sign_of(spec, value < 0), magnitude);
    }

    void put_unsigned(const Spec& spec) {
        std::uint64_t value;
        switch (spec.size) {
            case IntegerSize::bits64:
                value = va_arg(m_args, unsigned long long);
                break;
            case IntegerSize::bits16:
                value = static_cast<unsigned short>(va_arg(m_args, unsigned));
                break;
            default:
                value = va_arg(m_args, unsigned);
                break;
        }
        put_integer(spec, u"", value);
    }

    void put_character(const Spec& spec, bool narrow) {
        const int value = va_arg(m_args, int);
        const char16_t unit =
            narrow ? static_cast<unsigned char>(value) : static_cast<char16_t>(value);
        put_field(spec, u"", std::u16string_view(&unit, 1), spec.zero);
    }

    template <class Char>
    static std::size_t bounded_length(const Char* text, int precision) {
        std::size_t length = 0;
        while ((precision < 0 || length < static_cast<std::size_t>(precision)) &&
               text[length] != 0) {
            ++length;
        }
        return length;
    }

    void put_string(const Spec& spec, bool narrow) {
        std::u16string body;
        if (narrow) {
            const char* text = va_arg(m_args, const char*);
            if (text == nullptr) text = "(null)";
            const std::string_view bytes(text, bounded_length(text, spec.precision));
            for (const char byte : bytes) body += static_cast<unsigned char>(byte);
        } else {
            const char16_t* text = va_arg(m_args, const char16_t*);
            if (text == nullptr) text = u"(null)";
            body.assign(text, bounded_length(text, spec.precision));
        }
        put_field(spec, u"", body, spec.zero);
    }

    void put_pointer(const Spec& spec) {
        const auto address = reinterpret_cast<std::uintptr_t>(va_arg(m_args, void*));
        std::u16string body = widen(digits(address, 16, true));
        body.insert(0, 2 * sizeof(void*) - body.size(), u'0');
        put_field(spec, u"", body, false);
    }

    // The library of the device's era writes an exponent with at least three digits:
    // 1.000000e+008, where C's own conversion writes 1.000000e+08.
    static void widen_exponent(std::string& number) {
        const std::size_t e = number.find('e');
        if (e == std::string::npos) return;
        const std::size_t digits = number.size() - (e + 2);
        if (digits < 3) number.insert(e + 2, 3 - digits, '0');
    }

    void put_floating(const Spec& spec) {
        const double value = va_arg(m_args, double);
        const char16_t kind = spec.conversion;
        const bool upper = kind == u'E' || kind == u'G';
        const std::chars_format style =
            (kind == u'e' || kind == u'E')   ? std::chars_format::scientific
            : (kind == u'g' || kind == u'G') ? std::chars_format::general
                                             : std::chars_format::fixed;
        const int precision = spec.precision < 0 ? 6 : spec.precision;
        // Fixed notation of the largest double has 309 digits before the point.
        std::string buffer(320 + static_cast<std::size_t>(precision), '\0');
        if (spec.alternate) {
            // The alternate form keeps the point, and %g its trailing zeros, which the C
            // library's own conversion knows.
            const char pattern[] = {'%', '#', '.', '*', static_cast<char>(kind | 0x20), '\0'};
            const int length =
                std::snprintf(buffer.data(), buffer.size(), pattern, precision, std::fabs(value));
            buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
        } else {
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                           std::fabs(value), style, precision)
                                 .ptr;
            buffer.resize(end - buffer.data());
        }
        if (std::isfinite(value)) widen_exponent(buffer);
        if (upper) make_ascii_upper(buffer);
        put_field(spec, sign_of(spec, std::signbit(value)), widen(buffer),
                  spec.zero && std::isfinite(value));
    }

    std::u16string_view m_format;
    std::va_list m_args;
    std::size_t m_at = 0;
    std::u16string m_out;
    bool m_malformed = false;
};

}  // namespace

std::u16string format(std::u16string_view format, std::va_list args) {
    return Formatter(format, args).run().text;
}

Formatted format_checked(std::u16string_view format, std::va_list args) {
    return Formatter(format, args).run();
}

int store_unbounded(char16_t* buffer, std::u16string_view text) {
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<int>(text.size());
}

CheckedStore store_checked(char16_t* buffer, std::size_t size, std::size_t limit,
                           std::u16string_view text) {
    const bool cut = limit < size || limit == truncate_to_fit;
    const std::size_t room = limit < size ? limit : size - 1;
    if (text.size() <= room) return {store_unbounded(buffer, text), 0};
    if (cut) {
        store_unbounded(buffer, text.substr(0, room));
        return {-1, 0};
    }
    buffer[0] = u'\0';
    return {-1, ERANGE};
}

int store_truncated(char16_t* buffer, std::size_t capacity, std::u16string_view text) {
    if (text.size() < capacity) return store_unbounded(buffer, text);
    std::copy_n(text.begin(), std::min(capacity, text.size()), buffer);
    return text.size() == capacity ? static_cast<int>(text.size()) : -1;
}

}  // namespace platform::text
