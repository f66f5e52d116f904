#pragma once

// The framework's objects by handle: those attached to a handle, and temporary ones made for
// handles no object is attached to. A temporary object is kept while its handle lives and is
// let go of (detached first, so that it never destroys what it wraps) once the handle is dead.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class Object, class Handle>
class CHandleMap {
public:
    // Whether a handle still names something on the panel.
    using Alive = bool (*)(Handle);
    // Lets a temporary object forget its handle before it is deleted.
    using Release = void (*)(Object*);

    CHandleMap(Alive alive, Release release) : m_alive(alive), m_release(release) {}
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    Object* Permanent(Handle handle) const {
        const auto it = Find(m_permanent, handle);
        return it == m_permanent.end() || it->first != handle ? nullptr : it->second;
    }
    bool Attach(Handle handle, Object* object) {
        const auto it = Find(m_permanent, handle);
        if (it != m_permanent.end() && it->first == handle) return false;
        m_permanent.emplace(it, handle, object);
        return true;
    }
    void Detach(Handle handle, const Object* object) {
        const auto it = Find(m_permanent, handle);
        if (it != m_permanent.end() && it->first == handle && it->second == object)
            m_permanent.erase(it);
    }

    // The temporary object for the handle, made by make(handle) when there is none yet.
    // Dead handles are looked for once the map has doubled since the last look, which keeps it
    // within twice what lives without asking after every handle on every call; handles are
    // never reused, so a dead one's object waiting there is never handed to a new handle.
    template <class Make>
    Object* Temporary(Handle handle, Make make) {
        if (m_temporary.size() >= m_purge_at) Purge();
        auto it = Find(m_temporary, handle);
        if (it == m_temporary.end() || it->first != handle)
            it = m_temporary.emplace(it, handle, Owned(make(handle), Deleter{m_release}));
        return it->second.get();
    }
    // The dead objects are let go of once the map is whole again, in case letting one go
    // reaches the map.
    void Purge() {
        std::vector<Owned> dead;
        std::erase_if(m_temporary, [&](auto& entry) {
            if (m_alive(entry.first)) return false;
            dead.push_back(std::move(entry.second));
            return true;
        });
        m_purge_at = std::max(min_purge_at, 2 * m_temporary.size());
    }

private:
    struct Deleter {
        Release release;
        void operator()(Object* object) const {
            release(object);
            delete object;
        }
    };
    using Owned = std::unique_ptr<Object, Deleter>;

    // Lists sorted by handle: objects are attached and detached with every DC a paint makes,
    // and a list keeps its storage from one to the next where a hash map allocates each time.
    template <class List>
    static auto Find(List& list, Handle handle) {
        return std::lower_bound(list.begin(), list.end(), handle, [](const auto& entry, Handle h) {
            return std::less<Handle>()(entry.first, h);
        });
    }

    static constexpr std::size_t min_purge_at = 16;

    Alive m_alive;
    Release m_release;
    std::vector<std::pair<Handle, Object*>> m_permanent;
    std::vector<std::pair<Handle, Owned>> m_temporary;
    std::size_t m_purge_at = min_purge_at;
};
