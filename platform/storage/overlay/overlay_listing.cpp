/*
 * Merges two ordered sequences into one listing: the overlay's entries, copied and sorted at
 * construction, and the lower folder's, drawn one at a time from a search. The lower entry waiting
 * in m_lower_next is compared with the next own entry, and the smaller host name goes out. This
 * needs the lower search to come in that same order.
 */
#include "platform/storage/overlay/overlay_listing.h"

#include "platform/storage/host/host_names.h"
#include "platform/text/case_fold.h"

#include <algorithm>

namespace platform::storage::overlay {

MergedListing::MergedListing(std::shared_ptr<Layers> layers, const Node* folder,
                             std::optional<PanelPath> lower)
    : m_layers(std::move(layers)) {
    if (folder != nullptr) {
        m_held.reserve(folder->children.size());
        for (const auto& [key, child] : folder->children) {
            // A hiding child goes in here but not into m_own, which is what keeps the lower entry
            // of that name out. The binary search in read_lower needs these keys in ascending
            // order.
            m_held.push_back(key);
            if (!child->hides) m_own.push_back({host::host_name(child->name), child->entry()});
        }
        std::sort(m_own.begin(), m_own.end(),
                  [](const Own& left, const Own& right) { return left.order < right.order; });
    }
    if (lower) {
        auto search = m_layers->lower().begin_search(lower->is_root() ? std::u16string(u"\\*")
                                                                      : lower->text() + u"\\*");
        // An empty folder of the image has nothing to show, nor one gone from it since.
        if (search) m_lower.emplace(std::move(*search));
    }
    read_lower();
}

void MergedListing::read_lower() {
    m_lower_next.reset();
    while (m_lower) {
        // A new search already stands on its first entry, so the first pass must not advance.
        if (m_lower_started && !m_lower->advance()) {
            m_lower.reset();
            return;
        }
        m_lower_started = true;
        const Entry& entry = m_lower->current();
        if (!std::binary_search(m_held.begin(), m_held.end(), text::fold_case(entry.name))) {
            m_lower_next = entry;
            return;
        }
    }
}

std::optional<Entry> MergedListing::next() {
    const bool own_left = m_next_own < m_own.size();
    if (!own_left && !m_lower_next) return std::nullopt;
    if (own_left &&
        (!m_lower_next || m_own[m_next_own].order < host::host_name(m_lower_next->name))) {
        return std::move(m_own[m_next_own++].entry);
    }
    std::optional<Entry> entry = std::move(m_lower_next);
    // Refills m_lower_next, which still counts as present after the move above.
    read_lower();
    return entry;
}

}  // namespace platform::storage::overlay
