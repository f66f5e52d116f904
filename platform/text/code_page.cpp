#include "platform/text/code_page.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <optional>
#include <utility>

namespace platform::text {
namespace {

constexpr unsigned utf8_code_page = 65001;
constexpr const char* utf16_name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

std::string converter_name(unsigned code_page) {
    return code_page == utf8_code_page ? "UTF-8" : "CP" + std::to_string(code_page);
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// One conversion direction of the C library's iconv.
class Converter {
public:
    static std::optional<Converter> open(const std::string& to, const std::string& from) {
        const iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
        if (descriptor == failed()) return std::nullopt;
        return Converter(descriptor);
    }

    Converter(Converter&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, failed())) {}
    Converter& operator=(Converter&&) = delete;
    ~Converter() {
        if (m_descriptor != failed()) iconv_close(m_descriptor);
    }

    // Converts until the input ends or a sequence cannot be converted, appending to out.
    // Returns false at a sequence it cannot convert; in then points at it.
    template <class Unit>
    bool convert(std::string_view& in, std::basic_string<Unit>& out) {
        // iconv takes its input as non-const but only reads it.
        char* in_at = const_cast<char*>(in.data());
        std::size_t in_left = in.size();
        for (;;) {
            Unit buffer[256];
            char* out_at = reinterpret_cast<char*>(buffer);
            std::size_t out_left = sizeof buffer;
            const bool done =
                iconv(m_descriptor, &in_at, &in_left, &out_at, &out_left) != std::size_t(-1);
            const int error = errno;
            out.append(buffer, reinterpret_cast<Unit*>(out_at) - buffer);
            if (done || error != E2BIG) {
                in.remove_prefix(in.size() - in_left);
                return done;
            }
        }
    }

    // Ends the output in the initial shift state, for the code pages that have one.
    std::string finish() {
        char buffer[16];
        char* out_at = buffer;
        std::size_t out_left = sizeof buffer;
        iconv(m_descriptor, nullptr, nullptr, &out_at, &out_left);
        return std::string(buffer, out_at);
    }

private:
    static iconv_t failed() { return reinterpret_cast<iconv_t>(-1); }
    explicit Converter(iconv_t descriptor) : m_descriptor(descriptor) {}

    iconv_t m_descriptor;
};

Converter open_or_abort(const std::string& to, const std::string& from) {
    std::optional<Converter> converter = Converter::open(to, from);
    if (!converter) {
        std::fprintf(stderr, "vantrel: no conversion from %s to %s\n", from.c_str(), to.c_str());
        std::abort();
    }
    return std::move(*converter);
}

std::string_view as_bytes(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

}  // namespace

bool CodePage::supports(unsigned code_page) {
    const std::string name = converter_name(code_page);
    return Converter::open(name, utf16_name) && Converter::open(utf16_name, name);
}

CodePage::CodePage(unsigned code_page)
    : m_number(code_page), m_converter_name(converter_name(code_page)) {
    if (!supports(code_page)) {
        std::fprintf(stderr, "vantrel: code page %u is not supported\n", code_page);
        std::abort();
    }
}

Encoded CodePage::encode(std::u16string_view text, std::string_view default_char) const {
    Converter converter = open_or_abort(m_converter_name, utf16_name);
    Encoded result;
    // A character at a time: the C library passes over some characters it has no form for (the
    // tag characters) without a word, so a character is converted only if it gave bytes.
    for (std::size_t at = 0; at < text.size();) {
        const bool pair =
            at + 1 < text.size() && is_high_surrogate(text[at]) && is_low_surrogate(text[at + 1]);
        const std::size_t units = pair ? 2 : 1;
        std::string_view in = as_bytes(text.substr(at, units));
        const std::size_t before = result.bytes.size();
        if (!converter.convert(in, result.bytes) || result.bytes.size() == before) {
            result.bytes.resize(before);
            result.bytes += default_char;
            result.used_default_char = true;
        }
        at += units;
    }
    result.bytes += converter.finish();
    return result;
}

std::u16string CodePage::decode(std::string_view bytes) const {
    Converter converter = open_or_abort(utf16_name, m_converter_name);
    std::u16string result;
    while (!converter.convert(bytes, result)) {
        result += u'\uFFFD';
        // A converter may refuse the input's end with nothing left to pass over.
        if (bytes.empty()) break;
        bytes.remove_prefix(1);
    }
    return result;
}

}  // namespace platform::text
