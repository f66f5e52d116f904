#include "platform/gdi/object_table.h"

namespace platform::gdi {

HGDIOBJ ObjectTable::insert(GdiObject object, bool stock) {
    return reinterpret_cast<HGDIOBJ>(m_objects.insert(Entry{std::move(object), stock}));
}

GdiObject* ObjectTable::find(HGDIOBJ handle) {
    Entry* entry = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return entry ? &entry->object : nullptr;
}

bool ObjectTable::is_stock(HGDIOBJ handle) const {
    const Entry* entry = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return entry && entry->stock;
}

bool ObjectTable::erase(HGDIOBJ handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const Entry* entry = m_objects.find(value);
    return entry && !entry->stock && m_objects.erase(value);
}

}  // namespace platform::gdi
