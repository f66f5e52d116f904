#include "platform/gdi/object_table.h"

namespace platform::gdi {

HGDIOBJ ObjectTable::insert(GdiObject object, bool stock) {
    const std::uintptr_t value = m_next;
    m_next += 4;
    m_objects.emplace(value, Entry{std::move(object), stock});
    return reinterpret_cast<HGDIOBJ>(value);
}

GdiObject* ObjectTable::find(HGDIOBJ handle) {
    const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : &it->second.object;
}

bool ObjectTable::is_stock(HGDIOBJ handle) const {
    const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != m_objects.end() && it->second.stock;
}

bool ObjectTable::erase(HGDIOBJ handle) {
    const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_objects.end() || it->second.stock) return false;
    m_objects.erase(it);
    return true;
}

}  // namespace platform::gdi
