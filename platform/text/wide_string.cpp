#include "platform/text/wide_string.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform::text {
namespace {

std::size_t bounded_length(const char16_t* text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != u'\0') ++length;
    return length;
}

enum class Overflow { fail, truncate };

// Copies at most count characters of src to dest + offset, then a terminator.
int copy_at(char16_t* dest, std::size_t capacity, std::size_t offset, const char16_t* src,
            std::size_t count, Overflow overflow) {
    if (src == nullptr && count > 0) {
        dest[0] = u'\0';
        return EINVAL;
    }
    std::size_t length = src == nullptr ? 0 : bounded_length(src, count);
    int result = 0;
    if (length >= capacity - offset) {
        if (overflow == Overflow::fail) {
            dest[0] = u'\0';
            return ERANGE;
        }
        length = capacity - offset - 1;
        result = copy_truncated;
    }
    if (length > 0) std::copy_n(src, length, dest + offset);
    dest[offset + length] = u'\0';
    return result;
}

}  // namespace

bool is_blank(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

int checked_copy(char16_t* dest, std::size_t capacity, const char16_t* src) {
    if (dest == nullptr || capacity == 0) return EINVAL;
    return copy_at(dest, capacity, 0, src, static_cast<std::size_t>(-1), Overflow::fail);
}

int checked_copy_prefix(char16_t* dest, std::size_t capacity, const char16_t* src,
                        std::size_t count) {
    // Nothing to copy to nowhere is no error.
    if (dest == nullptr && capacity == 0 && count == 0) return 0;
    if (dest == nullptr || capacity == 0) return EINVAL;
    return copy_at(dest, capacity, 0, src, count,
                   count == truncate_to_fit ? Overflow::truncate : Overflow::fail);
}

int checked_append(char16_t* dest, std::size_t capacity, const char16_t* src) {
    if (dest == nullptr || capacity == 0) return EINVAL;
    const std::size_t offset = bounded_length(dest, capacity);
    if (offset == capacity) {
        dest[0] = u'\0';
        return EINVAL;
    }
    return copy_at(dest, capacity, offset, src, static_cast<std::size_t>(-1), Overflow::fail);
}

int checked_move(void* dest, std::size_t dest_size, const void* src, std::size_t count) {
    if (count == 0) return 0;
    if (dest == nullptr) return EINVAL;
    if (src == nullptr || dest_size < count) {
        std::memset(dest, 0, dest_size);
        return src == nullptr ? EINVAL : ERANGE;
    }
    std::memmove(dest, src, count);
    return 0;
}

int parse_leading_int(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && is_blank(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = std::max(value * 10 - (text[at] - u'0'), static_cast<long long>(INT_MIN) - 1);
    }
    if (negative) return static_cast<int>(std::max(value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(-value, static_cast<long long>(INT_MAX)));
}

int replace_all(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    if (from.empty()) return 0;
    int replaced = 0;
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++replaced;
    }
    return replaced;
}

}  // namespace platform::text
