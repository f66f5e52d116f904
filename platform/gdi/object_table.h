#pragma once

#include "platform/handle_table.h"
#include "platform/gdi/objects.h"

#include <cstdint>

namespace platform::gdi {

// Hands out HGDIOBJ values. Values are never reused within one panel's life, so a stale handle
// fails instead of reaching a newer object; they are multiples of 4, which keeps them apart from
// device context handles (see Gdi).
class ObjectTable {
public:
    HGDIOBJ insert(GdiObject object, bool stock = false);
    GdiObject* find(HGDIOBJ handle);
    template <class T>
    T* find_as(HGDIOBJ handle) {
        GdiObject* object = find(handle);
        return object ? std::get_if<T>(object) : nullptr;
    }
    bool is_stock(HGDIOBJ handle) const;
    // Removes a non-stock object; false for stock objects and unknown handles.
    bool erase(HGDIOBJ handle);
    std::size_t size() const { return m_objects.size(); }

private:
    struct Entry {
        GdiObject object;
        bool stock;
    };
    HandleTable<Entry> m_objects{0x1000, 4};
};

}  // namespace platform::gdi
