/*
 * Turns descriptions of resources into the bytes of a 32-bit resource file, for tests that parse
 * them. make_res starts with the empty record and adds each described record through record_bytes,
 * which in turn writes the type and name with write_id.
 */
#pragma once

// 32-bit resource files made record by record.
#include "byte_builder.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace resources_test {

using Id = std::variant<std::uint16_t, std::u16string_view>;

// Id holds a view of its text, so that text must outlive the parts; string literals do.
struct RecordParts {
    Id type{};
    Id name{};
    std::uint16_t language = 0;
    std::vector<std::byte> data{};
    std::uint16_t memory_flags = 0x1030;
    std::uint32_t data_version = 0;
    std::uint32_t version = 0;
    std::uint32_t characteristics = 0;
};

inline void write_id(ByteBuilder& out, const Id& id) {
    if (const auto* ordinal = std::get_if<std::uint16_t>(&id)) {
        // The word 0xFFFF tells a reader that a number follows instead of text.
        out.u16(0xFFFF).u16(*ordinal);
    } else {
        out.text(std::get<std::u16string_view>(id));
    }
}

inline ByteBuilder record_bytes(const RecordParts& parts) {
    // Built apart because the header size comes before the names and depends on their padded
    // length. Two ordinals take 8 bytes, so the header is 8 + 8 + 16 = 32.
    ByteBuilder names;
    write_id(names, parts.type);
    write_id(names, parts.name);
    names.align(4);
    ByteBuilder out;
    out.u32(static_cast<std::uint32_t>(parts.data.size()))
        .u32(static_cast<std::uint32_t>(8 + names.size() + 16));
    out.append(names.get()).u32(parts.data_version).u16(parts.memory_flags).u16(parts.language);
    out.u32(parts.version).u32(parts.characteristics).append(parts.data);
    return out;
}

// The leading empty record, then each record on a 4-byte boundary.
inline std::vector<std::byte> make_res(const std::vector<RecordParts>& records) {
    ByteBuilder out =
        record_bytes({.type = std::uint16_t{0}, .name = std::uint16_t{0}, .memory_flags = 0});
    // Aligns before each record, so the last one keeps its unpadded end.
    for (const auto& record : records) out.align(4).append(record_bytes(record).get());
    return out.get();
}

inline std::vector<std::byte> data_of(std::initializer_list<std::uint8_t> values) {
    return ByteBuilder().bytes(values).get();
}

}  // namespace resources_test
