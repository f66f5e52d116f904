#pragma once

#include "platform/storage/storage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace platform::storage::overlay {

// What the overlay's own entries and written bytes hold together, against its capacity.
class Budget {
public:
    explicit Budget(std::uint64_t capacity) : m_capacity(capacity) {}
    // Takes the bytes where they fit, else takes nothing.
    bool take(std::uint64_t bytes);
    void give(std::uint64_t bytes) { m_used -= bytes; }
    std::uint64_t used() const { return m_used; }

private:
    std::uint64_t m_capacity;
    std::uint64_t m_used = 0;
};

// Bytes taken from a budget, given back when the holder goes.
class Charge {
public:
    Charge() = default;
    // Empty where the budget has no room.
    static std::optional<Charge> take(const std::shared_ptr<Budget>& budget, std::uint64_t bytes);
    Charge(Charge&& other) noexcept;
    Charge& operator=(Charge&& other) noexcept;
    ~Charge();

private:
    Charge(std::shared_ptr<Budget> budget, std::uint64_t bytes)
        : m_budget(std::move(budget)), m_bytes(bytes) {}

    std::shared_ptr<Budget> m_budget;
    std::uint64_t m_bytes = 0;
};

// Reads a file of the image through one opening of it, front to back as the overlay's reads go;
// a read further back opens it anew.
class LowerReader {
public:
    LowerReader(Storage& lower, PanelPath path) : m_lower(lower), m_path(std::move(path)) {}
    // Fewer bytes where the file ends.
    Transfer read_at(std::uint64_t offset, std::span<std::byte> into);

private:
    Storage& m_lower;
    PanelPath m_path;
    std::optional<File> m_file;
    std::uint64_t m_position = 0;
};

// The bytes of one file of the overlay: the pages written in the overlay, over the bytes of a
// file of the image where nothing was written, and zeros past both. Only the pages are held, so
// a large file of the image, copied or written at one place, costs no more than that.
class FileBytes {
public:
    static constexpr std::size_t page_size = 16 * 1024;
    // What a page costs besides its bytes.
    static constexpr std::uint64_t page_cost = 64;

    // A new empty file.
    FileBytes(std::shared_ptr<Budget> budget, FileTimes times);
    // The bytes of a file of the image, size long.
    FileBytes(std::shared_ptr<Budget> budget, PanelPath lower, std::uint64_t size, FileTimes times);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // The same bytes in a file of their own; disk_full where its pages do not fit.
    Result<std::shared_ptr<FileBytes>> copy() const;

    // The reader is the image's file's, for a file that has one.
    Transfer read(LowerReader* reader, std::uint64_t offset, std::span<std::byte> into) const;
    Transfer write(LowerReader* reader, std::uint64_t offset, std::span<const std::byte> bytes);
    // Growing holds nothing: the bytes added read as zeros.
    void resize(std::uint64_t size);

    std::uint64_t size() const { return m_size; }
    const std::optional<PanelPath>& lower() const { return m_lower; }
    // Every byte is still the image's file's.
    bool as_in_lower() const;

    FileTimes times;

private:
    struct Page {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t length = 0;    // held from the page's start
        std::size_t capacity = 0;  // what the budget took for it, besides page_cost
    };
    // The page of that number, made from what the file holds there where it is missing.
    Result<Page*> page_for_writing(LowerReader* reader, std::uint64_t number);
    // Holds length bytes from the page's start, those added zeros; false where the budget has no
    // room for them.
    bool grow(Page& page, std::size_t length);
    void drop(const Page& page) { m_budget->give(page.capacity + page_cost); }

    std::shared_ptr<Budget> m_budget;
    std::optional<PanelPath> m_lower;
    std::uint64_t m_lower_size = 0;
    // The image's bytes show below this length, zeros above: a file cut short and grown again
    // does not get them back.
    std::uint64_t m_lower_limit = 0;
    std::uint64_t m_size = 0;
    // By number. A page holds the bytes from its start up to its length; the rest of its span
    // lies past the image's bytes and reads as zeros.
    std::map<std::uint64_t, Page> m_pages;
};

}  // namespace platform::storage::overlay
