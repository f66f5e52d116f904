#pragma once

#include "platform/storage/descriptor.h"
#include "platform/storage/error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform::storage::host {

// Whether a storage may change the panel.
enum class Access { read_write, read_only };

// A panel's root held for the life of a storage, by flocks on the folders themselves, so that
// nothing is written into the image for it: the root exclusively for a storage that writes,
// shared for one that only reads, and every folder above it that can be opened shared. So a run
// finds its lock taken on a root another storage uses, on one inside a root a run writes (that
// root is above it, held exclusively) and on one around a root in use (its own root is held
// shared by the storage below), while readers of one panel read together.
class RootLock {
public:
    RootLock() = default;

    // Locks the root that the descriptor opens; shown names it in the reason for a refusal.
    static Result<RootLock, std::string> take(int root, const std::filesystem::path& shown,
                                              Access access);

    // The root is held exclusively: no other storage uses it, nor anything inside or around it.
    bool exclusive() const { return m_exclusive; }

private:
    std::vector<Descriptor> m_held;  // the root first, then the folders above it
    bool m_exclusive = false;
};

}  // namespace platform::storage::host
