#pragma once

// The framework's objects by handle: those attached to a handle, and temporary ones made for
// handles no object is attached to. A temporary object is kept while its handle lives and is
// let go of (detached first, so that it never destroys what it wraps) once the handle is dead.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>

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
        const auto it = m_permanent.find(handle);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    bool Attach(Handle handle, Object* object) {
        return m_permanent.emplace(handle, object).second;
    }
    void Detach(Handle handle, const Object* object) {
        const auto it = m_permanent.find(handle);
        if (it != m_permanent.end() && it->second == object) m_permanent.erase(it);
    }

    // The temporary object for the handle, made by make(handle) when there is none yet.
    // Dead handles are looked for once the map has doubled since the last look, which keeps it
    // within twice what lives without asking after every handle on every call; handles are
    // never reused, so a dead one's object waiting there is never handed to a new handle.
    template <class Make>
    Object* Temporary(Handle handle, Make make) {
        if (m_temporary.size() >= m_purge_at) Purge();
        auto& slot = m_temporary[handle];
        if (!slot) slot = Owned(make(handle), Deleter{m_release});
        return slot.get();
    }
    void Purge() {
        for (auto it = m_temporary.begin(); it != m_temporary.end();)
            it = m_alive(it->first) ? std::next(it) : m_temporary.erase(it);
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

    static constexpr std::size_t min_purge_at = 16;

    Alive m_alive;
    Release m_release;
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, Owned> m_temporary;
    std::size_t m_purge_at = min_purge_at;
};
