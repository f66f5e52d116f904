#pragma once

#include <windef.h>

#include "platform/resources/byte_reader.h"

#include <string>
#include <string_view>
#include <variant>

namespace platform::resources {

// A resource type or name: a 16-bit ordinal, or a text that matches without regard to the case of
// ASCII letters (the resource compiler stores names in capitals).
class ResourceId {
public:
    // Ordinal 0, which no resource has.
    ResourceId() = default;
    ResourceId(WORD ordinal) : m_id(ordinal) {}
    ResourceId(std::u16string_view name) : m_id(std::u16string(name)) {}

    bool is_ordinal() const { return m_id.index() == 0; }
    // 0 for a name.
    WORD ordinal() const { return is_ordinal() ? std::get<0>(m_id) : WORD{0}; }
    // Empty for an ordinal.
    std::u16string_view name() const;

    bool matches(const ResourceId& other) const;
    // For messages: "#102" or the name as UTF-8.
    std::string describe() const;

private:
    std::variant<WORD, std::u16string> m_id;
};

// Reads the two forms resource files and templates share: 0xFFFF followed by an ordinal, or a
// UTF-16 text up to its terminating zero.
ResourceId read_resource_id(ByteReader& reader);

}  // namespace platform::resources
