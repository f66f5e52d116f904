#pragma once

#include "platform/gdi/geometry.h"

#include <winuser.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::user {
class WindowManager;
}

namespace platform::commdlg {

// The open dialog's list of a folder's entries: one row each, the selected one highlighted, as
// many as fit shown from the top row on. When they don't all fit, a strip at the right has a
// button to page up at its top and one to page down at its bottom. It never takes the focus; its
// parent moves the selection with move_selection and hears of taps through WM_COMMAND.
inline constexpr const char16_t* file_list_class = u"VantrelFileList";
// WM_COMMAND codes the list sends: a row was selected (tapped or moved to), a folder row was
// tapped and let go of.
inline constexpr WORD file_list_selected = 1;
inline constexpr WORD file_list_opened = 2;

struct FileListRow {
    std::u16string name;
    bool folder = false;
    // The ".." row that leads to the parent folder.
    bool parent = false;
};

class FileList {
public:
    // Registers the list's class with the window manager when it has not been yet.
    static void register_class(user::WindowManager& windows);

    explicit FileList(user::WindowManager& windows);
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // The list's window, made with this object as its creation parameter.
    HWND create(HWND parent, int id, const gdi::Rect& place);

    void set_rows(std::vector<FileListRow> rows);
    const std::vector<FileListRow>& rows() const { return m_rows; }
    std::optional<std::size_t> selected() const { return m_selected; }
    const FileListRow* selected_row() const;
    // Selects a row (nullopt selects none) and scrolls it into view.
    void select(std::optional<std::size_t> row, bool notify);
    // One row further down (positive) or up; from no selection, the first row.
    void move_selection(int delta);
    std::size_t top_row() const { return m_top; }
    // Moves the rows shown by delta rows, keeping the list full; the selection stays.
    void scroll(long long delta);
    bool scrollable() const;
    // Where the page-up or page-down button is on the screen, while the list can scroll.
    std::optional<gdi::Rect> scroll_button_screen_rect(bool down) const;
    int visible_rows() const;
    int row_height() const { return m_row_height; }
    // Where a visible row is on the screen.
    std::optional<gdi::Rect> row_screen_rect(std::size_t row) const;

    // The list's window procedure's work; the window is this list's from WM_NCCREATE on.
    LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    int measure_row_height() const;
    std::optional<std::size_t> row_at(gdi::Point point) const;
    gdi::Rect client() const;
    gdi::Rect rows_area() const;
    std::optional<gdi::Rect> scroll_button(bool down) const;
    void paint_scroll_strip(HDC dc);
    void notify(WORD code);
    void paint(HDC dc);

    user::WindowManager& m_windows;
    HWND m_handle = nullptr;
    std::vector<FileListRow> m_rows;
    std::optional<std::size_t> m_selected;
    std::size_t m_top = 0;
    std::optional<std::size_t> m_pressed;
    int m_row_height = 0;
};

// The list behind a window of the list's class, or nullptr.
FileList* file_list_of(HWND window);

}  // namespace platform::commdlg
