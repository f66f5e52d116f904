#include "platform/resources/res_file.h"

#include "platform/resources/byte_reader.h"

#include <array>
#include <string>

namespace platform::resources {
namespace {

// DataSize and HeaderSize precede the fields that HeaderSize counts.
constexpr std::size_t size_fields = 8;
// DataVersion, MemoryFlags, LanguageId, Version and Characteristics after TYPE and NAME.
constexpr std::size_t trailing_fields = 16;

std::string at(std::size_t offset) {
    return " at offset " + std::to_string(offset);
}

struct Record {
    Resource resource;
    std::size_t end = 0;
};

Result<Record> read_record(std::span<const std::byte> bytes, std::size_t start) {
    ByteReader reader(bytes, start);
    const DWORD data_size = reader.u32();
    const DWORD header_size = reader.u32();
    if (reader.failed()) return Error{"resource header" + at(start) + " is truncated"};
    if (header_size < size_fields + trailing_fields || header_size > bytes.size() - start) {
        return Error{"resource header" + at(start) + " has an impossible size of " +
                     std::to_string(header_size) + " bytes"};
    }
    // TYPE and NAME must end inside the header's own bytes.
    ByteReader header(bytes.subspan(0, start + header_size), start + size_fields);
    Record record;
    Resource& resource = record.resource;
    resource.type = read_resource_id(header);
    resource.name = read_resource_id(header);
    header.align(4);
    resource.data_version = header.u32();
    resource.memory_flags = header.u16();
    resource.language = header.u16();
    resource.version = header.u32();
    resource.characteristics = header.u32();
    if (header.failed()) {
        return Error{"resource header" + at(start) + " is shorter than its type and name"};
    }
    const std::size_t data_start = start + header_size;
    if (data_size > bytes.size() - data_start) {
        return Error{"resource " + resource.type.describe() + "/" + resource.name.describe() +
                     at(start) + " claims " + std::to_string(data_size) + " bytes but only " +
                     std::to_string(bytes.size() - data_start) + " follow"};
    }
    resource.data = bytes.subspan(data_start, data_size);
    record.end = data_start + data_size;
    return record;
}

bool is_leading_record(const Record& record) {
    const Resource& r = record.resource;
    return r.data.empty() && r.type.is_ordinal() && r.type.ordinal() == 0 && r.name.is_ordinal() &&
           r.name.ordinal() == 0;
}

}  // namespace

Result<Module> Module::parse(std::span<const std::byte> bytes) {
    Module module;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        auto record = read_record(bytes, offset);
        if (!record) return Error{record.error()};
        if (offset == 0) {
            if (!is_leading_record(*record)) {
                return Error{"not a 32-bit resource file: the leading empty record is missing"};
            }
        } else {
            module.m_resources.push_back(std::move(record->resource));
        }
        // Records start on 4-byte boundaries; the last one may lack its padding.
        offset = (record->end + 3) / 4 * 4;
    }
    return module;
}

std::optional<std::span<const std::byte>> Module::find(const ResourceId& type,
                                                       const ResourceId& name,
                                                       WORD language) const {
    const std::array<bool (*)(WORD, WORD), 4> preferences = {
        [](WORD candidate, WORD asked) { return candidate == asked; },
        [](WORD candidate, WORD asked) {
            return primary_language(candidate) == primary_language(asked);
        },
        [](WORD candidate, WORD) { return primary_language(candidate) == 0; },
        [](WORD, WORD) { return true; },
    };
    for (const auto preferred : preferences) {
        for (const Resource& resource : m_resources) {
            if (resource.type.matches(type) && resource.name.matches(name) &&
                preferred(resource.language, language)) {
                return resource.data;
            }
        }
    }
    return std::nullopt;
}

}  // namespace platform::resources
