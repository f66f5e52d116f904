/*
 * Builds byte arrays by hand through chained calls. The integer and text writers come down to u8,
 * which fixes the byte order whatever the host's; each writer returns the builder itself, and get
 * exposes the bytes the builder still owns.
 */
#pragma once

// Little-endian bytes for the resources the tests make by hand.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace resources_test {

class ByteBuilder {
public:
    // Keeps the low 8 bits and drops the rest, so u16 can pass its value unmasked: 0x1234 becomes
    // 0x34, then 0x12.
    ByteBuilder& u8(std::uint32_t value) {
        m_bytes.push_back(static_cast<std::byte>(value & 0xFF));
        return *this;
    }
    ByteBuilder& u16(std::uint32_t value) { return u8(value).u8(value >> 8); }
    ByteBuilder& u32(std::uint32_t value) { return u16(value).u16(value >> 16); }
    ByteBuilder& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    // The units and a terminating zero.
    ByteBuilder& text(std::u16string_view text) {
        for (const char16_t unit : text) u16(unit);
        return u16(0);
    }
    ByteBuilder& bytes(std::span<const std::uint8_t> values) {
        for (const auto value : values) u8(value);
        return *this;
    }
    ByteBuilder& bytes(std::initializer_list<std::uint8_t> values) {
        return bytes(std::span(values.begin(), values.size()));
    }
    ByteBuilder& append(std::span<const std::byte> other) {
        m_bytes.insert(m_bytes.end(), other.begin(), other.end());
        return *this;
    }
    ByteBuilder& zeros(std::size_t count) {
        // resize fills the new bytes with zero.
        m_bytes.resize(m_bytes.size() + count);
        return *this;
    }
    // Pads relative to the start of the buffer, so 78 bytes become 80 for an alignment of 4; the
    // alignment must not be 0.
    ByteBuilder& align(std::size_t alignment) {
        while (m_bytes.size() % alignment != 0) u8(0);
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::byte>& get() const { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
};

}  // namespace resources_test
