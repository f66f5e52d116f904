#include "platform/desktop/stand_in.h"

#include "platform/desktop/shell_font.h"
#include "platform/desktop/window_object.h"
#include "platform/text/code_page.h"
#include "platform/trace/trace.h"

#include <winuser.h>

#include <utility>

namespace platform::desktop {
namespace {

constexpr const char16_t* stand_in_class = u"PanelProgramStandIn";
constexpr COLORREF background_color = RGB(24, 40, 64);
constexpr COLORREF text_color = RGB(255, 255, 255);
constexpr COLORREF note_color = RGB(176, 188, 204);
constexpr int note_id = 4;  // the last of the lines
constexpr int side_margin = 24;
constexpr int close_box_size = 28;
constexpr int close_box_margin = 8;
constexpr int close_cross_inset = 7;  // from the box's edge to its cross

struct LineStyle {
    int font_height;
    bool bold;
    int space_above;
};
constexpr std::array<LineStyle, 3> styles{{{-24, true, 0}, {-13, false, 6}, {-11, false, 18}}};
enum Style : std::size_t { name_style, detail_style, note_style };

std::u16string file_name_of(const std::u16string& path) {
    return path.substr(path.find_last_of(u'\\') + 1);
}

}  // namespace

gdi::Rect close_box_of(int screen_width) {
    const int right = screen_width - close_box_margin;
    return {right - close_box_size, close_box_margin, right, close_box_margin + close_box_size};
}

StandIn::StandIn(const PanelServices& services, const std::u16string& program,
                 const std::optional<std::u16string>& command_line)
    : m_services(services), m_program(program) {
    m_background = CreateSolidBrush(background_color);
    m_close_ink = CreateSolidBrush(text_color);
    m_close_frame = CreateSolidBrush(note_color);
    m_close_box = close_box_of(GetSystemMetrics(SM_CXSCREEN));
    for (std::size_t index = 0; index < styles.size(); ++index)
        m_fonts[index] = create_shell_font(m_services.code_page.number(), styles[index].font_height,
                                           styles[index].bold);

    register_object_class<StandIn>(stand_in_class, 0, nullptr);
    m_window = CreateWindowExW(0, stand_in_class, program.c_str(), WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                               nullptr, nullptr, nullptr, this);
    if (!m_window) return;
    add_lines(program, command_line);
    ShowWindow(m_window, SW_SHOW);
}

StandIn::~StandIn() {
    if (m_window) DestroyWindow(m_window);
    for (const HFONT font : m_fonts) DeleteObject(font);
    for (const HBRUSH brush : {m_background, m_close_ink, m_close_frame}) DeleteObject(brush);
}

// The lines are the panel's static controls, one above the other around the middle, each as
// tall as its text wraps to.
void StandIn::add_lines(const std::u16string& program,
                        const std::optional<std::u16string>& command_line) {
    struct Line {
        std::u16string text;
        Style style;
        int height = 0;
    };
    std::array<Line, 4> lines{{
        {file_name_of(program), name_style},
        {program, detail_style},
        {command_line ? u"Command line: " + *command_line : u"No command line", detail_style},
        {u"Host programs are not run on this panel: this window stands in for the program.",
         note_style},
    }};
    const int width = GetSystemMetrics(SM_CXSCREEN) - 2 * side_margin;
    const HDC dc = CreateCompatibleDC(nullptr);
    int total = 0;
    for (Line& line : lines) {
        const HGDIOBJ previous = SelectObject(dc, m_fonts[line.style]);
        RECT room{0, 0, width, 0};
        line.height = DrawTextW(dc, line.text.c_str(), static_cast<int>(line.text.size()), &room,
                                DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        SelectObject(dc, previous);
        total += styles[line.style].space_above + line.height;
    }
    DeleteDC(dc);

    int top = (GetSystemMetrics(SM_CYSCREEN) - total) / 2;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        top += styles[line.style].space_above;
        const HWND label = CreateWindowExW(
            0, WC_STATIC, line.text.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX,
            side_margin, top, width, line.height, m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(index + 1)), nullptr, nullptr);
        if (label)
            SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts[line.style]), 0);
        top += line.height;
    }
}

// A frame, and a cross of two-pixel steps from corner to corner, as the desktop draws its arrows.
void StandIn::paint_close_box(HDC dc) {
    const gdi::Rect& box = m_close_box;
    const auto fill = [dc](const RECT& area, HBRUSH brush) { FillRect(dc, &area, brush); };
    fill({box.left, box.top, box.right, box.top + 1}, m_close_frame);
    fill({box.left, box.bottom - 1, box.right, box.bottom}, m_close_frame);
    fill({box.left, box.top, box.left + 1, box.bottom}, m_close_frame);
    fill({box.right - 1, box.top, box.right, box.bottom}, m_close_frame);
    const int first = close_cross_inset;
    const int last = close_box_size - close_cross_inset - 2;
    for (int step = 0; step <= last - first; ++step) {
        const int down = box.top + first + step;
        fill({box.left + first + step, down, box.left + first + step + 2, down + 2}, m_close_ink);
        fill({box.left + last - step, down, box.left + last - step + 2, down + 2}, m_close_ink);
    }
}

void StandIn::end(const char* by) {
    if (m_ended) return;
    m_ended = true;
    m_services.trace.record(
        {{"event", "program_end"}, {"file", trace::text_value(m_program.c_str())}, {"by", by}});
}

LRESULT StandIn::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = BeginPaint(window, &paint_struct)) paint_close_box(dc);
            EndPaint(window, &paint_struct);
            return 0;
        }
        case WM_KEYDOWN:
            if (wparam == VK_ESCAPE) end("escape");
            return 0;
        // The box is a button: the press that began on it ends the program where it is let go
        // on it.
        case WM_LBUTTONDOWN:
            m_close_pressed = m_close_box.contains({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            if (m_close_pressed) SetCapture(window);
            return 0;
        case WM_LBUTTONUP: {
            const bool pressed = std::exchange(m_close_pressed, false);
            if (GetCapture() == window) ReleaseCapture();
            if (pressed && m_close_box.contains({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}))
                end("close_box");
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wparam), &client, m_background);
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            const HDC dc = reinterpret_cast<HDC>(wparam);
            const bool note = GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) == note_id;
            SetTextColor(dc, note ? note_color : text_color);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(m_background);
        }
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace platform::desktop
