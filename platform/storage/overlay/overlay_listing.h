#pragma once

#include "platform/storage/listing.h"
#include "platform/storage/overlay/overlay_tree.h"
#include "platform/storage/search.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::storage::overlay {

// A folder's entries as a boot on the image itself would list them: the overlay's own and the
// image's it has not hidden or changed, in byte order of the names a host folder would give them.
// The image's are read as the listing goes, the overlay's as they stood when it began.
class MergedListing final : public Listing {
public:
    // The image's folder listed from lower, where the folder shows one.
    MergedListing(std::shared_ptr<Layers> layers, const Node* folder,
                  std::optional<PanelPath> lower);
    std::optional<Entry> next() override;

private:
    struct Own {
        std::string order;  // the host name
        Entry entry;
    };
    // The image's next entry that the overlay neither hides nor holds.
    void read_lower();

    std::shared_ptr<Layers> m_layers;  // the image outlives the listing
    std::vector<Own> m_own;
    std::size_t m_next_own = 0;
    std::vector<std::u16string> m_held;  // folded names the overlay holds, sorted
    std::optional<Search> m_lower;
    bool m_lower_started = false;
    std::optional<Entry> m_lower_next;
};

}  // namespace platform::storage::overlay
