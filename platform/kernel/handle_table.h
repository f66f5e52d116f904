#pragma once

#include "platform/handle_table.h"

#include <windef.h>

#include <cstddef>
#include <memory>

namespace platform::kernel {

// Anything a HANDLE can name on the panel: an open device, a search, a file.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Hands out HANDLE values for kernel objects. Values are never reused within one panel's life,
// so a stale handle fails instead of reaching a newer object.
class HandleTable {
public:
    HANDLE insert(std::unique_ptr<KernelObject> object);
    KernelObject* find(HANDLE handle) const;
    template <class T>
    T* find_as(HANDLE handle) const {
        return dynamic_cast<T*>(find(handle));
    }
    bool close(HANDLE handle);
    std::size_t open_count() const { return m_objects.size(); }

private:
    platform::HandleTable<std::unique_ptr<KernelObject>> m_objects{0x100, 4};
};

}  // namespace platform::kernel
