#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::storage {

// What one opening of a file does and lets others do at the same time.
struct Sharing {
    bool read = false;
    bool write = false;
    bool share_read = false;
    bool share_write = false;

    bool conflicts_with(const Sharing& other) const;
};

// The files open on one storage, by path key. A ticket holds an opening for its lifetime; the
// table outlives the storage while tickets remain, so a handle closed late finds it still there.
class ShareTable : public std::enable_shared_from_this<ShareTable> {
public:
    class Ticket {
    public:
        Ticket() = default;
        Ticket(std::shared_ptr<ShareTable> table, std::uint64_t id);
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket();
        void release();

    private:
        std::shared_ptr<ShareTable> m_table;
        std::uint64_t m_id = 0;
    };

    // False when an opening of the same path refuses this one, or this one refuses it.
    bool admits(const std::u16string& key, const Sharing& sharing) const;
    bool is_open(const std::u16string& key) const;
    // The entry of the key, or any entry beneath it, is open.
    bool any_open_within(const std::u16string& key) const;
    bool any_open() const { return !m_openings.empty(); }
    // The caller has checked admits().
    Ticket enter(std::u16string key, const Sharing& sharing);

private:
    struct Opening {
        std::u16string key;
        Sharing sharing;
    };
    // Few files are open at once, so a scan is cheaper than an index.
    std::map<std::uint64_t, Opening> m_openings;
    std::uint64_t m_next_id = 1;
};

}  // namespace platform::storage
