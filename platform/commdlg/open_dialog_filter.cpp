/*
 * Turns a filter list, texts laid end to end with a NUL after each, into description and pattern
 * pairs that own their characters. A cursor walks the list once from front to back, and with a
 * known room it tests its position before every character it reads.
 */
#include "platform/commdlg/open_dialog_filter.h"

#include "platform/fault.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform::commdlg {
namespace {

class FilterReader {
public:
    FilterReader(const char16_t* list, std::optional<std::size_t> room)
        : m_list(list), m_room(room) {}

    // The next text, without its NUL.
    std::u16string_view next() {
        const std::size_t start = m_at;
        while (unit() != u'\0') ++m_at;
        // The length is taken before the step over the NUL: reading "ab" from 0 stops at 2, gives
        // 2 characters and leaves m_at at 3.
        return {m_list + start, m_at++ - start};
    }

private:
    char16_t unit() const {
        if (m_room && m_at >= *m_room) throw past_the_end();
        return m_list[m_at];
    }

    Fault past_the_end() const {
        // Called only by unit() once m_room is known to be set.
        std::u16string shown(m_list, *m_room);
        std::replace(shown.begin(), shown.end(), u'\0', u'|');
        return {FaultKind::read_past_end,
                "the file dialog's filter \"" + text::to_utf8(shown) +
                    "\" ends without the empty text that closes it, so it was read past the end "
                    "of its buffer of " +
                    std::to_string(*m_room) + " characters"};
    }

    const char16_t* m_list;
    std::optional<std::size_t> m_room;
    std::size_t m_at = 0;
};

}  // namespace

std::vector<FileFilter> read_filter_list(const char16_t* list, std::optional<std::size_t> room) {
    std::vector<FileFilter> filters;
    if (list == nullptr) return filters;
    FilterReader reader(list, room);
    for (;;) {
        const std::u16string_view description = reader.next();
        if (description.empty()) break;
        const std::u16string_view patterns = reader.next();
        // A description without patterns ends the list too and is dropped.
        if (patterns.empty()) break;
        // The views point into the caller's list, so the texts are copied here.
        filters.push_back({std::u16string(description), std::u16string(patterns)});
    }
    return filters;
}

}  // namespace platform::commdlg
