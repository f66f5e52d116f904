#pragma once

#include <windef.h>

#include "platform/resources/resource_id.h"
#include "platform/resources/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace platform::resources {

// The standard resource types the panel's programs carry.
namespace resource_type {
inline constexpr WORD bitmap = 2;
inline constexpr WORD icon = 3;
inline constexpr WORD dialog = 5;
inline constexpr WORD group_icon = 14;
}  // namespace resource_type

// A language identifier holds the primary language in its low 10 bits, the sublanguage above.
constexpr WORD primary_language(WORD language) {
    return language & 0x3FF;
}

// One record of a resource file. data points into the bytes the module was read from.
struct Resource {
    ResourceId type{};
    ResourceId name{};
    WORD language = 0;
    WORD memory_flags = 0;
    DWORD data_version = 0;
    DWORD version = 0;
    DWORD characteristics = 0;
    std::span<const std::byte> data{};
};

// The resources of one program, read from a 32-bit resource file (.res). The module views the
// bytes it was read from, which must outlive it.
class Module {
public:
    Module() = default;

    // An empty span is an empty module; anything else must start with the file's empty record.
    static Result<Module> parse(std::span<const std::byte> bytes);

    std::span<const Resource> resources() const { return m_resources; }

    // The data of the resource, in the language asked for if there is one; else in the same
    // primary language, else in the neutral language, else in the first language there is.
    std::optional<std::span<const std::byte>> find(const ResourceId& type, const ResourceId& name,
                                                   WORD language) const;

private:
    std::vector<Resource> m_resources;
};

}  // namespace platform::resources
