#include "platform/storage/share_table.h"

#include <utility>

namespace platform::storage {

bool Sharing::conflicts_with(const Sharing& other) const {
    return (read && !other.share_read) || (write && !other.share_write) ||
           (other.read && !share_read) || (other.write && !share_write);
}

ShareTable::Ticket::Ticket(std::shared_ptr<ShareTable> table, std::uint64_t id)
    : m_table(std::move(table)), m_id(id) {}

ShareTable::Ticket::Ticket(Ticket&& other) noexcept
    : m_table(std::move(other.m_table)), m_id(std::exchange(other.m_id, 0)) {}

ShareTable::Ticket& ShareTable::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        release();
        m_table = std::move(other.m_table);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ShareTable::Ticket::~Ticket() {
    release();
}

void ShareTable::Ticket::release() {
    if (!m_table) return;
    m_table->m_openings.erase(m_id);
    m_table.reset();
    m_id = 0;
}

bool ShareTable::admits(const std::u16string& key, const Sharing& sharing) const {
    for (const auto& [id, opening] : m_openings) {
        if (opening.key == key && sharing.conflicts_with(opening.sharing)) return false;
    }
    return true;
}

bool ShareTable::is_open(const std::u16string& key) const {
    for (const auto& [id, opening] : m_openings) {
        if (opening.key == key) return true;
    }
    return false;
}

bool ShareTable::any_open_within(const std::u16string& key) const {
    for (const auto& [id, opening] : m_openings) {
        if (opening.key.starts_with(key) &&
            (opening.key.size() == key.size() || opening.key[key.size()] == u'\\')) {
            return true;
        }
    }
    return false;
}

ShareTable::Ticket ShareTable::enter(std::u16string key, const Sharing& sharing) {
    const std::uint64_t id = m_next_id++;
    m_openings.emplace(id, Opening{std::move(key), sharing});
    return Ticket(shared_from_this(), id);
}

}  // namespace platform::storage
