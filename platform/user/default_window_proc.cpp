// What DefWindowProc does with the messages windows leave to it, and the frame it draws.
#include "platform/user/window_manager.h"

#include "platform/gdi/gdi.h"
#include "platform/user/frame.h"

#include <algorithm>

namespace platform::user {

LRESULT WindowManager::default_window_proc(HWND handle, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
    Window* window = find(handle);
    if (!window) return 0;
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
                window->text = create->lpszName;
            return TRUE;
        }
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const char16_t*>(lparam);
            window->text = text ? text : u"";
            if ((window->style & WS_CAPTION) == WS_CAPTION) window->frame_pending = true;
            return TRUE;
        }
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char16_t*>(lparam);
            if (!buffer || wparam == 0) return 0;
            const std::size_t count = std::min<std::size_t>(wparam - 1, window->text.size());
            std::copy_n(window->text.data(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_PAINT: {
            PAINTSTRUCT paint;
            begin_paint(handle, paint);
            end_paint(handle, paint);
            return 0;
        }
        case WM_NCPAINT:
            if (const HDC dc = get_window_dc(handle)) {
                draw_frame(handle, dc);
                release_dc(handle, dc);
            }
            return 0;
        case WM_ERASEBKGND:
            return erase_background(handle, reinterpret_cast<HDC>(wparam));
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
            const gdi::Rect client = client_area(window->rect, window->style, window->ex_style);
            if (!(pos->flags & SWP_NOCLIENTMOVE))
                send(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
            if (!(pos->flags & SWP_NOCLIENTSIZE))
                send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
            return 0;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
            const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
            if (gdi::DeviceContext* dc = m_gdi.dc(reinterpret_cast<HDC>(wparam))) {
                dc->set_text_color(m_colors.color(COLOR_WINDOWTEXT));
                dc->set_bk_color(m_colors.color(background));
            }
            return reinterpret_cast<LRESULT>(m_colors.brush(background));
        }
        case WM_SETICON: {
            HICON& slot = wparam == ICON_BIG ? window->big_icon : window->small_icon;
            const HICON previous = slot;
            slot = reinterpret_cast<HICON>(lparam);
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wparam == ICON_BIG ? window->big_icon
                                                                : window->small_icon);
        case WM_CLOSE:
            destroy_window(handle);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE && !(m_focus && m_tree.is_within(m_focus, handle)))
                set_focus(handle);
            return 0;
        default:
            return 0;
    }
}

LRESULT WindowManager::erase_background(HWND handle, HDC dc) {
    const Window& window = *find(handle);
    const HBRUSH brush = m_colors.class_brush(window.window_class->background);
    if (!brush || !dc) return 0;
    const gdi::Size size = m_tree.client_size(window);
    m_gdi.fill_rect(dc, {0, 0, size.cx, size.cy}, brush);
    return 1;
}

// A frame of the button face colour outlined in the frame colour, and the caption bar with the
// window's title.
void WindowManager::draw_frame(HWND handle, HDC dc) {
    const Window& window = *find(handle);
    const FrameMetrics metrics = frame_metrics(window.style, window.ex_style);
    const gdi::Rect place = m_tree.screen_rect(window);
    const int width = place.width();
    const int height = place.height();
    const int border = metrics.border;
    if (border > 1) {
        const HBRUSH face = m_colors.brush(COLOR_BTNFACE);
        m_gdi.fill_rect(dc, {0, 0, width, border}, face);
        m_gdi.fill_rect(dc, {0, height - border, width, height}, face);
        m_gdi.fill_rect(dc, {0, border, border, height - border}, face);
        m_gdi.fill_rect(dc, {width - border, border, width, height - border}, face);
    }
    if (border > 0) {
        const HBRUSH line = m_colors.brush(COLOR_WINDOWFRAME);
        m_gdi.fill_rect(dc, {0, 0, width, 1}, line);
        m_gdi.fill_rect(dc, {0, height - 1, width, height}, line);
        m_gdi.fill_rect(dc, {0, 0, 1, height}, line);
        m_gdi.fill_rect(dc, {width - 1, 0, width, height}, line);
    }
    if (metrics.caption > 0) {
        gdi::Rect bar{border, border, width - border, border + metrics.caption};
        m_gdi.fill_rect(dc, bar, m_colors.brush(COLOR_ACTIVECAPTION));
        const HGDIOBJ previous = m_gdi.select_object(dc, m_caption_font);
        m_gdi.dc(dc)->set_text_color(m_colors.color(COLOR_CAPTIONTEXT));
        m_gdi.dc(dc)->set_bk_mode(TRANSPARENT);
        bar.left += 4;
        m_gdi.draw_text(dc, window.text, bar, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        m_gdi.select_object(dc, previous);
    }
}

}  // namespace platform::user
