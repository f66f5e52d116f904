/* Blits between memory DCs with SRCCOPY: where BitBlt puts a source, what it does at the edges,
   and which source pixel each pixel of a StretchBlt comes from. */
#include "observe.h"

#include <string.h>

/* Paints a small source bitmap in which a pixel's colour encodes its column and row, copies parts
   of it to a larger white target, and decodes the target to learn where the pixels went. The two
   case functions clear the target, blit, and report the call's result and the area covered. They
   leave the pixels in place, so observe_mapping and the pixel loop in main must run before the
   next case clears them. The two DCs and the target rectangle are shared through statics that main
   sets up first. */
#define SOURCE_WIDTH 8
#define SOURCE_HEIGHT 6
#define TARGET_WIDTH 24
#define TARGET_HEIGHT 18

static HDC source;
static HDC target;
static RECT whole_target;

/* Every source pixel has a colour of its own, from which its place is read back. */
static COLORREF source_colour(int x, int y) {
    /* Column 2, row 1 gives RGB(70, 50, 200). The largest values are 220 for red and 210 for
       green, so a larger source must still keep both within 255. */
    return RGB(10 + 30 * x, 10 + 40 * y, 200);
}

static void paint_source(void) {
    int x, y;
    for (y = 0; y < SOURCE_HEIGHT; ++y) {
        for (x = 0; x < SOURCE_WIDTH; ++x) {
            RECT pixel;
            HBRUSH brush = CreateSolidBrush(source_colour(x, y));
            /* FillRect leaves out the right and bottom edges, so this rectangle covers exactly one
               pixel. */
            SetRect(&pixel, x, y, x + 1, y + 1);
            FillRect(source, &pixel, brush);
            DeleteObject(brush);
        }
    }
}

static void clear_target(void) {
    /* White has a blue of 255, not 200, so a cleared pixel never decodes as a source pixel. */
    FillRect(target, &whole_target, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

/* The source column or row a target pixel came from, or -1 when it is no source pixel. */
static int source_x(COLORREF colour) {
    /* A red of 70 gives (70 - 10) / 30 = column 2. CLR_INVALID, which GetPixel returns outside the
       bitmap, has a blue byte of 255 and so gives -1. */
    return GetBValue(colour) == 200 && (GetRValue(colour) - 10) % 30 == 0
               ? (GetRValue(colour) - 10) / 30
               : -1;
}

static int source_y(COLORREF colour) {
    return GetBValue(colour) == 200 && (GetGValue(colour) - 10) % 40 == 0
               ? (GetGValue(colour) - 10) / 40
               : -1;
}

/* The source columns along target row y, then the source rows down target column x, over the
   given extents; "." where the target pixel is no source pixel. */
static void observe_mapping(const char* name, int y, int x, int width, int height) {
    char columns[4 * TARGET_WIDTH + 1] = "";
    char rows[4 * TARGET_HEIGHT + 1] = "";
    /* The extra 16 characters hold the fixed words "columns " and " / rows "; the terminator is
       already counted in the two sizes. */
    char line[sizeof columns + sizeof rows + 16];
    int i;
    for (i = 0; i < width; ++i) {
        const int from = source_x(GetPixel(target, i, y));
        char part[8];
        /* The "." format uses just the separator; the surplus integer argument is ignored. */
        snprintf(part, sizeof part, from < 0 ? "%s." : "%s%d", i ? " " : "", from);
        strcat(columns, part);
    }
    for (i = 0; i < height; ++i) {
        const int from = source_y(GetPixel(target, x, i));
        char part[8];
        snprintf(part, sizeof part, from < 0 ? "%s." : "%s%d", i ? " " : "", from);
        strcat(rows, part);
    }
    snprintf(line, sizeof line, "columns %s / rows %s", columns, rows);
    observe(name, "%s", line);
}

static void observe_source_area(const char* name) {
    RECT box;
    int count = 0;
    int x, y;
    SetRectEmpty(&box);
    for (y = 0; y < TARGET_HEIGHT; ++y) {
        for (x = 0; x < TARGET_WIDTH; ++x) {
            if (source_x(GetPixel(target, x, y)) < 0) continue;
            /* The first hit fixes the top, since rows are scanned downwards. Later hits widen the
               box sideways and move its bottom. With no hit the box stays empty and the count is
               0; a count below the box's area reveals gaps. */
            if (count++ == 0) SetRect(&box, x, y, x + 1, y + 1);
            if (x < box.left) box.left = x;
            if (x >= box.right) box.right = x + 1;
            box.bottom = y + 1;
        }
    }
    observe(name, "{%d,%d,%d,%d} %d px", (int)box.left, (int)box.top, (int)box.right,
            (int)box.bottom, count);
}

static void bit_blt_case(const char* name, int x, int y, int width, int height, int from_x,
                         int from_y) {
    char label[96];
    clear_target();
    snprintf(label, sizeof label, "%s.result", name);
    observe_call(label, BitBlt(target, x, y, width, height, source, from_x, from_y, SRCCOPY));
    snprintf(label, sizeof label, "%s.area", name);
    observe_source_area(label);
}

static void stretch_case(const char* name, int x, int y, int width, int height, int from_x,
                         int from_y, int from_width, int from_height, int mode) {
    char label[96];
    clear_target();
    /* The mode stays set in the DC, so it is chosen again for each case. */
    SetStretchBltMode(target, mode);
    snprintf(label, sizeof label, "%s.result", name);
    observe_call(label, StretchBlt(target, x, y, width, height, source, from_x, from_y, from_width,
                                   from_height, SRCCOPY));
    snprintf(label, sizeof label, "%s.area", name);
    observe_source_area(label);
}

int main(void) {
    HDC screen = GetDC(NULL);
    /* The bitmaps are made from the screen DC because a new memory DC holds a monochrome bitmap,
       and one made to match it would lose the colours. */
    HBITMAP source_bitmap = CreateCompatibleBitmap(screen, SOURCE_WIDTH, SOURCE_HEIGHT);
    HBITMAP target_bitmap = CreateCompatibleBitmap(screen, TARGET_WIDTH, TARGET_HEIGHT);
    HGDIOBJ old_source;
    HGDIOBJ old_target;
    int x, y, exact = 0;

    source = CreateCompatibleDC(screen);
    target = CreateCompatibleDC(screen);
    old_source = SelectObject(source, source_bitmap);
    old_target = SelectObject(target, target_bitmap);
    SetRect(&whole_target, 0, 0, TARGET_WIDTH, TARGET_HEIGHT);
    paint_source();

    bit_blt_case("bit_blt.whole", 2, 3, SOURCE_WIDTH, SOURCE_HEIGHT, 0, 0);
    /* Target (2 + x, 3 + y) must hold source (x, y), matching the blit just made to (2, 3). */
    for (y = 0; y < SOURCE_HEIGHT; ++y)
        for (x = 0; x < SOURCE_WIDTH; ++x)
            if (GetPixel(target, 2 + x, 3 + y) == source_colour(x, y)) ++exact;
    observe("bit_blt.whole.pixels_in_place", "%d of %d", exact, SOURCE_WIDTH * SOURCE_HEIGHT);
    bit_blt_case("bit_blt.source_offset", 0, 0, 3, 2, 5, 4);
    /* One column and one row more than the 3 by 2 blit are read, to show where it stops. */
    observe_mapping("bit_blt.source_offset.mapping", 0, 0, 4, 3);
    bit_blt_case("bit_blt.past_the_source", 0, 0, 12, 9, 4, 3);
    /* Starting at source (-2, -1), the first real source pixel belongs at target (2, 1). */
    bit_blt_case("bit_blt.before_the_source", 0, 0, 6, 5, -2, -1);
    bit_blt_case("bit_blt.past_the_target", 20, 15, SOURCE_WIDTH, SOURCE_HEIGHT, 0, 0);
    /* Three columns and two rows fall off the target, so source (3, 2) belongs at its corner and 5
       by 4 pixels remain. */
    bit_blt_case("bit_blt.before_the_target", -3, -2, SOURCE_WIDTH, SOURCE_HEIGHT, 0, 0);
    observe_mapping("bit_blt.before_the_target.mapping", 0, 0, 6, 5);
    bit_blt_case("bit_blt.empty", 0, 0, 0, 4, 0, 0);

    /* COLORONCOLOR drops or repeats lines without blending, so the colours can still be decoded;
       averaged colours could not. */
    stretch_case("stretch_blt.same_size", 0, 0, 8, 6, 0, 0, 8, 6, COLORONCOLOR);
    observe_mapping("stretch_blt.same_size.mapping", 0, 0, 8, 6);
    stretch_case("stretch_blt.double", 0, 0, 16, 12, 0, 0, 8, 6, COLORONCOLOR);
    observe_mapping("stretch_blt.double.mapping", 0, 0, 16, 12);
    stretch_case("stretch_blt.three_to_eight", 0, 0, 8, 8, 0, 0, 3, 3, COLORONCOLOR);
    observe_mapping("stretch_blt.three_to_eight.mapping", 0, 0, 8, 8);
    stretch_case("stretch_blt.eight_to_three", 0, 0, 3, 3, 0, 0, 8, 6, COLORONCOLOR);
    observe_mapping("stretch_blt.eight_to_three.mapping", 0, 0, 3, 3);
    stretch_case("stretch_blt.delete_scans", 0, 0, 5, 4, 0, 0, 8, 6, STRETCH_DELETESCANS);
    observe_mapping("stretch_blt.delete_scans.mapping", 0, 0, 5, 4);
    /* A negative width mirrors the image, running left from column 7; the flipped case does the
       same with rows, up from row 5. */
    stretch_case("stretch_blt.mirrored", 7, 0, -8, 6, 0, 0, 8, 6, COLORONCOLOR);
    observe_mapping("stretch_blt.mirrored.mapping", 0, 0, 8, 6);
    stretch_case("stretch_blt.flipped", 0, 5, 8, -6, 0, 0, 8, 6, COLORONCOLOR);
    observe_mapping("stretch_blt.flipped.mapping", 0, 0, 8, 6);
    /* Six by four source pixels are asked for from (4, 3), but just four columns and three rows
       exist there. */
    stretch_case("stretch_blt.past_the_source", 0, 0, 12, 9, 4, 3, 6, 4, COLORONCOLOR);
    observe_mapping("stretch_blt.past_the_source.mapping", 0, 0, 12, 9);

    /* A bitmap cannot be deleted while it is selected into a DC, so the old ones go back first. */
    SelectObject(source, old_source);
    SelectObject(target, old_target);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(source_bitmap);
    DeleteObject(target_bitmap);
    ReleaseDC(NULL, screen);
    return 0;
}
