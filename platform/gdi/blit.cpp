#include "platform/gdi/blit.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform::gdi {

namespace {

// Both ends of a span, left (top) inclusive, right (bottom) exclusive.
struct Interval {
    long long begin;
    long long end;
};

Interval interval(Span span) {
    if (span.extent >= 0) return {span.origin, span.origin + span.extent};
    return {span.origin + span.extent + 1, span.origin + 1};
}

// The source pixel that the t-th destination pixel along the destination's direction samples,
// counted along the source's direction: the one under the destination pixel's centre.
long long sample(long long t, long long dest_length, long long src_length) {
    return (2 * t + 1) * src_length / (2 * dest_length);
}

// For each destination coordinate in [first, last), the source coordinate it samples, or -1
// when that lies outside [0, src_size).
std::vector<int> sample_map(int first, int last, Span dest, Span src, int src_size) {
    const Interval d = interval(dest);
    const Interval s = interval(src);
    const long long dest_length = std::llabs(dest.extent);
    const long long src_length = std::llabs(src.extent);
    std::vector<int> map;
    map.reserve(last - first);
    for (int p = first; p < last; ++p) {
        const long long t = dest.extent > 0 ? p - d.begin : d.end - 1 - p;
        const long long k = sample(t, dest_length, src_length);
        const long long q = src.extent > 0 ? s.begin + k : s.end - 1 - k;
        map.push_back(q >= 0 && q < src_size ? static_cast<int>(q) : -1);
    }
    return map;
}

// A copy of the source's pixels in the rectangle (which lies on the source), for drawing a
// surface onto itself.
Surface snapshot(const Surface& src, const Rect& rect) {
    Surface copy_of(rect.width(), rect.height(), src.format());
    const int bpp = bytes_per_pixel(src.format());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(copy_of.row(y), src.row(rect.top + y) + rect.left * bpp,
                    static_cast<std::size_t>(rect.width()) * bpp);
    return copy_of;
}

template <PixelFormat Format>
using Stored = std::conditional_t<
    Format == PixelFormat::xrgb8888, std::uint32_t,
    std::conditional_t<Format == PixelFormat::rgb565, std::uint16_t, std::uint8_t>>;

// A row between two formats known where it is written, so each pixel converts without a call.
template <PixelFormat From, PixelFormat To>
void convert_row(std::uint8_t* out, const std::uint8_t* in, int width) {
    for (int i = 0; i < width; ++i, in += sizeof(Stored<From>), out += sizeof(Stored<To>)) {
        Stored<From> pixel;
        std::memcpy(&pixel, in, sizeof pixel);
        const auto value = static_cast<Stored<To>>(rgb_to_device(To, device_to_rgb(From, pixel)));
        std::memcpy(out, &value, sizeof value);
    }
}

template <PixelFormat From>
void convert_row_from(PixelFormat to, std::uint8_t* out, const std::uint8_t* in, int width) {
    switch (to) {
        case PixelFormat::rgb565:
            return convert_row<From, PixelFormat::rgb565>(out, in, width);
        case PixelFormat::xrgb8888:
            return convert_row<From, PixelFormat::xrgb8888>(out, in, width);
        case PixelFormat::mono:
            return convert_row<From, PixelFormat::mono>(out, in, width);
    }
}

// A row between surfaces of different formats.
void convert_copy_row(Surface& dest, int y, int x, int width, const Surface& src, int src_x,
                      int src_y) {
    std::uint8_t* out = dest.row(y) + x * bytes_per_pixel(dest.format());
    const std::uint8_t* in = src.row(src_y) + src_x * bytes_per_pixel(src.format());
    switch (src.format()) {
        case PixelFormat::rgb565:
            return convert_row_from<PixelFormat::rgb565>(dest.format(), out, in, width);
        case PixelFormat::xrgb8888:
            return convert_row_from<PixelFormat::xrgb8888>(dest.format(), out, in, width);
        case PixelFormat::mono:
            return convert_row_from<PixelFormat::mono>(dest.format(), out, in, width);
    }
}

// Between surfaces of one format, rows are plain copies, walked with a pointer into each. Rows
// that follow one another with no gap in both surfaces are one run of bytes, copied at once: a
// long copy streams where a copy a row cannot, at about twice the speed.
bool copy_same_format(Surface& dest, const Rect& part, const Surface& src, int dx, int dy) {
    if (dest.format() != src.format()) return false;
    const int bpp = bytes_per_pixel(dest.format());
    const auto row_bytes = static_cast<std::size_t>(part.width()) * bpp;
    std::uint8_t* out = dest.row(part.top) + static_cast<std::size_t>(part.left) * bpp;
    const std::uint8_t* in =
        src.row(part.top + dy) + static_cast<std::size_t>(part.left + dx) * bpp;
    const auto out_stride = static_cast<std::size_t>(dest.stride());
    const auto in_stride = static_cast<std::size_t>(src.stride());
    if (out_stride == row_bytes && in_stride == row_bytes) {
        std::memmove(out, in, row_bytes * part.height());
        return true;
    }
    for (int y = part.top; y < part.bottom; ++y, out += out_stride, in += in_stride)
        std::memmove(out, in, row_bytes);
    return true;
}

}  // namespace

Rect span_rect(Span x, Span y) {
    const Interval h = interval(x);
    const Interval v = interval(y);
    return clamped_rect(h.begin, v.begin, h.end, v.end);
}

void fill(Surface& dest, const Region& clip, const Rect& rect, std::uint32_t device) {
    const Rect area = intersect(rect, dest.bounds());
    if (area.empty()) return;
    for (const Rect& c : clip.rects()) dest.fill(intersect(area, c), device);
}

Surface colorize(const Surface& mono, PixelFormat format, COLORREF foreground,
                 COLORREF background) {
    Surface result(mono.width(), mono.height(), format);
    const std::uint32_t ink = to_device(format, foreground);
    const std::uint32_t paper = to_device(format, background);
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            result.set_pixel(x, y, mono.pixel(x, y) ? paper : ink);
    return result;
}

Surface to_monochrome(const Surface& src, COLORREF background) {
    Surface result(src.width(), src.height(), PixelFormat::mono);
    const std::uint32_t paper = to_device(src.format(), background);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            result.set_pixel(x, y, src.pixel(x, y) == paper ? 1 : 0);
    return result;
}

void copy(Surface& dest, const Region& clip, const Rect& rect, const Surface& src, long long src_x,
          long long src_y) {
    const long long shift_x = src_x - rect.left;
    const long long shift_y = src_y - rect.top;
    const Rect src_in_dest =
        clamped_rect(-shift_x, -shift_y, src.width() - shift_x, src.height() - shift_y);
    const Rect area = intersect(intersect(rect, src_in_dest), dest.bounds());
    if (area.empty()) return;
    const int dx = static_cast<int>(shift_x);
    const int dy = static_cast<int>(shift_y);
    if (&src == &dest) {
        const Rect from = offset(area, dx, dy);
        copy(dest, clip, area, snapshot(src, from), 0, 0);
        return;
    }
    for (const Rect& c : clip.rects()) {
        const Rect part = intersect(area, c);
        if (part.empty() || copy_same_format(dest, part, src, dx, dy)) continue;
        for (int y = part.top; y < part.bottom; ++y)
            convert_copy_row(dest, y, part.left, part.width(), src, part.left + dx, y + dy);
    }
}

bool stretch(Surface& dest, const Region& clip, Span dest_x, Span dest_y, const Surface& src,
             Span src_x, Span src_y) {
    for (const Span span : {dest_x, dest_y, src_x, src_y})
        if (std::llabs(span.extent) > max_extent) return false;
    if (src_x.extent == 0 || src_y.extent == 0) return false;
    if (dest_x.extent == 0 || dest_y.extent == 0) return true;
    const Rect area = intersect(span_rect(dest_x, dest_y), dest.bounds());
    if (area.empty()) return true;
    if (&src == &dest) {
        const Rect from = intersect(span_rect(src_x, src_y), src.bounds());
        if (from.empty()) return true;
        return stretch(dest, clip, dest_x, dest_y, snapshot(src, from),
                       {src_x.origin - from.left, src_x.extent},
                       {src_y.origin - from.top, src_y.extent});
    }
    const bool same_format = dest.format() == src.format();
    for (const Rect& c : clip.rects()) {
        const Rect part = intersect(area, c);
        if (part.empty()) continue;
        const std::vector<int> columns =
            sample_map(part.left, part.right, dest_x, src_x, src.width());
        const std::vector<int> rows =
            sample_map(part.top, part.bottom, dest_y, src_y, src.height());
        for (int y = part.top; y < part.bottom; ++y) {
            const int sy = rows[y - part.top];
            if (sy < 0) continue;
            for (int x = part.left; x < part.right; ++x) {
                const int sx = columns[x - part.left];
                if (sx < 0) continue;
                const std::uint32_t pixel = src.pixel(sx, sy);
                dest.set_pixel(x, y,
                               same_format ? pixel
                                           : to_device(dest.format(),
                                                       device_to_colorref(src.format(), pixel)));
            }
        }
    }
    return true;
}

}  // namespace platform::gdi
