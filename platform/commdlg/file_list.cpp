#include "platform/commdlg/file_list.h"

#include "platform/controls/control_paint.h"
#include "platform/gdi/gdi.h"
#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

#include <algorithm>

namespace platform::commdlg {
namespace {

constexpr int object_offset = 0;
constexpr int border = 1;
constexpr int text_indent = 4;
constexpr int row_padding = 4;
constexpr int strip_width = 18;

LRESULT CALLBACK file_list_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    user::WindowManager& windows = user::current_window_manager();
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        windows.set_window_long(window, object_offset,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams),
                                sizeof(LONG_PTR));
    }
    FileList* list = file_list_of(window);
    if (message == WM_NCDESTROY)
        windows.set_window_long(window, object_offset, 0, sizeof(LONG_PTR));
    if (!list) return windows.default_window_proc(window, message, wparam, lparam);
    return list->handle(window, message, wparam, lparam);
}

constexpr user::SystemClass list_class{
    .name = file_list_class, .proc = file_list_proc, .window_extra = sizeof(LONG_PTR)};

// Folders are shown in brackets, as the panel's file lists do.
std::u16string label_of(const FileListRow& row) {
    if (row.parent) return u"[..]";
    if (row.folder) return u"[" + row.name + u"]";
    return row.name;
}

}  // namespace

void FileList::register_class(user::WindowManager& windows) {
    windows.register_system_class(list_class);
}

FileList* file_list_of(HWND window) {
    return reinterpret_cast<FileList*>(
        user::current_window_manager().window_long(window, object_offset, sizeof(LONG_PTR)));
}

HWND FileList::create(HWND parent, int id, const gdi::Rect& place) {
    register_class(m_windows);
    user::WindowCreation creation;
    creation.class_name = file_list_class;
    creation.title = u"";
    creation.style = WS_CHILD | WS_VISIBLE | WS_GROUP;
    creation.ex_style = WS_EX_NOPARENTNOTIFY;
    creation.x = place.left;
    creation.y = place.top;
    creation.width = place.width();
    creation.height = place.height();
    creation.parent = parent;
    creation.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    creation.param = this;
    m_handle = m_windows.create_window(creation);
    return m_handle;
}

FileList::FileList(user::WindowManager& windows)
    : m_windows(windows), m_row_height(measure_row_height()) {}

// The height of the font the rows are drawn in, and some room.
int FileList::measure_row_height() const {
    gdi::Gdi& gdi = m_windows.gdi();
    const HDC dc = gdi.create_compatible_dc(nullptr);
    controls::select_control_font(m_windows, dc, nullptr);
    SIZE size{};
    const bool measured = gdi.get_text_extent_ex_point(dc, u"Ag", -1, nullptr, nullptr, &size);
    gdi.delete_dc(dc);
    return (measured && size.cy > 0 ? size.cy : 12) + row_padding;
}

gdi::Rect FileList::client() const {
    return m_windows.client_rect(m_handle).value_or(gdi::Rect{});
}

int FileList::visible_rows() const {
    return std::max(1, (client().height() - 2 * border) / row_height());
}

bool FileList::scrollable() const {
    return m_rows.size() > static_cast<std::size_t>(visible_rows());
}

// Inside the border, left of the strip when there is one.
gdi::Rect FileList::rows_area() const {
    const gdi::Rect area = client();
    return {border, border, area.width() - border - (scrollable() ? strip_width : 0),
            area.height() - border};
}

std::optional<gdi::Rect> FileList::scroll_button(bool down) const {
    if (!scrollable()) return std::nullopt;
    const gdi::Rect area = client();
    const int left = area.width() - border - strip_width;
    const int height = std::min(strip_width, (area.height() - 2 * border) / 2);
    const int top = down ? area.height() - border - height : border;
    return gdi::Rect::from_size(left, top, strip_width, height);
}

std::optional<gdi::Rect> FileList::scroll_button_screen_rect(bool down) const {
    const auto button = scroll_button(down);
    const auto origin = m_windows.client_origin(m_handle);
    if (!button || !origin) return std::nullopt;
    return gdi::offset(*button, origin->x, origin->y);
}

void FileList::scroll(long long delta) {
    const long long last_top =
        std::max(0LL, static_cast<long long>(m_rows.size()) - visible_rows());
    const auto top =
        static_cast<std::size_t>(std::clamp(static_cast<long long>(m_top) + delta, 0LL, last_top));
    if (top == m_top) return;
    m_top = top;
    if (m_handle) m_windows.invalidate(m_handle, nullptr, true);
}

const FileListRow* FileList::selected_row() const {
    return m_selected ? &m_rows[*m_selected] : nullptr;
}

void FileList::set_rows(std::vector<FileListRow> rows) {
    m_rows = std::move(rows);
    m_selected.reset();
    m_pressed.reset();
    m_top = 0;
    if (m_handle) m_windows.invalidate(m_handle, nullptr, true);
}

void FileList::select(std::optional<std::size_t> row, bool notify_parent) {
    if (row && *row >= m_rows.size()) return;
    m_selected = row;
    if (row) {
        const auto shown = static_cast<std::size_t>(visible_rows());
        if (*row < m_top) m_top = *row;
        if (*row >= m_top + shown) m_top = *row + 1 - shown;
    }
    if (m_handle) m_windows.invalidate(m_handle, nullptr, true);
    if (notify_parent) notify(file_list_selected);
}

void FileList::move_selection(int delta) {
    if (m_rows.empty()) return;
    if (!m_selected) {
        select(0, true);
        return;
    }
    const auto last = static_cast<long long>(m_rows.size()) - 1;
    const long long next = std::clamp(static_cast<long long>(*m_selected) + delta, 0LL, last);
    select(static_cast<std::size_t>(next), true);
}

std::optional<std::size_t> FileList::row_at(gdi::Point point) const {
    if (!rows_area().contains(point)) return std::nullopt;
    const std::size_t row = m_top + static_cast<std::size_t>((point.y - border) / row_height());
    if (row >= m_rows.size() || row >= m_top + static_cast<std::size_t>(visible_rows()))
        return std::nullopt;
    return row;
}

std::optional<gdi::Rect> FileList::row_screen_rect(std::size_t row) const {
    if (row < m_top || row >= m_rows.size() ||
        row >= m_top + static_cast<std::size_t>(visible_rows()))
        return std::nullopt;
    const auto origin = m_windows.client_origin(m_handle);
    if (!origin) return std::nullopt;
    const gdi::Rect area = rows_area();
    const int top = border + static_cast<int>(row - m_top) * row_height();
    return gdi::Rect::from_size(origin->x + area.left, origin->y + top, area.width(), row_height());
}

void FileList::notify(WORD code) {
    const HWND parent = m_windows.parent(m_handle);
    if (!parent) return;
    m_windows.send(parent, WM_COMMAND, MAKEWPARAM(m_windows.control_id(m_handle), code),
                   reinterpret_cast<LPARAM>(m_handle));
}

LRESULT FileList::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    m_handle = window;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = m_windows.begin_paint(m_handle, paint_struct)) paint(dc);
            m_windows.end_paint(m_handle, paint_struct);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN: {
            const gdi::Point point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (scrollable() && point.x >= rows_area().right) {
                // The upper half of the strip pages up, the lower half down.
                const int page = std::max(1, visible_rows() - 1);
                scroll(point.y < client().height() / 2 ? -page : page);
                return 0;
            }
            m_pressed = row_at(point);
            if (!m_pressed) return 0;
            m_windows.set_capture(m_handle);
            select(m_pressed, true);
            return 0;
        }
        case WM_LBUTTONUP: {
            const std::optional<std::size_t> pressed = m_pressed;
            m_pressed.reset();
            if (m_windows.capture() == m_handle) m_windows.release_capture();
            const gdi::Point point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (pressed && row_at(point) == pressed && *pressed < m_rows.size() &&
                m_rows[*pressed].folder)
                notify(file_list_opened);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lparam) != m_handle) m_pressed.reset();
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_UP || wparam == VK_DOWN) move_selection(wparam == VK_UP ? -1 : 1);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        default:
            return m_windows.default_window_proc(m_handle, message, wparam, lparam);
    }
}

void FileList::paint(HDC dc) {
    gdi::Gdi& gdi = m_windows.gdi();
    const user::SystemColors& colors = m_windows.colors();
    const gdi::Rect client = m_windows.client_rect(m_handle).value_or(gdi::Rect{});
    const HBRUSH background = controls::control_colors(m_windows, m_handle, dc, WM_CTLCOLORLISTBOX);
    gdi.fill_rect(dc, client, background ? background : colors.brush(COLOR_WINDOW));
    controls::outline(m_windows, dc, client, colors.brush(COLOR_WINDOWFRAME));
    const HGDIOBJ previous = controls::select_control_font(m_windows, dc, nullptr);
    gdi.dc(dc)->set_bk_mode(TRANSPARENT);
    const int height = row_height();
    const auto shown = static_cast<std::size_t>(visible_rows());
    const gdi::Rect area = rows_area();
    for (std::size_t row = m_top; row < m_rows.size() && row < m_top + shown; ++row) {
        const int top = border + static_cast<int>(row - m_top) * height;
        gdi::Rect place{area.left, top, area.right, top + height};
        const bool chosen = m_selected == row;
        if (chosen) gdi.fill_rect(dc, place, colors.brush(COLOR_HIGHLIGHT));
        gdi.dc(dc)->set_text_color(colors.color(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        place.left += text_indent;
        gdi.draw_text(dc, label_of(m_rows[row]), place,
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    gdi.select_object(dc, previous);
    if (scrollable()) paint_scroll_strip(dc);
}

// The strip in the face colour, an arrow button at each end and a thumb for the rows shown.
void FileList::paint_scroll_strip(HDC dc) {
    gdi::Gdi& gdi = m_windows.gdi();
    const user::SystemColors& colors = m_windows.colors();
    const gdi::Rect area = client();
    const gdi::Rect strip{area.width() - border - strip_width, border, area.width() - border,
                          area.height() - border};
    gdi.fill_rect(dc, strip, colors.brush(COLOR_BTNFACE));
    const HBRUSH line = colors.brush(COLOR_WINDOWFRAME);
    const HBRUSH arrow = colors.brush(COLOR_BTNTEXT);
    for (const bool down : {false, true}) {
        const gdi::Rect button = *scroll_button(down);
        controls::outline(m_windows, dc, button, line);
        const int middle = (button.left + button.right) / 2;
        const int tip = (button.top + button.bottom) / 2 + (down ? 2 : -2);
        for (int step = 0; step < 4; ++step) {
            const int y = down ? tip - step : tip + step;
            gdi.fill_rect(dc, {middle - step, y, middle + step + 1, y + 1}, arrow);
        }
    }
    const gdi::Rect up = *scroll_button(false);
    const gdi::Rect down = *scroll_button(true);
    const int track = down.top - up.bottom;
    if (track <= 2 || m_rows.empty()) return;
    const auto total = static_cast<long long>(m_rows.size());
    const int thumb_top =
        up.bottom + static_cast<int>(track * static_cast<long long>(m_top) / total);
    const int thumb_height =
        std::max(4, static_cast<int>(track * static_cast<long long>(visible_rows()) / total));
    gdi.fill_rect(
        dc,
        {strip.left + 3, thumb_top, strip.right - 3, std::min(down.top, thumb_top + thumb_height)},
        colors.brush(COLOR_BTNSHADOW));
}

}  // namespace platform::commdlg
