/*
 * Builds the overlap by clipping a copy of one region to each rectangle of the other and uniting
 * the pieces.
 */
#include "platform/user/region_math.h"

namespace platform::user {

gdi::Region intersection(const gdi::Region& a, const gdi::Region& b) {
    gdi::Region result;
    for (const gdi::Rect& rect : b.rects()) {
        gdi::Region part = a;
        part.intersect(rect);
        for (const gdi::Rect& piece : part.rects()) result.unite(piece);
    }
    return result;
}

}  // namespace platform::user
