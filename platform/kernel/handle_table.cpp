#include "platform/kernel/handle_table.h"

namespace platform::kernel {

HANDLE HandleTable::insert(std::unique_ptr<KernelObject> object) {
    const std::uintptr_t value = m_next;
    m_next += 4;
    m_objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* HandleTable::find(HANDLE handle) const {
    const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second.get();
}

bool HandleTable::close(HANDLE handle) {
    return m_objects.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1;
}

}  // namespace platform::kernel
