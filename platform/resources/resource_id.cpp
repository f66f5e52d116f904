#include "platform/resources/resource_id.h"

#include "platform/text/utf.h"

#include <algorithm>

namespace platform::resources {
namespace {

char16_t ascii_upper(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

std::u16string_view ResourceId::name() const {
    if (is_ordinal()) return {};
    return std::get<1>(m_id);
}

bool ResourceId::matches(const ResourceId& other) const {
    if (is_ordinal() || other.is_ordinal()) {
        return is_ordinal() == other.is_ordinal() && ordinal() == other.ordinal();
    }
    return std::ranges::equal(name(), other.name(), {}, ascii_upper, ascii_upper);
}

std::string ResourceId::describe() const {
    if (is_ordinal()) return "#" + std::to_string(ordinal());
    return "\"" + text::to_utf8(name()) + "\"";
}

ResourceId read_resource_id(ByteReader& reader) {
    ByteReader probe = reader;
    if (probe.u16() == 0xFFFF) {
        const WORD ordinal = probe.u16();
        reader = probe;
        return ordinal;
    }
    return ResourceId(reader.u16_string());
}

}  // namespace platform::resources
