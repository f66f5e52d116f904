#include "platform/controls/button.h"

#include "platform/controls/control_paint.h"
#include "platform/gdi/gdi.h"
#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

namespace platform::controls {
namespace {

constexpr int state_offset = 0;
constexpr int font_offset = static_cast<int>(sizeof(LONG_PTR));
// The stylus pressed the button and has not let go yet.
constexpr LONG_PTR held = 0x100;
constexpr LONG_PTR check_mask = BST_CHECKED;
constexpr int check_box_size = 13;

bool is_radio_button(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool is_check_box(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || is_radio_button(type);
}

class Button {
public:
    Button(user::WindowManager& windows, HWND handle) : m_windows(windows), m_handle(handle) {}

    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

private:
    LONG_PTR state() const {
        return m_windows.window_long(m_handle, state_offset, sizeof(LONG_PTR));
    }
    void set_state(LONG_PTR state) {
        if (state == this->state()) return;
        m_windows.set_window_long(m_handle, state_offset, state, sizeof(LONG_PTR));
        m_windows.invalidate(m_handle, nullptr, false);
    }
    DWORD style() const {
        return static_cast<DWORD>(m_windows.window_long(m_handle, GWL_STYLE, sizeof(LONG)));
    }
    DWORD type() const { return style() & BS_TYPEMASK; }
    HFONT font() const {
        return reinterpret_cast<HFONT>(
            m_windows.window_long(m_handle, font_offset, sizeof(LONG_PTR)));
    }
    // The second press of a double click is told to the parent, not taken as a press.
    bool reports_double_clicks() const {
        return (style() & BS_NOTIFY) || type() == BS_OWNERDRAW || type() == BS_RADIOBUTTON;
    }
    bool inside(LPARAM lparam) const {
        const gdi::Rect client = m_windows.client_rect(m_handle).value_or(gdi::Rect{});
        return client.contains({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    }

    void press();
    void release(LPARAM lparam);
    void lose_focus();
    void click();
    void notify(WORD code);
    void check_within_group();
    void paint(HDC dc);
    void paint_push(HDC dc, const gdi::Rect& client, LONG_PTR state);
    void paint_check_box(HDC dc, const gdi::Rect& client, LONG_PTR state, HBRUSH background);
    void draw_label(HDC dc, gdi::Rect rect, UINT format);

    user::WindowManager& m_windows;
    HWND m_handle;
};

void Button::press() {
    set_state(state() | held | BST_PUSHED);
    m_windows.set_capture(m_handle);
    if (m_windows.focus() != m_handle) m_windows.set_focus(m_handle);
}

// The press is let go of before the capture, so that WM_CAPTURECHANGED finds nothing to forget.
void Button::release(LPARAM lparam) {
    if (!(state() & held)) return;
    const bool clicked = inside(lparam);
    set_state(state() & ~(held | BST_PUSHED));
    if (m_windows.capture() == m_handle) m_windows.release_capture();
    if (clicked) click();
}

// A press does not outlast the focus: the capture it took goes with it, so that the stylus
// reaches whatever took the focus (a dialog, a message box) instead of this button.
void Button::lose_focus() {
    const bool pressed = (state() & held) != 0;
    set_state(state() & ~(held | BST_PUSHED | BST_FOCUS));
    if (pressed && m_windows.capture() == m_handle) m_windows.release_capture();
}

void Button::click() {
    const DWORD kind = type();
    if (kind == BS_AUTOCHECKBOX)
        set_state(state() ^ check_mask);
    else if (kind == BS_AUTORADIOBUTTON)
        check_within_group();
    notify(BN_CLICKED);
}

void Button::notify(WORD code) {
    const HWND parent = m_windows.parent(m_handle);
    if (!parent) return;
    m_windows.send(parent, WM_COMMAND, MAKEWPARAM(m_windows.control_id(m_handle), code),
                   reinterpret_cast<LPARAM>(m_handle));
}

// This radio button is checked and the others of its group, whatever their kind, lose
// the check, hidden and disabled ones too.
void Button::check_within_group() {
    set_state(state() | check_mask);
    const HWND parent = m_windows.parent(m_handle);
    if (!parent) return;
    for (const HWND other : m_windows.dialogs().group_of(parent, m_handle))
        if (other != m_handle && (m_windows.send(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            m_windows.send(other, BM_SETCHECK, BST_UNCHECKED, 0);
}

LRESULT Button::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_LBUTTONDBLCLK:
            if (reports_double_clicks()) {
                notify(BN_DOUBLECLICKED);
                return 0;
            }
            press();
            return 0;
        case WM_LBUTTONDOWN:
            press();
            return 0;
        case WM_MOUSEMOVE:
            if (state() & held)
                set_state(inside(lparam) ? state() | BST_PUSHED : state() & ~BST_PUSHED);
            return 0;
        case WM_LBUTTONUP:
            release(lparam);
            return 0;
        case WM_CAPTURECHANGED:
            // Taking the capture again keeps the press.
            if ((state() & held) && reinterpret_cast<HWND>(lparam) != m_handle)
                set_state(state() & ~(held | BST_PUSHED));
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_SPACE && !(state() & held)) set_state(state() | BST_PUSHED);
            return 0;
        case WM_KEYUP:
            if (wparam == VK_SPACE && (state() & BST_PUSHED) && !(state() & held)) {
                set_state(state() & ~BST_PUSHED);
                click();
            }
            return 0;
        case WM_SETFOCUS:
            set_state(state() | BST_FOCUS);
            if (style() & BS_NOTIFY) notify(BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            lose_focus();
            if (style() & BS_NOTIFY) notify(BN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            if (type() == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            // An owner-drawn button is never a default one: Return on it gives the dialog's
            // default command.
            if (is_radio_button(type())) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (is_check_box(type()) || type() == BS_OWNERDRAW) return DLGC_BUTTON;
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BM_GETCHECK:
            return state() & check_mask;
        case BM_SETCHECK:
            set_state((state() & ~check_mask) | (wparam & check_mask));
            return 0;
        case BM_GETSTATE:
            return state() & (check_mask | BST_PUSHED | BST_FOCUS);
        case BM_SETSTATE:
            set_state(wparam ? state() | BST_PUSHED : state() & ~BST_PUSHED);
            return 0;
        case BM_SETSTYLE:
            m_windows.set_window_long(
                m_handle, GWL_STYLE,
                static_cast<LONG>((style() & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK)), sizeof(LONG));
            if (lparam) m_windows.invalidate(m_handle, nullptr, false);
            return 0;
        case BM_CLICK:
            m_windows.send(m_handle, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            m_windows.send(m_handle, WM_LBUTTONUP, 0, 0);
            return 0;
        case WM_SETFONT:
            m_windows.set_window_long(m_handle, font_offset, static_cast<LONG_PTR>(wparam),
                                      sizeof(LONG_PTR));
            if (lparam) m_windows.invalidate(m_handle, nullptr, false);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font());
        case WM_SETTEXT: {
            const LRESULT result = m_windows.default_window_proc(m_handle, message, wparam, lparam);
            m_windows.invalidate(m_handle, nullptr, false);
            return result;
        }
        case WM_ENABLE:
            m_windows.invalidate(m_handle, nullptr, false);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = m_windows.begin_paint(m_handle, paint_struct)) paint(dc);
            m_windows.end_paint(m_handle, paint_struct);
            return 0;
        }
        default:
            return m_windows.default_window_proc(m_handle, message, wparam, lparam);
    }
}

void Button::paint(HDC dc) {
    const gdi::Rect client = m_windows.client_rect(m_handle).value_or(gdi::Rect{});
    const LONG_PTR current = state();
    if (type() == BS_OWNERDRAW) {
        const UINT id = static_cast<UINT>(m_windows.control_id(m_handle));
        DRAWITEMSTRUCT item{ODT_BUTTON,
                            id,
                            0,
                            ODA_DRAWENTIRE,
                            static_cast<UINT>((current & BST_PUSHED ? ODS_SELECTED : 0) |
                                              (current & BST_FOCUS ? ODS_FOCUS : 0) |
                                              (m_windows.is_enabled(m_handle) ? 0 : ODS_DISABLED)),
                            m_handle,
                            dc,
                            RECT{client.left, client.top, client.right, client.bottom},
                            0};
        if (const HWND parent = m_windows.parent(m_handle))
            m_windows.send(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&item));
        return;
    }
    const HBRUSH background = control_colors(m_windows, m_handle, dc, WM_CTLCOLORBTN);
    const HGDIOBJ previous = select_control_font(m_windows, dc, font());
    if (is_check_box(type()))
        paint_check_box(dc, client, current, background);
    else
        paint_push(dc, client, current);
    m_windows.gdi().select_object(dc, previous);
}

// A raised face that sinks while pressed; the default button has a dark outline.
void Button::paint_push(HDC dc, const gdi::Rect& client, LONG_PTR current) {
    gdi::Gdi& gdi = m_windows.gdi();
    const user::SystemColors& colors = m_windows.colors();
    gdi.fill_rect(dc, client, colors.brush(COLOR_BTNFACE));
    gdi::Rect face = client;
    if (type() == BS_DEFPUSHBUTTON) {
        outline(m_windows, dc, face, colors.brush(COLOR_3DDKSHADOW));
        face = gdi::inflate(face, -1, -1);
    }
    const bool pushed = (current & BST_PUSHED) != 0;
    outline(m_windows, dc, face, colors.brush(pushed ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
    if (!pushed) {
        const gdi::Rect inner = gdi::inflate(face, -1, -1);
        const HBRUSH light = colors.brush(COLOR_BTNHIGHLIGHT);
        const HBRUSH shadow = colors.brush(COLOR_BTNSHADOW);
        gdi.fill_rect(dc, {inner.left, inner.top, inner.right - 1, inner.top + 1}, light);
        gdi.fill_rect(dc, {inner.left, inner.top, inner.left + 1, inner.bottom - 1}, light);
        gdi.fill_rect(dc, {inner.left, inner.bottom - 1, inner.right, inner.bottom}, shadow);
        gdi.fill_rect(dc, {inner.right - 1, inner.top, inner.right, inner.bottom}, shadow);
    }
    gdi.dc(dc)->set_text_color(
        colors.color(m_windows.is_enabled(m_handle) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    gdi.dc(dc)->set_bk_mode(TRANSPARENT);
    draw_label(dc, pushed ? gdi::offset(face, 1, 1) : face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (current & BST_FOCUS)
        outline(m_windows, dc, gdi::inflate(face, -3, -3), colors.brush(COLOR_BTNSHADOW));
}

// A box, filled while checked, and the label after it in the parent's colours.
void Button::paint_check_box(HDC dc, const gdi::Rect& client, LONG_PTR current, HBRUSH background) {
    gdi::Gdi& gdi = m_windows.gdi();
    const user::SystemColors& colors = m_windows.colors();
    if (background) gdi.fill_rect(dc, client, background);
    const int top = client.top + (client.height() - check_box_size) / 2;
    const gdi::Rect box = gdi::Rect::from_size(client.left, top, check_box_size, check_box_size);
    gdi.fill_rect(dc, box, colors.brush(COLOR_WINDOW));
    outline(m_windows, dc, box, colors.brush(COLOR_WINDOWFRAME));
    if (current & check_mask)
        gdi.fill_rect(dc, gdi::inflate(box, -3, -3), colors.brush(COLOR_WINDOWTEXT));
    if (!m_windows.is_enabled(m_handle)) gdi.dc(dc)->set_text_color(colors.color(COLOR_GRAYTEXT));
    draw_label(dc, {box.right + 4, client.top, client.right, client.bottom},
               DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void Button::draw_label(HDC dc, gdi::Rect rect, UINT format) {
    m_windows.gdi().draw_text(dc, m_windows.stored_text(m_handle), rect, format);
}

}  // namespace

LRESULT CALLBACK button_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return Button(user::current_window_manager(), window).handle(message, wparam, lparam);
}

}  // namespace platform::controls
