#include "platform/memory/address_space.h"

#include <winbase.h>

#include <sys/mman.h>

#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace platform::memory {
namespace {

constexpr DWORD allocation_types = MEM_COMMIT | MEM_RESERVE;

std::optional<int> host_protection(DWORD protect) {
    switch (protect) {
        case PAGE_NOACCESS:
            return PROT_NONE;
        case PAGE_READONLY:
            return PROT_READ;
        case PAGE_READWRITE:
            return PROT_READ | PROT_WRITE;
        default:
            return std::nullopt;
    }
}

std::string hex_address(std::uintptr_t address) {
    char digits[2 * sizeof address];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), address, 16).ptr;
    return "0x" + std::string(digits, end);
}

std::size_t round_up_to_page(std::size_t size) {
    const std::size_t page = page_size();
    return (size + page - 1) / page * page;
}

// The region whose pages hold all of [address, address + size), for either constness.
template <class Regions>
auto find_region(Regions& regions, std::uintptr_t address, std::size_t size)
    -> decltype(&regions.begin()->second) {
    auto it = regions.upper_bound(address);
    if (it == regions.begin()) return nullptr;
    --it;
    const std::uintptr_t end = it->first + it->second.mapping.size();
    if (address >= end || size > end - address) return nullptr;
    return &it->second;
}

}  // namespace

Result<void*> AddressSpace::allocate(void* address, SIZE_T size, DWORD type, DWORD protect) {
    const std::optional<int> protection = host_protection(protect);
    if (size == 0 || size > std::numeric_limits<std::size_t>::max() - page_size() ||
        (type & allocation_types) == 0 || (type & ~allocation_types) != 0 || !protection) {
        return Error::invalid_parameter;
    }
    const int committed = (type & MEM_COMMIT) != 0 ? *protection : PROT_NONE;

    if (address == nullptr) {
        std::optional<Mapping> mapping = Mapping::reserve(round_up_to_page(size));
        if (!mapping) {
            return Error::not_enough_memory;
        }
        const auto base = reinterpret_cast<std::uintptr_t>(mapping->base());
        const std::size_t pages = mapping->size() / page_size();
        Region& region =
            m_regions.emplace(base, Region{std::move(*mapping), std::vector<int>(pages, PROT_NONE)})
                .first->second;
        if (!commit(region, 0, region.mapping.size(), committed)) {
            m_regions.erase(base);
            return Error::not_enough_memory;
        }
        return static_cast<void*>(region.mapping.base());
    }

    // The program cannot choose where a new region goes; it can commit pages of its regions.
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    Region* region = (type & MEM_RESERVE) == 0 ? find_region(m_regions, start, size) : nullptr;
    if (region == nullptr) {
        return Error::invalid_parameter;
    }
    const auto base = reinterpret_cast<std::uintptr_t>(region->mapping.base());
    const std::size_t offset = (start - base) / page_size() * page_size();
    const std::size_t length = round_up_to_page(start - base + size) - offset;
    if (!commit(*region, offset, length, committed)) {
        return Error::not_enough_memory;
    }
    return static_cast<void*>(region->mapping.base() + offset);
}

Error AddressSpace::free(void* address, SIZE_T size, DWORD type) {
    if (type != MEM_RELEASE || size != 0 ||
        m_regions.erase(reinterpret_cast<std::uintptr_t>(address)) == 0) {
        return Error::invalid_parameter;
    }
    return Error::none;
}

bool AddressSpace::make_writable(void* base) {
    return protect_region(base, PROT_READ | PROT_WRITE);
}

bool AddressSpace::make_inaccessible(void* base) {
    return protect_region(base, PROT_NONE);
}

bool AddressSpace::protect_region(void* base, int protection) {
    const auto it = m_regions.find(reinterpret_cast<std::uintptr_t>(base));
    if (it == m_regions.end()) return false;
    Region& region = it->second;
    return commit(region, 0, region.mapping.size(), protection);
}

bool AddressSpace::is_reservation_base(const void* address) const {
    return m_regions.contains(reinterpret_cast<std::uintptr_t>(address));
}

bool AddressSpace::is_readable(const volatile void* address, std::size_t size) const {
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const Region* region = find_region(m_regions, start, size);
    if (region == nullptr || size == 0) return false;
    const std::size_t offset = start - reinterpret_cast<std::uintptr_t>(region->mapping.base());
    for (std::size_t page = offset / page_size(); page <= (offset + size - 1) / page_size();
         ++page) {
        if ((region->page_protection[page] & PROT_READ) == 0) return false;
    }
    return true;
}

std::optional<std::string> AddressSpace::access_fault(const void* address) const {
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const Region* region = find_region(m_regions, start, 1);
    if (region == nullptr) return std::nullopt;
    const auto base = reinterpret_cast<std::uintptr_t>(region->mapping.base());
    // A read of a readable page does not fault, so a refused touch there was a write.
    const bool readable = (region->page_protection[(start - base) / page_size()] & PROT_READ) != 0;
    return std::string(readable ? "write to " : "access to ") + hex_address(start) +
           " in the region reserved at " + hex_address(base) +
           (readable ? ", whose page is read-only" : ", whose page has no access");
}

bool AddressSpace::commit(Region& region, std::size_t offset, std::size_t length, int protection) {
    if (!region.mapping.protect(offset, length, protection)) return false;
    for (std::size_t page = offset / page_size(); page < (offset + length) / page_size(); ++page) {
        region.page_protection[page] = protection;
    }
    return true;
}

}  // namespace platform::memory
