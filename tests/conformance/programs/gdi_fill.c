/* Solid fills on a memory DC: which pixels FillRect, PatBlt and FillRgn cover, and what GetPixel
   reads back. */
#include "observe.h"

/* Fills parts of a memory bitmap by different GDI calls and reports which pixels took the colour
   looked for. A case usually clears the canvas to white, makes one fill and then scans the whole
   canvas, so the scan must come before the next clear. The canvas DC and its full rectangle are
   statics that main sets before the first fill. Brushes and regions belong to main, which releases
   them at the end. */
#define WIDTH 40
#define HEIGHT 30

static HDC canvas;
static RECT whole;

static void clear(void) {
    FillRect(canvas, &whole, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

/* The fill happens while the arguments of observe are evaluated, and its pixels stay on the canvas
   for the caller to inspect. The brush stays the caller's. */
static void fill_rect_case(const char* name, int left, int top, int right, int bottom,
                           HBRUSH brush) {
    RECT rect;
    clear();
    SetRect(&rect, left, top, right, bottom);
    observe(name, "returns %d", FillRect(canvas, &rect, brush));
}

int main(void) {
    const COLORREF red = RGB(255, 0, 0);
    /* Such small channel values survive only at full colour depth; a 16-bit surface would round
       them. */
    const COLORREF odd = RGB(1, 2, 3);
    HDC screen = GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
    HBRUSH red_brush = CreateSolidBrush(red);
    HBRUSH odd_brush = CreateSolidBrush(odd);
    HGDIOBJ old_bitmap;
    HGDIOBJ old_brush;
    HRGN region;
    HRGN second;
    BITMAP info;

    canvas = CreateCompatibleDC(screen);
    old_bitmap = SelectObject(canvas, bitmap);
    SetRect(&whole, 0, 0, WIDTH, HEIGHT);

    observe("screen.bits_per_pixel", "%d", GetDeviceCaps(screen, BITSPIXEL));
    observe("memory_dc.bits_per_pixel", "%d", GetDeviceCaps(canvas, BITSPIXEL));
    GetObject(bitmap, sizeof info, &info);
    observe("compatible_bitmap.size", "%dx%d, %d bits", (int)info.bmWidth, (int)info.bmHeight,
            (int)info.bmBitsPixel);
    /* This has to come before the first fill, as it looks at the bitmap as it was created. */
    observe_pixels("compatible_bitmap.black_at_start", canvas, &whole, RGB(0, 0, 0));

    /* Right and bottom edges are left out, so this covers columns 5 to 14 and rows 6 to 9, 40
       pixels. */
    fill_rect_case("fill_rect.inside.result", 5, 6, 15, 10, red_brush);
    observe_pixels("fill_rect.inside.red", canvas, &whole, red);
    fill_rect_case("fill_rect.exact_colour.result", 0, 0, 2, 2, odd_brush);
    observe_pixels("fill_rect.exact_colour.pixels", canvas, &whole, odd);
    /* Of this rectangle just columns 0 to 2 and rows 0 to 1 lie on the canvas, six pixels. */
    fill_rect_case("fill_rect.over_the_edges.result", -5, -4, 3, 2, red_brush);
    observe_pixels("fill_rect.over_the_edges.red", canvas, &whole, red);
    fill_rect_case("fill_rect.past_the_far_edges.result", 35, 25, 60, 50, red_brush);
    observe_pixels("fill_rect.past_the_far_edges.red", canvas, &whole, red);
    fill_rect_case("fill_rect.empty.result", 5, 5, 5, 9, red_brush);
    observe_pixels("fill_rect.empty.red", canvas, &whole, red);
    /* These are the corners of the first case swapped, so the scan tells whether FillRect puts
       them in order. */
    fill_rect_case("fill_rect.inverted.result", 15, 10, 5, 6, red_brush);
    observe_pixels("fill_rect.inverted.red", canvas, &whole, red);
    fill_rect_case("fill_rect.stock_gray.result", 0, 0, 4, 4, (HBRUSH)GetStockObject(GRAY_BRUSH));
    observe_colour("fill_rect.stock_gray.pixel", GetPixel(canvas, 1, 1));
    fill_rect_case("fill_rect.stock_light_gray.result", 0, 0, 4, 4,
                   (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    observe_colour("fill_rect.stock_light_gray.pixel", GetPixel(canvas, 1, 1));
    fill_rect_case("fill_rect.stock_dark_gray.result", 0, 0, 4, 4,
                   (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    observe_colour("fill_rect.stock_dark_gray.pixel", GetPixel(canvas, 1, 1));
    fill_rect_case("fill_rect.stock_null.result", 0, 0, 4, 4, (HBRUSH)GetStockObject(NULL_BRUSH));
    /* A null brush paints nothing, so the scan looks for the white left by the clear. */
    observe_pixels("fill_rect.stock_null.white", canvas, &whole, RGB(255, 255, 255));

    /* PatBlt takes no brush argument and paints with the one selected into the DC. */
    old_brush = SelectObject(canvas, red_brush);
    clear();
    observe_call("pat_blt.patcopy.result", PatBlt(canvas, 20, 2, 6, 4, PATCOPY));
    observe_pixels("pat_blt.patcopy.red", canvas, &whole, red);
    clear();
    observe_call("pat_blt.negative_extent.result", PatBlt(canvas, 30, 20, -4, -3, PATCOPY));
    observe_pixels("pat_blt.negative_extent.red", canvas, &whole, red);
    clear();
    observe_call("pat_blt.blackness.result", PatBlt(canvas, 1, 1, 3, 3, BLACKNESS));
    observe_pixels("pat_blt.blackness.black", canvas, &whole, RGB(0, 0, 0));
    /* The canvas is made black first, since a white rectangle would not show on white. */
    FillRect(canvas, &whole, (HBRUSH)GetStockObject(BLACK_BRUSH));
    observe_call("pat_blt.whiteness.result", PatBlt(canvas, 2, 3, 4, 5, WHITENESS));
    observe_pixels("pat_blt.whiteness.white", canvas, &whole, RGB(255, 255, 255));
    /* The red brush must leave the DC before it can be deleted below. */
    SelectObject(canvas, old_brush);

    clear();
    /* The regions hold 24 and 36 pixels and share a 2 by 2 corner, so their union has 24 + 36 - 4
       = 56. */
    region = CreateRectRgn(2, 2, 8, 6);
    second = CreateRectRgn(6, 4, 12, 10);
    observe("combine_rgn.or", "%d", CombineRgn(region, region, second, RGN_OR));
    observe_call("fill_rgn.result", FillRgn(canvas, region, red_brush));
    observe_pixels("fill_rgn.red", canvas, &whole, red);

    clear();
    /* The DC keeps its own copy of the region, so second remains main's to delete. */
    observe("select_clip_rgn.result", "%d", SelectClipRgn(canvas, second));
    FillRect(canvas, &whole, red_brush);
    observe_pixels("fill_rect.clipped.red", canvas, &whole, red);
    /* A null region removes the clipping, so the next fill can reach the whole canvas. */
    SelectClipRgn(canvas, NULL);
    FillRect(canvas, &whole, red_brush);
    observe_pixels("fill_rect.clip_removed.red", canvas, &whole, red);

    /* GetPixel gives CLR_INVALID outside the bitmap; the last readable pixel is (39, 29). */
    observe_colour("get_pixel.left_of_bitmap", GetPixel(canvas, -1, 0));
    observe_colour("get_pixel.below_bitmap", GetPixel(canvas, 0, HEIGHT));
    observe_colour("get_pixel.last_pixel", GetPixel(canvas, WIDTH - 1, HEIGHT - 1));

    DeleteObject(region);
    DeleteObject(second);
    SelectObject(canvas, old_bitmap);
    DeleteDC(canvas);
    DeleteObject(bitmap);
    DeleteObject(red_brush);
    DeleteObject(odd_brush);
    ReleaseDC(NULL, screen);
    return 0;
}
