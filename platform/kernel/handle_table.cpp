#include "platform/kernel/handle_table.h"

#include <cstdint>

namespace platform::kernel {

HANDLE HandleTable::insert(std::unique_ptr<KernelObject> object) {
    return reinterpret_cast<HANDLE>(m_objects.insert(std::move(object)));
}

KernelObject* HandleTable::find(HANDLE handle) const {
    const std::unique_ptr<KernelObject>* found =
        m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found ? found->get() : nullptr;
}

bool HandleTable::close(HANDLE handle) {
    return m_objects.erase(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace platform::kernel
