#pragma once

#include "platform/memory/error.h"
#include "platform/memory/mapping.h"

#include <windef.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::memory {

// The panel's virtual memory: regions reserved by the program are real host mappings, so a
// driver can hand out a word that the program writes and the panel reads.
class AddressSpace {
public:
    AddressSpace() = default;
    AddressSpace(const AddressSpace&) = delete;
    AddressSpace& operator=(const AddressSpace&) = delete;

    // Reserves a new region (address null), optionally committing it, or commits pages of a
    // region reserved before; the base of what it reserved or committed.
    Result<void*> allocate(void* address, SIZE_T size, DWORD type, DWORD protect);
    // Only releases a whole region, by its base, with size 0; Error::none when it did.
    Error free(void* address, SIZE_T size, DWORD type);

    // Makes every page of the region that starts at base readable and writable.
    bool make_writable(void* base);
    // Takes every page of the region that starts at base back to no access, as a driver undoing
    // its mapping does; the region stays reserved.
    bool make_inaccessible(void* base);
    bool is_reservation_base(const void* address) const;
    // True when every byte of the range lies in committed, readable pages of a live region.
    bool is_readable(const volatile void* address, std::size_t size) const;
    // When the host refused a touch of address: what the program touched, if it lies in a region
    // of this space; nothing when the address is none of the panel's.
    std::optional<std::string> access_fault(const void* address) const;

private:
    struct Region {
        Mapping mapping;
        std::vector<int> page_protection;  // PROT_* of each page, as last set
    };

    static bool commit(Region& region, std::size_t offset, std::size_t length, int protection);
    bool protect_region(void* base, int protection);

    std::map<std::uintptr_t, Region> m_regions;  // by base address
};

}  // namespace platform::memory
