#pragma once

#include "platform/clock/clock.h"

#include <fileapi.h>

#include <cstdint>
#include <string>

namespace platform::storage {

using clock::FileTime;

// When an entry was made, last read or written and last written; 0 where a backend keeps none.
struct FileTimes {
    FileTime created = 0;
    FileTime accessed = 0;
    FileTime written = 0;
};

// One entry of a folder, as a search reports it.
struct Entry {
    std::u16string name;  // as stored; the root folder has an empty name
    DWORD attributes = 0;
    std::uint64_t size = 0;
    FileTimes times;

    bool is_folder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

}  // namespace platform::storage
