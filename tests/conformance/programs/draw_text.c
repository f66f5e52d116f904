/* Where DrawText puts a line: the text's cell, filled in the background colour of an opaque DC
   and found again by its pixels, for the DT_ placement flags; and the rectangles DT_CALCRECT
   gives back. The faces are named by the files both systems find, so that the metrics agree. */
#include "observe.h"

#include <string.h>

#define WIDTH 160
#define HEIGHT 80

static HDC canvas;
static RECT whole;
static const COLORREF background = RGB(0, 0, 255);

static HFONT make_font(const WCHAR* face, int height, int weight) {
    LOGFONT font;
    memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    wcscpy_s(font.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirect(&font);
}

/* Draws the first count characters of text (all of them for -1) in rect and reports DrawText's
   answer and where the cell's pixels went. */
static void placement_of(const char* name, const WCHAR* text, int count, int left, int top,
                         int right, int bottom, UINT format) {
    char label[96];
    RECT rect;
    int height;
    FillRect(canvas, &whole, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetRect(&rect, left, top, right, bottom);
    height = DrawText(canvas, text, count, &rect, format);
    snprintf(label, sizeof label, "%s.returns", name);
    observe(label, "%d", height);
    snprintf(label, sizeof label, "%s.cell", name);
    observe_cell(label, canvas, &whole, background);
}

static void placement(const char* name, const WCHAR* text, int left, int top, int right, int bottom,
                      UINT format) {
    placement_of(name, text, -1, left, top, right, bottom, format);
}

/* Measures the first count characters of text (all of them for -1) in rect. */
static void calc_rect_of(const char* name, const WCHAR* text, int count, int left, int top,
                         int right, int bottom, UINT format) {
    char label[96];
    RECT rect;
    int height;
    SetRect(&rect, left, top, right, bottom);
    height = DrawText(canvas, text, count, &rect, format | DT_CALCRECT);
    snprintf(label, sizeof label, "%s.returns", name);
    observe(label, "%d", height);
    snprintf(label, sizeof label, "%s.rect", name);
    observe_rect(label, &rect);
}

static void calc_rect(const char* name, const WCHAR* text, int left, int top, int right, int bottom,
                      UINT format) {
    calc_rect_of(name, text, -1, left, top, right, bottom, format);
}

int main(void) {
    HDC screen = GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
    HFONT label_font = make_font(TEXT("NanumGothicCoding"), 17, FW_HEAVY);
    HFONT body_font = make_font(TEXT("DejaVu Sans"), -13, FW_NORMAL);
    HGDIOBJ old_bitmap;
    HGDIOBJ old_font;
    SIZE size;

    canvas = CreateCompatibleDC(screen);
    old_bitmap = SelectObject(canvas, bitmap);
    SetRect(&whole, 0, 0, WIDTH, HEIGHT);
    SetBkMode(canvas, OPAQUE);
    SetBkColor(canvas, background);
    SetTextColor(canvas, RGB(0, 0, 0));

    /* The setup dialog's version label: a 17-pixel line in a 36-pixel label. */
    old_font = SelectObject(canvas, label_font);
    GetTextExtentPoint32(canvas, TEXT("Ver-1.0"), 7, &size);
    observe("label.extent", "%dx%d", (int)size.cx, (int)size.cy);
    placement("label.top_left", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE);
    placement("label.vcenter", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE | DT_VCENTER);
    placement("label.vcenter_odd_rect", TEXT("Ver-1.0"), 10, 0, 137, 35,
              DT_SINGLELINE | DT_VCENTER);
    placement("label.vcenter_offset_rect", TEXT("Ver-1.0"), 10, 7, 137, 43,
              DT_SINGLELINE | DT_VCENTER);
    placement("label.bottom", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE | DT_BOTTOM);
    placement("label.center", TEXT("Ver-1.0"), 10, 0, 137, 36,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    placement("label.right", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE | DT_RIGHT);
    placement("label.vcenter_rect_too_low", TEXT("Ver-1.0"), 10, 0, 137, 10,
              DT_SINGLELINE | DT_VCENTER);
    placement("label.vcenter_no_clip", TEXT("Ver-1.0"), 10, 0, 137, 10,
              DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    placement("label.center_too_wide", TEXT("Ver-1.0"), 30, 0, 60, 36, DT_SINGLELINE | DT_CENTER);
    calc_rect("label.calc_rect", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE);
    calc_rect("label.calc_rect_vcenter", TEXT("Ver-1.0"), 10, 0, 137, 36,
              DT_SINGLELINE | DT_VCENTER);
    calc_rect("label.calc_rect_vcenter_offset", TEXT("Ver-1.0"), 10, 7, 137, 43,
              DT_SINGLELINE | DT_VCENTER);
    calc_rect("label.calc_rect_bottom", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE | DT_BOTTOM);
    calc_rect("label.calc_rect_center", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE | DT_CENTER);
    calc_rect("label.calc_rect_right", TEXT("Ver-1.0"), 10, 0, 137, 36, DT_SINGLELINE | DT_RIGHT);

    SelectObject(canvas, body_font);
    GetTextExtentPoint32(canvas, TEXT("File Select"), 11, &size);
    observe("body.extent", "%dx%d", (int)size.cx, (int)size.cy);
    placement("body.vcenter", TEXT("File Select"), 0, 0, 100, 30, DT_SINGLELINE | DT_VCENTER);
    placement("body.vcenter_odd_rect", TEXT("File Select"), 0, 0, 100, 31,
              DT_SINGLELINE | DT_VCENTER);
    placement("body.center_vcenter", TEXT("File Select"), 0, 0, 100, 30,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    placement("body.two_lines", TEXT("File\nSelect"), 0, 0, 100, 60, 0);
    placement("body.two_lines_centred", TEXT("File\nSelect"), 0, 0, 100, 60, DT_CENTER);
    placement("body.crlf", TEXT("File\r\nSelect"), 0, 0, 100, 60, 0);
    placement("body.single_line_ignores_breaks", TEXT("File\nSelect"), 0, 0, 100, 60,
              DT_SINGLELINE);
    placement("body.word_break", TEXT("Create Shortcut"), 0, 0, 60, 60, DT_WORDBREAK);
    placement("body.prefix", TEXT("&File"), 0, 0, 100, 30, DT_SINGLELINE);
    placement("body.no_prefix", TEXT("&File"), 0, 0, 100, 30, DT_SINGLELINE | DT_NOPREFIX);
    placement("body.empty", TEXT(""), 0, 0, 100, 30, DT_SINGLELINE);
    calc_rect("body.calc_rect_two_lines", TEXT("File\nSelect"), 5, 5, 100, 60, 0);
    calc_rect("body.calc_rect_word_break", TEXT("Create Shortcut"), 5, 5, 65, 60, DT_WORDBREAK);
    calc_rect("body.calc_rect_word_too_long", TEXT("Shortcut"), 5, 5, 20, 60, DT_WORDBREAK);
    calc_rect("body.calc_rect_empty", TEXT(""), 5, 5, 100, 60, 0);
    calc_rect("body.calc_rect_empty_single_line", TEXT(""), 5, 5, 100, 60, DT_SINGLELINE);
    calc_rect("body.calc_rect_prefix", TEXT("&File"), 5, 5, 100, 60, DT_SINGLELINE);
    calc_rect("body.calc_rect_vcenter_two_lines", TEXT("File\nSelect"), 5, 5, 100, 60, DT_VCENTER);

    /* No characters at all: a count of 0 measures nothing and leaves the rectangle, where an
       empty string measures an empty line. */
    calc_rect_of("body.calc_rect_count_zero", TEXT("File Select"), 0, 5, 5, 100, 60, 0);
    calc_rect_of("body.calc_rect_count_zero_single_line", TEXT("File Select"), 0, 5, 5, 100, 60,
                 DT_SINGLELINE);
    calc_rect_of("body.calc_rect_count_zero_empty", TEXT(""), 0, 5, 5, 100, 60, 0);
    calc_rect_of("body.calc_rect_null", NULL, -1, 5, 5, 100, 60, 0);
    calc_rect("body.calc_rect_empty_word_break", TEXT(""), 5, 5, 100, 60, DT_WORDBREAK);
    calc_rect("body.calc_rect_empty_bottom", TEXT(""), 5, 5, 100, 60, DT_SINGLELINE | DT_BOTTOM);
    placement_of("body.count_zero", TEXT("File Select"), 0, 0, 0, 100, 30, DT_SINGLELINE);
    placement_of("body.count_zero_lines", TEXT("File Select"), 0, 0, 0, 100, 30, 0);
    placement("body.empty_lines", TEXT(""), 0, 0, 100, 30, 0);

    /* A line whose bottom is the rectangle's top: the offset from the top is 0. */
    calc_rect("body.calc_rect_bottom_no_rect", TEXT("File Select"), 0, 0, 0, 0,
              DT_SINGLELINE | DT_BOTTOM);
    calc_rect("body.calc_rect_bottom_no_height", TEXT("File Select"), 0, 60, 0, 60,
              DT_SINGLELINE | DT_BOTTOM);
    calc_rect("body.calc_rect_vcenter_line_above", TEXT("File Select"), 0, 15, 0, 0,
              DT_SINGLELINE | DT_VCENTER);
    calc_rect("body.calc_rect_vcenter_ends_at_top", TEXT("File Select"), 0, 16, 0, 0,
              DT_SINGLELINE | DT_VCENTER);
    calc_rect("body.calc_rect_bottom_above_top", TEXT("File Select"), 0, 20, 100, 10,
              DT_SINGLELINE | DT_BOTTOM);
    placement("body.bottom_no_height", TEXT("File Select"), 0, 30, 100, 30,
              DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP);
    placement("body.vcenter_ends_at_top", TEXT("File Select"), 0, 16, 100, 0,
              DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);

    SelectObject(canvas, old_font);
    SelectObject(canvas, old_bitmap);
    DeleteObject(label_font);
    DeleteObject(body_font);
    DeleteDC(canvas);
    DeleteObject(bitmap);
    ReleaseDC(NULL, screen);
    return 0;
}
