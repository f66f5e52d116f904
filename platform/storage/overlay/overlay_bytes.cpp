/*
 * Serves a file's bytes from pages held in memory, from a lower file read through a LowerReader,
 * and as zeros where neither has any. A write first turns every page it touches into a held one,
 * filled from what the file showed there; a read takes held pages where they exist and goes to the
 * lower file only below m_lower_limit. That limit stays at or below m_size, so a held page covers
 * all the lower bytes of its span. Held pages are charged to a shared Budget, and the charge is
 * given back when they are dropped.
 */
#include "platform/storage/overlay/overlay_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace platform::storage::overlay {
namespace {

void fill_zeros(std::span<std::byte> bytes) {
    std::fill(bytes.begin(), bytes.end(), std::byte{0});
}

}  // namespace

bool Budget::take(std::uint64_t bytes) {
    // Comparing with the room left avoids the sum m_used + bytes, which could wrap for a huge
    // request. The subtraction holds as long as give returns only what was taken. With a capacity
    // of 100 and 90 used, 10 fits and 11 is refused.
    if (bytes > m_capacity - m_used) return false;
    m_used += bytes;
    return true;
}

std::optional<Charge> Charge::take(const std::shared_ptr<Budget>& budget, std::uint64_t bytes) {
    if (!budget->take(bytes)) return std::nullopt;
    return Charge(budget, bytes);
}

// The moved-from charge keeps no budget and zero bytes, so its destructor gives nothing back.
Charge::Charge(Charge&& other) noexcept
    : m_budget(std::move(other.m_budget)), m_bytes(std::exchange(other.m_bytes, 0)) {}

Charge& Charge::operator=(Charge&& other) noexcept {
    // Without this test, assigning a charge to itself would give its bytes back here and once more
    // at destruction.
    if (this != &other) {
        if (m_budget) m_budget->give(m_bytes);
        m_budget = std::move(other.m_budget);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

Charge::~Charge() {
    if (m_budget) m_budget->give(m_bytes);
}

Transfer LowerReader::read_at(std::uint64_t offset, std::span<std::byte> into) {
    // An opening only moves forward, so an offset behind m_position needs a new one, counted from
    // zero again. If opening fails, m_file stays empty and the next call tries once more.
    if (!m_file || offset < m_position) {
        m_file.reset();
        OpenMode mode;
        mode.sharing = {.read = true, .share_read = true, .share_write = true};
        auto opened = m_lower.open(m_path.text(), mode);
        if (!opened) return {0, opened.error()};
        m_file.emplace(std::move(*opened));
        m_position = 0;
    }
    // The opening reads on from where it stands: what lies before offset is read past.
    std::array<std::byte, 16 * 1024> passed;
    while (m_position < offset) {
        // From position 40000 to offset 80000 this reads past 16384, 16384 and then 7232 bytes,
        // never beyond offset.
        const std::size_t count = std::min<std::uint64_t>(passed.size(), offset - m_position);
        const Transfer done = m_file->read(std::span(passed).first(count));
        // The position moves even when the read reports an error, so it still matches the opening
        // on the next call.
        m_position += done.bytes;
        if (done.error != Error::none) return {0, done.error};
        // The file ended before offset: no bytes and no error.
        if (done.bytes == 0) return {};
    }
    std::size_t filled = 0;
    while (filled < into.size()) {
        // One read may bring less than was asked, so the loop goes on until the span is full or a
        // read brings nothing.
        const Transfer done = m_file->read(into.subspan(filled));
        m_position += done.bytes;
        filled += done.bytes;
        if (done.error != Error::none) return {filled, done.error};
        if (done.bytes == 0) break;
    }
    return {filled, Error::none};
}

FileBytes::FileBytes(std::shared_ptr<Budget> budget, FileTimes made)
    : times(made), m_budget(std::move(budget)) {}

FileBytes::FileBytes(std::shared_ptr<Budget> budget, PanelPath lower, std::uint64_t size,
                     FileTimes made)
    : times(made),
      m_budget(std::move(budget)),
      m_lower(std::move(lower)),
      m_lower_size(size),
      m_lower_limit(size),
      m_size(size) {}

FileBytes::~FileBytes() {
    // The page's memory frees itself, but its charge does not, so it is given back here.
    for (const auto& [number, page] : m_pages) drop(page);
}

bool FileBytes::as_in_lower() const {
    // Equal sizes are not enough: a file of 500 bytes cut to 100 and grown to 500 again has its
    // old size, but its limit stays 100 and the rest reads as zeros.
    return m_lower && m_pages.empty() && m_size == m_lower_size && m_lower_limit == m_lower_size;
}

Result<std::shared_ptr<FileBytes>> FileBytes::copy() const {
    auto made = std::make_shared<FileBytes>(m_budget, times);
    made->m_lower = m_lower;
    made->m_lower_size = m_lower_size;
    made->m_lower_limit = m_lower_limit;
    made->m_size = m_size;
    for (const auto& [number, page] : m_pages) {
        // The copy is charged for the bytes in use, not for the source's spare capacity, and its
        // capacity is set to match. If a later page does not fit, made goes away and its
        // destructor gives back the pages already copied.
        if (!m_budget->take(page.length + page_cost)) return Error::disk_full;
        Page copied{std::make_unique_for_overwrite<std::byte[]>(page.length), page.length,
                    page.length};
        std::memcpy(copied.bytes.get(), page.bytes.get(), page.length);
        made->m_pages.emplace(number, std::move(copied));
    }
    return made;
}

Transfer FileBytes::read(LowerReader* reader, std::uint64_t offset,
                         std::span<std::byte> into) const {
    if (offset >= m_size) return {};
    const std::size_t count = std::min<std::uint64_t>(into.size(), m_size - offset);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = offset + done;
        const std::uint64_t number = at / page_size;
        const std::size_t within = at % page_size;
        if (const auto page = m_pages.find(number); page != m_pages.end()) {
            const std::size_t length = std::min<std::uint64_t>(page_size - within, count - done);
            const std::span<std::byte> part = into.subspan(done, length);
            const Page& held = page->second;
            // The page may hold less than its span. With 100 bytes held, a read of 200 from byte
            // 60 copies 40 and zeros 160.
            const std::size_t kept =
                held.length > within ? std::min(length, held.length - within) : 0;
            std::memcpy(part.data(), held.bytes.get() + within, kept);
            fill_zeros(part.subspan(kept));
            done += length;
            continue;
        }
        // Up to the next page written, in one read.
        const auto next = m_pages.upper_bound(number);
        // The next held page has a higher number, so end lies past at and the loop moves on. With
        // only page 1 held, a read of 20000 bytes from 10000 takes 6384 here and the other 13616
        // from that page.
        const std::uint64_t end =
            next == m_pages.end()
                ? offset + count
                : std::min<std::uint64_t>(offset + count, next->first * page_size);
        const std::span<std::byte> part = into.subspan(done, end - at);
        std::size_t from_lower = 0;
        if (at < m_lower_limit && reader != nullptr) {
            const std::size_t wanted = std::min<std::uint64_t>(part.size(), m_lower_limit - at);
            const Transfer got = reader->read_at(at, part.first(wanted));
            // The count covers only the stretches finished before this one; what the failed read
            // brought is left out.
            if (got.error != Error::none) return {done, got.error};
            // An image's file that has shrunk since reads as zeros past its end.
            from_lower = got.bytes;
        }
        fill_zeros(part.subspan(from_lower));
        done += part.size();
    }
    return {count, Error::none};
}

bool FileBytes::grow(Page& page, std::size_t length) {
    if (length <= page.length) return true;
    if (length > page.capacity) {
        // Doubling keeps many small appends from reallocating each time: 100 bytes held and 150
        // needed gives 200. Callers never ask for more than page_size, so the cap still leaves
        // room for length.
        const std::size_t capacity = std::min(page_size, std::max(length, page.capacity * 2));
        // Only the increase is charged, and before anything changes, so a refusal leaves the page
        // as it was.
        if (!m_budget->take(capacity - page.capacity)) return false;
        auto bytes = std::make_unique_for_overwrite<std::byte[]>(capacity);
        if (page.length != 0) std::memcpy(bytes.get(), page.bytes.get(), page.length);
        page.bytes = std::move(bytes);
        page.capacity = capacity;
    }
    // Also needed without a new allocation: a page shortened by resize still has its old bytes
    // past length, and they must not show again.
    fill_zeros(std::span(page.bytes.get() + page.length, length - page.length));
    page.length = length;
    return true;
}

Result<FileBytes::Page*> FileBytes::page_for_writing(LowerReader* reader, std::uint64_t number) {
    if (const auto found = m_pages.find(number); found != m_pages.end()) return &found->second;
    const std::uint64_t start = number * page_size;
    const std::size_t length =
        m_size > start ? std::min<std::uint64_t>(page_size, m_size - start) : 0;
    // Taken before grow, because drop gives page_cost back together with the capacity on both
    // failure paths below.
    if (!m_budget->take(page_cost)) return Error::disk_full;
    Page page;
    if (!grow(page, length)) {
        drop(page);
        return Error::disk_full;
    }
    if (start < m_lower_limit && reader != nullptr) {
        const std::size_t wanted = std::min<std::uint64_t>(length, m_lower_limit - start);
        // A short read needs no care, as grow has already zeroed the page.
        const Transfer got = reader->read_at(start, std::span(page.bytes.get(), wanted));
        if (got.error != Error::none) {
            drop(page);
            return got.error;
        }
    }
    // Map elements stay where they are when others are added, so the pointer lasts until resize
    // erases the page.
    return &m_pages.emplace(number, std::move(page)).first->second;
}

Transfer FileBytes::write(LowerReader* reader, std::uint64_t offset,
                          std::span<const std::byte> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint64_t at = offset + done;
        const std::size_t within = at % page_size;
        const std::size_t length = std::min<std::uint64_t>(page_size - within, bytes.size() - done);
        // No file reaches past the last offset there is.
        if (at < offset || at > UINT64_MAX - length) return {done, Error::disk_full};
        const auto page = page_for_writing(reader, at / page_size);
        if (!page) return {done, page.error()};
        if (!grow(**page, within + length)) return {done, Error::disk_full};
        std::memcpy((*page)->bytes.get() + within, bytes.data() + done, length);
        done += length;
        // The size follows page by page, so a write that fails midway leaves the file as long as
        // what was stored.
        m_size = std::max(m_size, at + length);
    }
    return {done, Error::none};
}

void FileBytes::resize(std::uint64_t size) {
    if (size < m_size) {
        // Rounded up, so the page that size cuts through stays. At 20000 bytes pages 0 and 1 are
        // kept, and page 1 is shortened to 3616 below. It keeps its capacity, and so its charge.
        const std::uint64_t kept = (size + page_size - 1) / page_size;
        for (auto page = m_pages.lower_bound(kept); page != m_pages.end();) {
            drop(page->second);
            page = m_pages.erase(page);
        }
        if (const std::size_t within = size % page_size; within != 0) {
            if (const auto last = m_pages.find(size / page_size); last != m_pages.end()) {
                last->second.length = std::min(last->second.length, within);
            }
        }
        m_lower_limit = std::min(m_lower_limit, size);
    }
    m_size = size;
}

}  // namespace platform::storage::overlay
