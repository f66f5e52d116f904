/*
 * Every read passes through take, which checks the bound and moves the offset; the readers then
 * fetch the bytes just behind the new offset. A failure sticks: later reads yield zero or nothing
 * and leave the offset where it was.
 */
#include "platform/resources/byte_reader.h"

#include <algorithm>

namespace platform::resources {

// The offset is clamped to the size so that remaining() cannot wrap below zero. Starting exactly
// at the end is no failure; starting beyond it is.
ByteReader::ByteReader(std::span<const std::byte> bytes, std::size_t offset)
    : m_bytes(bytes), m_offset(std::min(offset, bytes.size())), m_failed(offset > bytes.size()) {}

bool ByteReader::take(std::size_t count) {
    // Comparing with remaining() avoids a sum of offset and count that could overflow.
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    m_offset += count;
    return true;
}

std::uint8_t ByteReader::u8() {
    if (!take(1)) return 0;
    return std::to_integer<std::uint8_t>(m_bytes[m_offset - 1]);
}

std::uint16_t ByteReader::u16() {
    if (!take(2)) return 0;
    const auto* p = &m_bytes[m_offset - 2];
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      std::to_integer<unsigned>(p[1]) << 8);
}

std::uint32_t ByteReader::u32() {
    if (!take(4)) return 0;
    const auto* p = &m_bytes[m_offset - 4];
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
           std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

std::span<const std::byte> ByteReader::bytes(std::size_t count) {
    if (!take(count)) return {};
    return m_bytes.subspan(m_offset - count, count);
}

std::u16string ByteReader::u16_string() {
    std::u16string text;
    // Without a terminator the loop runs until u16 fails, and the partial text is dropped.
    while (!m_failed) {
        const char16_t unit = u16();
        if (m_failed || unit == 0) break;
        text.push_back(unit);
    }
    return m_failed ? std::u16string() : text;
}

void ByteReader::skip(std::size_t count) {
    take(count);
}

void ByteReader::align(std::size_t alignment) {
    // The alignment must not be zero. At offset 6 with alignment 4, two bytes are taken.
    const std::size_t misalignment = m_offset % alignment;
    if (misalignment != 0) take(alignment - misalignment);
}

}  // namespace platform::resources
