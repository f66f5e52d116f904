#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

// Every coordinate here is in surface coordinates, and every call draws only inside both the
// clip region and the destination surface. A destination pixel whose source pixel lies outside
// the source surface keeps its value. Source and destination may be the same surface.

// Extents are limited to this; longer ones are refused (the stretch arithmetic must not
// overflow).
inline constexpr long long max_extent = coordinate_limit;

void fill(Surface& dest, const Region& clip, const Rect& rect, std::uint32_t device);

// A monochrome surface in a colour format: black pixels take the foreground colour and white
// ones the background colour.
Surface colorize(const Surface& mono, PixelFormat format, COLORREF foreground, COLORREF background);
// A colour surface in monochrome: pixels of the background colour become white, all others
// black.
Surface to_monochrome(const Surface& src, COLORREF background);

// Copies the rectangle's pixels from the source, whose pixel (src_x, src_y) lands on the
// rectangle's top-left corner.
void copy(Surface& dest, const Region& clip, const Rect& rect, const Surface& src, long long src_x,
          long long src_y);

// A span given by origin and signed extent. A negative extent runs leftwards (upwards) from
// the origin and includes it: (x, -w) covers x - w + 1 .. x, so (w - 1, -w) mirrors (0, w).
struct Span {
    long long origin;
    long long extent;
};

// The pixels a pair of spans covers.
Rect span_rect(Span x, Span y);

// Nearest-neighbour stretch of a source rectangle onto a destination rectangle; extents of
// opposite signs mirror. Draws nothing for an empty destination; returns false when a source
// extent is 0 or any extent is longer than max_extent.
bool stretch(Surface& dest, const Region& clip, Span dest_x, Span dest_y, const Surface& src,
             Span src_x, Span src_y);

}  // namespace platform::gdi
