/*
 * Writes each observation as one line on the stream that observation_stream returns. The helpers
 * for texts, rectangles, calls, colours and pixels turn what they are given into a short value and
 * pass it to observe, so the form of a line is decided in one place. The three pixel reports share
 * one scan and differ in whether they look for a colour or for everything else, and in whether the
 * count is written. message_name writes nothing; it gives a caller a name to report.
 */
#include "observe.h"

#include <stdarg.h>

void WINAPIV observe(const char* name, const char* format, ...) {
    char value[1024];
    va_list args;
    va_start(args, format);
    /* A value longer than 1023 bytes is cut off, not overrun. A newline in a value would split the
       observation into two lines. */
    vsnprintf(value, sizeof value, format, args);
    va_end(args);
    /* The stream is asked for at each call, since the suite's exists only while it is recording. */
    fprintf(observation_stream(), "%s: %s\n", name, value);
}

/* Appends one code point as UTF-8; there is always room for four bytes and a terminator. */
static size_t put_utf8(char* out, unsigned long point) {
    if (point < 0x80) {
        out[0] = (char)point;
        return 1;
    }
    if (point < 0x800) {
        out[0] = (char)(0xC0 | (point >> 6));
        out[1] = (char)(0x80 | (point & 0x3F));
        return 2;
    }
    /* For example 0x20AC becomes E2 82 AC: the top 4 bits, then 6 and 6. */
    if (point < 0x10000) {
        out[0] = (char)(0xE0 | (point >> 12));
        out[1] = (char)(0x80 | ((point >> 6) & 0x3F));
        out[2] = (char)(0x80 | (point & 0x3F));
        return 3;
    }
    out[0] = (char)(0xF0 | (point >> 18));
    out[1] = (char)(0x80 | ((point >> 12) & 0x3F));
    out[2] = (char)(0x80 | ((point >> 6) & 0x3F));
    out[3] = (char)(0x80 | (point & 0x3F));
    return 4;
}

void observe_text(const char* name, const WCHAR* text, int length) {
    char utf8[1024];
    size_t used = 0;
    int i;
    if (text == NULL) {
        /* Written without quotes, so a null pointer can't be confused with a text that reads
           (null). */
        observe(name, "(null)");
        return;
    }
    /* used + 5 leaves room for the longest sequence and the terminator; a longer text is cut
       between code points. */
    for (i = 0; (length < 0 ? text[i] != 0 : i < length) && used + 5 < sizeof utf8; ++i) {
        unsigned long point = (unsigned short)text[i];
        /* The second half is looked at only if it lies within length. A half without its partner
           isn't joined and is written as a three-byte sequence of its own. */
        const BOOL pair_follows = point >= 0xD800 && point < 0xDC00 &&
                                  (length < 0 || i + 1 < length) && text[i + 1] >= 0xDC00 &&
                                  text[i + 1] < 0xE000;
        if (pair_follows) {
            /* D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. */
            point = 0x10000 + ((point - 0xD800) << 10) + ((unsigned short)text[i + 1] - 0xDC00);
            ++i;
        }
        used += put_utf8(utf8 + used, point);
    }
    utf8[used] = 0;
    observe(name, "\"%s\"", utf8);
}

void observe_rect(const char* name, const RECT* rect) {
    observe(name, "{%d,%d,%d,%d}", (int)rect->left, (int)rect->top, (int)rect->right,
            (int)rect->bottom);
}

void observe_call(const char* name, BOOL succeeded) {
    /* Read before anything else, because the output calls below may change the last error. It is
       written only on failure, as a call that succeeds need not reset it. */
    const unsigned error = (unsigned)GetLastError();
    if (succeeded)
        observe(name, "TRUE");
    else
        observe(name, "FALSE, error %u", error);
}

void observe_colour(const char* name, COLORREF colour) {
    /* Handled apart because its low three bytes would print as #FFFFFF, the same as white. */
    if (colour == CLR_INVALID)
        observe(name, "CLR_INVALID");
    else
        observe(name, "#%02X%02X%02X", (unsigned)GetRValue(colour), (unsigned)GetGValue(colour),
                (unsigned)GetBValue(colour));
}

/* The box of the pixels of area that have the colour, or with other_than those that don't;
   empty when there are none. Returns their count. */
static int find_pixels(HDC dc, const RECT* area, COLORREF colour, BOOL other_than, RECT* box) {
    int count = 0;
    int x, y;
    /* Right and bottom are exclusive, as in any RECT: a single pixel at (3,4) gives {3,4,4,5}. */
    SetRectEmpty(box);
    for (y = area->top; y < area->bottom; ++y) {
        for (x = area->left; x < area->right; ++x) {
            /* Skips a pixel that matches when others are wanted, and one that doesn't when the
               colour is. The !! turns any nonzero flag into 1, which the comparison needs. */
            if ((GetPixel(dc, x, y) == colour) == !!other_than) continue;
            /* Rows are scanned downwards, so the first pixel fixes the top for good and the bottom
               just follows y; only left and right need comparing. */
            if (count == 0) SetRect(box, x, y, x + 1, y + 1);
            if (x < box->left) box->left = x;
            if (x >= box->right) box->right = x + 1;
            box->bottom = y + 1;
            ++count;
        }
    }
    return count;
}

static void observe_found(const char* name, HDC dc, const RECT* area, COLORREF colour,
                          BOOL other_than, BOOL counted) {
    RECT box;
    /* Without a hit the box is empty and says nothing about a position, so "none" is written
       instead. */
    const int count = find_pixels(dc, area, colour, other_than, &box);
    if (count == 0)
        observe(name, "none");
    else if (counted)
        observe(name, "{%d,%d,%d,%d} %d px", (int)box.left, (int)box.top, (int)box.right,
                (int)box.bottom, count);
    else
        observe_rect(name, &box);
}

void observe_pixels(const char* name, HDC dc, const RECT* area, COLORREF colour) {
    observe_found(name, dc, area, colour, FALSE, TRUE);
}

void observe_cell(const char* name, HDC dc, const RECT* area, COLORREF background) {
    observe_found(name, dc, area, background, FALSE, FALSE);
}

void observe_ink(const char* name, HDC dc, const RECT* area, COLORREF paper) {
    observe_found(name, dc, area, paper, TRUE, FALSE);
}

const char* message_name(UINT message) {
    switch (message) {
        case WM_WINDOWPOSCHANGING:
            return "WM_WINDOWPOSCHANGING";
        case WM_WINDOWPOSCHANGED:
            return "WM_WINDOWPOSCHANGED";
        case WM_MOVE:
            return "WM_MOVE";
        case WM_SIZE:
            return "WM_SIZE";
        case WM_CAPTURECHANGED:
            return "WM_CAPTURECHANGED";
        case WM_DESTROY:
            return "WM_DESTROY";
        case WM_NCDESTROY:
            return "WM_NCDESTROY";
        case WM_SETFOCUS:
            return "WM_SETFOCUS";
        case WM_KILLFOCUS:
            return "WM_KILLFOCUS";
        case WM_SHOWWINDOW:
            return "WM_SHOWWINDOW";
        /* Unlisted messages all read alike, so a record can't tell them apart until they get a
           case here. */
        default:
            return "another message";
    }
}
