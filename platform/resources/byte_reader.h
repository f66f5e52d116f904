#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::resources {

// Little-endian reads from a resource's bytes that never leave them. A read past the end yields
// zero and marks the reader as failed; a parser checks failed() once after a group of reads and
// refuses the resource then.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes, std::size_t offset = 0);

    bool failed() const { return m_failed; }
    std::size_t offset() const { return m_offset; }
    std::size_t remaining() const { return m_bytes.size() - m_offset; }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // The next count bytes; empty when fewer remain.
    std::span<const std::byte> bytes(std::size_t count);
    // A UTF-16 text up to its terminating zero, which is consumed but not returned.
    std::u16string u16_string();
    void skip(std::size_t count);
    // Moves on to the next offset that is a multiple of alignment, counted from the first byte.
    void align(std::size_t alignment);

private:
    bool take(std::size_t count);

    std::span<const std::byte> m_bytes;
    std::size_t m_offset;
    bool m_failed = false;
};

}  // namespace platform::resources
