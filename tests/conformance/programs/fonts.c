/* Fonts and their metrics: the cell and extents CreateFontIndirect's fonts give for the faces the
   panel's dialogs use, GetTextExtentExPoint's fitting, what GetObject gives back, and the cell a
   line of Hangul fills. */
#include "observe.h"

#include <string.h>

#define WIDTH 120
#define HEIGHT 40

static HDC canvas;

static HFONT make_font(const WCHAR* face, int height, int weight, BYTE quality) {
    LOGFONT font;
    memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = quality;
    wcscpy_s(font.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirect(&font);
}

static void extent(const char* name, const WCHAR* text) {
    SIZE size;
    const BOOL measured = GetTextExtentPoint32(canvas, text, (int)wcslen(text), &size);
    if (measured)
        observe(name, "%dx%d", (int)size.cx, (int)size.cy);
    else
        observe_call(name, measured);
}

/* How much of text fits in max_extent, the partial extents, and the whole extent. */
static void fitting(const char* name, const WCHAR* text, int max_extent) {
    int fit = -1;
    int widths[32];
    char line[400];
    size_t used;
    int i;
    SIZE size;
    const int length = (int)wcslen(text);
    if (!GetTextExtentExPoint(canvas, text, length, max_extent, &fit, widths, &size)) {
        observe_call(name, FALSE);
        return;
    }
    used = (size_t)snprintf(line, sizeof line, "fit %d of %d, size %dx%d, dx", fit, length,
                            (int)size.cx, (int)size.cy);
    for (i = 0; i < fit && used < sizeof line - 8; ++i)
        used += (size_t)snprintf(line + used, sizeof line - used, " %d", widths[i]);
    observe(name, "%s", line);
}

static void face(const char* name, const WCHAR* face_name, int height, int weight, BYTE quality) {
    char label[96];
    HFONT font = make_font(face_name, height, weight, quality);
    HGDIOBJ old = SelectObject(canvas, font);
    LOGFONT back;
    snprintf(label, sizeof label, "%s.cell", name);
    extent(label, TEXT("x"));
    snprintf(label, sizeof label, "%s.ver", name);
    extent(label, TEXT("Ver-1.0"));
    snprintf(label, sizeof label, "%s.letters", name);
    extent(label, TEXT("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    snprintf(label, sizeof label, "%s.path", name);
    extent(label, TEXT("\\Flash Disk\\Run\\Run1\\Panel.exe"));
    snprintf(label, sizeof label, "%s.logfont_height", name);
    memset(&back, 0, sizeof back);
    GetObject(font, sizeof back, &back);
    observe(label, "%d, weight %d", (int)back.lfHeight, (int)back.lfWeight);
    snprintf(label, sizeof label, "%s.logfont_face", name);
    observe_text(label, back.lfFaceName, -1);
    SelectObject(canvas, old);
    DeleteObject(font);
}

/* ExtTextOut at (4, 3): the box its cell fills in an opaque DC, and its ink in a transparent
   one. */
static void cell_of(const char* name, const WCHAR* text) {
    char label[96];
    RECT whole;
    SetRect(&whole, 0, 0, WIDTH, HEIGHT);
    FillRect(canvas, &whole, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ExtTextOut(canvas, 4, 3, 0, NULL, text, (UINT)wcslen(text), NULL);
    snprintf(label, sizeof label, "%s.cell", name);
    observe_cell(label, canvas, &whole, RGB(0, 0, 255));
    FillRect(canvas, &whole, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetBkMode(canvas, TRANSPARENT);
    ExtTextOut(canvas, 4, 3, 0, NULL, text, (UINT)wcslen(text), NULL);
    SetBkMode(canvas, OPAQUE);
    snprintf(label, sizeof label, "%s.ink", name);
    observe_ink(label, canvas, &whole, RGB(255, 255, 255));
}

int main(void) {
    HDC screen = GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
    HGDIOBJ old_bitmap;
    HGDIOBJ old_font;
    HFONT font;
    /* Hangul: U+D30C U+C77C (a file), U+D55C U+AE00 (the script's name). */
    const WCHAR* hangul = TEXT("\uD30C\uC77C \uD55C\uAE00");
    const WCHAR* mixed = TEXT("Ver \uD55C\uAE00");

    canvas = CreateCompatibleDC(screen);
    old_bitmap = SelectObject(canvas, bitmap);
    SetBkMode(canvas, OPAQUE);
    SetBkColor(canvas, RGB(0, 0, 255));
    SetTextColor(canvas, RGB(0, 0, 0));

    face("dejavu_13px_em", TEXT("DejaVu Sans"), -13, FW_NORMAL, ANTIALIASED_QUALITY);
    face("dejavu_11px_em", TEXT("DejaVu Sans"), -11, FW_NORMAL, ANTIALIASED_QUALITY);
    face("dejavu_12px_cell", TEXT("DejaVu Sans"), 12, FW_NORMAL, ANTIALIASED_QUALITY);
    face("dejavu_17px_cell_heavy", TEXT("DejaVu Sans"), 17, FW_HEAVY, ANTIALIASED_QUALITY);
    face("dejavu_12px_em_bold", TEXT("DejaVu Sans"), -12, FW_BOLD, ANTIALIASED_QUALITY);
    face("nanum_coding_17px_cell_heavy", TEXT("NanumGothicCoding"), 17, FW_HEAVY,
         ANTIALIASED_QUALITY);
    face("nanum_coding_12px_cell", TEXT("NanumGothicCoding"), 12, FW_NORMAL, ANTIALIASED_QUALITY);
    face("nanum_coding_13px_em", TEXT("NanumGothicCoding"), -13, FW_NORMAL, ANTIALIASED_QUALITY);
    face("tahoma_12px_em_bold", TEXT("Tahoma"), -12, FW_BOLD, ANTIALIASED_QUALITY);
    face("tahoma_11px_em", TEXT("Tahoma"), -11, FW_NORMAL, ANTIALIASED_QUALITY);
    face("mono.dejavu_13px_em", TEXT("DejaVu Sans"), -13, FW_NORMAL, NONANTIALIASED_QUALITY);
    face("mono.nanum_coding_13px_em", TEXT("NanumGothicCoding"), -13, FW_NORMAL,
         NONANTIALIASED_QUALITY);

    font = make_font(TEXT("DejaVu Sans"), -13, FW_NORMAL, ANTIALIASED_QUALITY);
    old_font = SelectObject(canvas, font);
    fitting("fit.dejavu.some", TEXT("File Select"), 40);
    fitting("fit.dejavu.all", TEXT("File Select"), 200);
    fitting("fit.dejavu.none", TEXT("File Select"), 3);
    fitting("fit.dejavu.zero_extent", TEXT("File Select"), 0);
    extent("extent.dejavu.empty", TEXT(""));
    extent("extent.dejavu.space", TEXT(" "));
    extent("extent.dejavu.tab", TEXT("a\tb"));
    cell_of("line.dejavu.latin", TEXT("Ver-1.0"));
    cell_of("line.dejavu.hangul", hangul);
    cell_of("line.dejavu.mixed", mixed);
    extent("extent.dejavu.hangul", hangul);
    SelectObject(canvas, old_font);
    DeleteObject(font);

    font = make_font(TEXT("NanumGothicCoding"), -13, FW_NORMAL, ANTIALIASED_QUALITY);
    old_font = SelectObject(canvas, font);
    fitting("fit.nanum_coding.hangul", hangul, 30);
    extent("extent.nanum_coding.hangul", hangul);
    extent("extent.nanum_coding.mixed", mixed);
    cell_of("line.nanum_coding.latin", TEXT("Ver-1.0"));
    cell_of("line.nanum_coding.hangul", hangul);
    cell_of("line.nanum_coding.mixed", mixed);
    SelectObject(canvas, old_font);
    DeleteObject(font);

    SelectObject(canvas, old_bitmap);
    DeleteDC(canvas);
    DeleteObject(bitmap);
    ReleaseDC(NULL, screen);
    return 0;
}
