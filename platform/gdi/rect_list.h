#pragma once

#include "platform/gdi/geometry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::gdi {

// A region's rectangles. Most regions (a window's client area, a paint's update, a DC's clip)
// are a rectangle or a few, which stay inside the list; longer lists go to the heap.
class RectList {
public:
    static constexpr std::size_t inline_capacity = 4;

    RectList() = default;
    RectList(const RectList&) = default;
    RectList& operator=(const RectList&) = default;
    // A list moved from is empty, wherever its rectangles were kept.
    RectList(RectList&& other) noexcept
        : m_size(std::exchange(other.m_size, 0)),
          m_inline(other.m_inline),
          m_heap(std::move(other.m_heap)) {
        other.m_heap.clear();
    }
    RectList& operator=(RectList&& other) noexcept {
        m_size = std::exchange(other.m_size, 0);
        m_inline = other.m_inline;
        m_heap = std::move(other.m_heap);
        other.m_heap.clear();
        return *this;
    }

    const Rect* begin() const { return data(); }
    const Rect* end() const { return data() + m_size; }
    Rect* begin() { return data(); }
    Rect* end() { return data() + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Rect& front() const { return *data(); }

    void push_back(const Rect& rect) {
        if (m_size < inline_capacity) {
            m_inline[m_size++] = rect;
            return;
        }
        if (m_size == inline_capacity) m_heap.assign(m_inline.begin(), m_inline.end());
        m_heap.push_back(rect);
        ++m_size;
    }
    template <class Iterator>
    void append(Iterator first, Iterator last) {
        for (; first != last; ++first) push_back(*first);
    }
    // Keeps the first count rectangles.
    void shrink_to(std::size_t count) {
        if (count >= m_size) return;
        if (m_size > inline_capacity && count <= inline_capacity)
            std::copy_n(m_heap.begin(), count, m_inline.begin());
        if (count > inline_capacity)
            m_heap.resize(count);
        else
            m_heap.clear();
        m_size = count;
    }

private:
    const Rect* data() const { return m_size > inline_capacity ? m_heap.data() : m_inline.data(); }
    Rect* data() { return m_size > inline_capacity ? m_heap.data() : m_inline.data(); }

    std::size_t m_size = 0;
    std::array<Rect, inline_capacity> m_inline{};
    std::vector<Rect> m_heap;
};

}  // namespace platform::gdi
