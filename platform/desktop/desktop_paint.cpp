// What the desktop draws: its icons' pictures and names, and the taskbar.
#include "platform/desktop/desktop.h"

#include "platform/desktop/shell_font.h"
#include "platform/desktop/window_object.h"
#include "platform/text/code_page.h"

#include <winuser.h>

namespace platform::desktop {
namespace {

// The picture of a shortcut to a program, in a 32-pixel square: a window with its caption and a
// few lines of content, and the shortcut's arrow in a box at the bottom left. What lies outside
// the two outlines is left as the desktop is.
constexpr gdi::Rect window_outline{4, 3, 31, 28};
constexpr gdi::Rect arrow_outline{0, 18, 13, 31};

gdi::Rect within(const gdi::Rect& image, const gdi::Rect& part) {
    return gdi::offset(part, image.left, image.top);
}

void fill(HDC dc, const gdi::Rect& rect, HBRUSH brush) {
    const RECT area = win32_rect(rect);
    FillRect(dc, &area, brush);
}

void paint_program_image(HDC dc, const gdi::Rect& image) {
    const auto at = [&image](int left, int top, int right, int bottom) {
        return within(image, {left, top, right, bottom});
    };
    const HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    const HBRUSH paper = GetSysColorBrush(COLOR_WINDOW);
    const HBRUSH ink = GetSysColorBrush(COLOR_BTNSHADOW);
    fill(dc, within(image, window_outline), frame);
    fill(dc, at(5, 4, 30, 9), GetSysColorBrush(COLOR_ACTIVECAPTION));
    fill(dc, at(5, 9, 30, 27), paper);
    for (const auto& [top, right] : {std::pair{12, 26}, {16, 22}, {20, 27}, {24, 19}})
        fill(dc, at(14, top, right, top + 2), ink);

    fill(dc, within(image, arrow_outline), frame);
    fill(dc, at(1, 19, 12, 30), paper);
    // The arrow points up and to the right: a shaft two pixels wide and its head.
    for (int step = 0; step < 5; ++step)
        fill(dc, at(3 + step, 26 - step, 5 + step, 28 - step), frame);
    fill(dc, at(5, 21, 10, 23), frame);
    fill(dc, at(8, 21, 10, 26), frame);
}

// A selected picture is seen through the highlight colour, one pixel in two.
void paint_selection_over(HDC dc, const gdi::Rect& image) {
    const HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
    for (const gdi::Rect& outline : {window_outline, arrow_outline}) {
        const gdi::Rect part = within(image, outline);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left + (part.left + y) % 2; x < part.right; x += 2)
                fill(dc, {x, y, x + 1, y + 1}, highlight);
    }
}

// A raised edge: light above and to the left, dark below and to the right.
void paint_raised(HDC dc, const gdi::Rect& box) {
    fill(dc, {box.left, box.top, box.right, box.top + 1}, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    fill(dc, {box.left, box.top, box.left + 1, box.bottom}, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    fill(dc, {box.left, box.bottom - 1, box.right, box.bottom},
         GetSysColorBrush(COLOR_WINDOWFRAME));
    fill(dc, {box.right - 1, box.top, box.right, box.bottom}, GetSysColorBrush(COLOR_WINDOWFRAME));
    fill(dc, {box.left + 1, box.bottom - 2, box.right - 1, box.bottom - 1},
         GetSysColorBrush(COLOR_BTNSHADOW));
    fill(dc, {box.right - 2, box.top + 1, box.right - 1, box.bottom - 1},
         GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace

void Desktop::paint(HDC dc) {
    for (std::size_t index = 0; index < m_icons.size(); ++index)
        paint_icon(dc, m_icons[index], m_selected == index);
    paint_taskbar(dc);
}

void Desktop::paint_icon(HDC dc, const DesktopIcon& icon, bool selected) {
    const IconPlace& place = icon.place;
    paint_program_image(dc, place.image);
    if (selected) {
        paint_selection_over(dc, place.image);
        fill(dc, place.label, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    const HGDIOBJ previous = SelectObject(dc, m_label_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    for (std::size_t line = 0; line < place.lines.size(); ++line) {
        const int top = place.label.top + static_cast<int>(line) * m_line_height;
        RECT row{place.label.left, top, place.label.right, top + m_line_height};
        const std::u16string& text = place.lines[line];
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &row,
                  DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
}

// The strip in the face colour under a light line, and the start button at its left end.
void Desktop::paint_taskbar(HDC dc) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int bottom = GetSystemMetrics(SM_CYSCREEN);
    const int top = bottom - taskbar_height;
    fill(dc, {0, top, width, bottom}, GetSysColorBrush(COLOR_BTNFACE));
    fill(dc, {0, top + 1, width, top + 2}, GetSysColorBrush(COLOR_BTNHIGHLIGHT));

    const gdi::Rect start{2, top + 4, 58, bottom - 2};
    paint_raised(dc, start);
    const HGDIOBJ previous = SelectObject(dc, m_taskbar_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT label = win32_rect(start);
    const std::u16string_view start_label =
        m_services.code_page.number() == korean_code_page ? u"시작" : u"Start";
    DrawTextW(dc, start_label.data(), static_cast<int>(start_label.size()), &label,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
}

}  // namespace platform::desktop
