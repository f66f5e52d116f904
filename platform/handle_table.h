#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Values by handle, for the handles of the panel's objects (kernel objects, windows, GDI objects
// and DCs): handed out in increasing order, a step apart, and never reused, so a stale handle
// finds nothing rather than a newer object. Appending keeps the entries sorted, so a lookup is
// an index, or a binary search over one small array once erased entries were dropped, rather
// than a hash and a walk through scattered nodes. A value stays at its address until it is
// erased; erased entries are dropped in bulk once they are half the table. The boxes of a few
// erased values are kept for the next ones, as DCs and their bitmaps come and go by the dozen
// in each paint.
template <class T>
class HandleTable {
public:
    HandleTable(std::uintptr_t first, std::uintptr_t step) : m_next(first), m_step(step) {}

    std::uintptr_t insert(T value) {
        const std::uintptr_t handle = m_next;
        m_next += m_step;
        Box box;
        if (m_spare.empty()) {
            box = std::make_unique<std::optional<T>>();
        } else {
            box = std::move(m_spare.back());
            m_spare.pop_back();
        }
        box->emplace(std::move(value));
        m_entries.push_back({handle, std::move(box)});
        return handle;
    }

    T* find(std::uintptr_t handle) const {
        const auto it = locate(handle);
        return it == m_entries.end() ? nullptr : &**it->second;
    }

    bool erase(std::uintptr_t handle) {
        const auto it = locate(handle);
        if (it == m_entries.end()) return false;
        // Out of the table before the value goes, so that a value whose end erases or inserts
        // others finds the table whole.
        Box box = std::move(m_entries[static_cast<std::size_t>(it - m_entries.begin())].second);
        if (2 * ++m_erased > m_entries.size()) {
            std::erase_if(m_entries, [](const Entry& entry) { return !entry.second; });
            m_erased = 0;
        }
        box->reset();
        if (m_spare.size() < max_spare) m_spare.push_back(std::move(box));
        return true;
    }

    std::size_t size() const { return m_entries.size() - m_erased; }

private:
    using Box = std::unique_ptr<std::optional<T>>;
    using Entry = std::pair<std::uintptr_t, Box>;
    static constexpr std::size_t max_spare = 16;

    // The live entry of the handle, or end(). No more handles than the steps from the first
    // entry's lie before it, so that count is where it is unless something before it was
    // dropped, and the search is over the entries up to there.
    typename std::vector<Entry>::const_iterator locate(std::uintptr_t handle) const {
        if (m_entries.empty() || handle < m_entries.front().first) return m_entries.end();
        const std::size_t at = std::min<std::uintptr_t>((handle - m_entries.front().first) / m_step,
                                                        m_entries.size() - 1);
        auto it = m_entries.begin() + static_cast<std::ptrdiff_t>(at);
        if (it->first != handle)
            it = std::lower_bound(
                m_entries.begin(), it, handle,
                [](const Entry& entry, std::uintptr_t value) { return entry.first < value; });
        return it->first == handle && it->second ? it : m_entries.end();
    }

    std::vector<Entry> m_entries;
    std::vector<Box> m_spare;
    std::size_t m_erased = 0;
    std::uintptr_t m_next;
    std::uintptr_t m_step;
};

}  // namespace platform
