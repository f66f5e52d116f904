/*
 * Runs the modal open-file dialog and turns what is typed or tapped into one panel path. An
 * OpenDialog lives for a single run: it creates the window, and WM_INITDIALOG then creates the
 * controls, lists the first folder and fills the field. Taps and keys in the list come back as
 * WM_COMMAND and write into the field, and OK is judged by the field's text alone. The current
 * folder and patterns are shared state: open_folder lists by both, and accept may replace either
 * before it settles on a path and ends the dialog.
 */
#include "platform/commdlg/open_dialog.h"

#include "platform/commdlg/file_list.h"
#include "platform/commdlg/open_dialog_field.h"
#include "platform/resources/dialog_template.h"
#include "platform/storage/storage.h"
#include "platform/storage/wildcard.h"
#include "platform/text/case_fold.h"
#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

#include <commdlg.h>

#include <algorithm>

namespace platform::commdlg {
namespace {

using storage::PanelPath;

// Sizes in pixels. In a client area of 300 by 230 the buttons start at y 200, the field at 174 and
// the list at 30, which leaves the list 140 pixels of height.
constexpr int margin = 6;
constexpr int gap = 4;
constexpr int line_height = 20;
constexpr int field_height = 22;
constexpr int button_width = 64;
constexpr int button_height = 24;
constexpr int up_width = 40;
// The client area it wants; a smaller screen gets a smaller dialog.
constexpr int client_width = 300;
constexpr int client_height = 230;
constexpr int caption_allowance = 24;

// Strips spaces alone, not tabs. In "  a b " the first and last other characters are at 2 and 4,
// so three characters from 2 are kept: "a b". Text of nothing but spaces gives an empty string.
std::u16string trimmed(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

bool has_wildcard(std::u16string_view text) {
    return text.find_first_of(u"*?") != std::u16string_view::npos;
}

// Splits at ';' and drops blank pieces, so "*.txt; *.csv;" gives two patterns and an empty list
// gives none, which shows() takes as no filter. Without a further ';' the end becomes the size,
// and start then passes it and stops the loop. A start equal to the size is still valid for
// substr.
std::vector<storage::Wildcard> patterns_of(std::u16string_view list) {
    std::vector<storage::Wildcard> patterns;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(u';', start);
        if (end == std::u16string_view::npos) end = list.size();
        const std::u16string pattern = trimmed(list.substr(start, end - start));
        if (!pattern.empty()) patterns.emplace_back(pattern);
        start = end + 1;
    }
    return patterns;
}

// The root contributes no text of its own, so "docs" becomes "\docs" there and "\data\docs" inside
// "\data". A name that does not parse gives back the folder itself, so opening the result lists
// the same folder again.
PanelPath child_path(const PanelPath& folder, std::u16string_view text) {
    const std::u16string base = folder.is_root() ? u"" : folder.text();
    const auto parsed = PanelPath::parse(base + u"\\" + std::u16string(text));
    return parsed ? *parsed : folder;
}

// Holds the request by reference, so the request must outlive the object; run_open_dialog keeps
// the object as a local for the length of the call.
class OpenDialog {
public:
    OpenDialog(user::WindowManager& windows, storage::Storage& storage,
               const OpenDialogRequest& request)
        : m_windows(windows), m_storage(storage), m_request(request), m_list(windows) {
        // A filter index out of range falls back to the first filter, as filter_description does,
        // so the description shown matches the patterns applied. With no filters the patterns stay
        // empty and every file is listed.
        if (request.filter < request.filters.size())
            m_patterns = patterns_of(request.filters[request.filter].patterns);
        else if (!request.filters.empty())
            m_patterns = patterns_of(request.filters.front().patterns);
        // A pattern given as the file name lists by it, as a typed one does.
        if (has_wildcard(request.file_name)) m_patterns = patterns_of(request.file_name);
    }

    OpenDialogResult run();
    INT_PTR handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

private:
    HWND create_dialog();
    void create_controls();
    HWND add_control(LPCWSTR class_name, LPCWSTR text, DWORD style, int id, const gdi::Rect& place);
    void centre();
    void open_folder(const PanelPath& folder);
    bool shows(const storage::Entry& entry) const;
    void accept();
    std::optional<PanelPath> existing_file(const PanelPath& path) const;
    void list_selected();
    void list_opened();
    std::u16string field_text() const;
    void set_field(std::u16string_view text);
    void focus_field();
    std::u16string filter_description() const;

    user::WindowManager& m_windows;
    storage::Storage& m_storage;
    const OpenDialogRequest& m_request;
    FileList m_list;
    // What files are listed by; empty lets all of them through. A pattern typed in the field
    // replaces these for the rest of the run or until the next one typed.
    std::vector<storage::Wildcard> m_patterns;
    HWND m_dialog = nullptr;
    HWND m_field = nullptr;
    PanelPath m_folder;
    // Set by accept just before it ends the dialog with IDOK; run needs both to report a chosen
    // file.
    std::optional<std::u16string> m_chosen;
};

// The creation parameter is the OpenDialog, stored in the dialog's user slot before the slot is
// read, so that WM_INITDIALOG itself already reaches handle. Messages that come earlier find the
// slot zero and get FALSE, which leaves them to the default handling.
INT_PTR CALLBACK open_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    user::WindowManager& windows = user::current_window_manager();
    if (message == WM_INITDIALOG)
        windows.set_window_long(dialog, DWLP_USER, lparam, sizeof(LONG_PTR));
    auto* session =
        reinterpret_cast<OpenDialog*>(windows.window_long(dialog, DWLP_USER, sizeof(LONG_PTR)));
    return session ? session->handle(dialog, message, wparam, lparam) : FALSE;
}

// Both control classes must be registered before the dialog is created, since WM_INITDIALOG
// creates controls of them. Centring comes after creation because it needs the window's real size.
// A modal loop that ends without an answer counts as cancelled, as does any answer but IDOK.
OpenDialogResult OpenDialog::run() {
    register_open_dialog_field(m_windows);
    FileList::register_class(m_windows);
    m_dialog = create_dialog();
    if (!m_dialog) return {OpenDialogOutcome::failed, {}};
    centre();
    const std::optional<INT_PTR> answer = m_windows.dialogs().run_modal(m_dialog);
    m_dialog = nullptr;
    if (answer && *answer == IDOK && m_chosen) return {OpenDialogOutcome::chosen, *m_chosen};
    return {OpenDialogOutcome::cancelled, {}};
}

// The template gives the frame and the size; the controls are placed in pixels afterwards.
HWND OpenDialog::create_dialog() {
    const gdi::Size base = m_windows.dialogs().base_units(nullptr);
    const int screen_width = m_windows.system_metric(SM_CXSCREEN);
    const int screen_height = m_windows.system_metric(SM_CYSCREEN);
    const int width = std::min(client_width, screen_width - 2 * margin);
    const int height = std::min(client_height, screen_height - caption_allowance - 2 * margin);
    resources::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Templates are measured in dialog units, a quarter of the base width and an eighth of the
    // base height. Rounding up keeps the dialog from coming out smaller than wanted: 300 pixels at
    // a base width of 7 give (1200 + 6) / 7 = 172 units, which is 301 pixels, where 171 would give
    // 299.
    dialog.cx = static_cast<short>((width * 4 + base.cx - 1) / base.cx);
    dialog.cy = static_cast<short>((height * 8 + base.cy - 1) / base.cy);
    dialog.title = m_request.title.empty() ? u"Open" : m_request.title;
    return m_windows.dialogs().create(dialog, nullptr, m_request.owner, open_dialog_proc,
                                      reinterpret_cast<LPARAM>(this));
}

HWND OpenDialog::add_control(LPCWSTR class_name, LPCWSTR text, DWORD style, int id,
                             const gdi::Rect& place) {
    user::WindowCreation creation;
    creation.ex_style = WS_EX_NOPARENTNOTIFY;
    creation.class_name = class_name;
    creation.title = text;
    creation.style = style | WS_CHILD | WS_VISIBLE;
    creation.x = place.left;
    creation.y = place.top;
    creation.width = place.width();
    creation.height = place.height();
    creation.parent = m_dialog;
    // For a child window the menu parameter carries the control's ID, which WM_COMMAND and
    // dialog_item use.
    creation.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    return m_windows.create_window(creation);
}

// The field comes first, so that it is the first tab stop and has the focus. Each control is a
// group of its own but OK and Cancel, so the arrows move only between those two.
void OpenDialog::create_controls() {
    // Laid out from the client area the dialog really got, not the one it asked for: the buttons
    // and field are measured up from the bottom, the folder line down from the top, and the list
    // takes the height between.
    const gdi::Rect client = m_windows.client_rect(m_dialog).value_or(gdi::Rect{});
    const int right = client.width() - margin;
    const int buttons_top = client.height() - margin - button_height;
    const int field_top = buttons_top - gap - field_height;
    const int list_top = margin + line_height + gap;
    m_field = add_control(open_dialog_field_class, u"", WS_GROUP | WS_TABSTOP, open_dialog_name_id,
                          {margin, field_top, right, field_top + field_height});
    add_control(WC_STATIC, u"", WS_GROUP | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE,
                open_dialog_folder_id,
                {margin, margin, right - up_width - gap, margin + line_height});
    add_control(WC_BUTTON, u"Up", WS_GROUP | BS_PUSHBUTTON | WS_TABSTOP, open_dialog_up_id,
                {right - up_width, margin, right, margin + line_height});
    m_list.create(m_dialog, open_dialog_list_id, {margin, list_top, right, field_top - gap});
    const int cancel_left = right - button_width;
    const int ok_left = cancel_left - gap - button_width;
    // The temporary string lives until the whole call has returned, so its pointer is valid while
    // the control is being created.
    add_control(WC_STATIC, filter_description().c_str(),
                WS_GROUP | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, open_dialog_filter_id,
                {margin, buttons_top, ok_left - gap, client.height() - margin});
    add_control(WC_BUTTON, u"OK", WS_GROUP | BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
                {ok_left, buttons_top, ok_left + button_width, buttons_top + button_height});
    add_control(WC_BUTTON, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
                {cancel_left, buttons_top, right, buttons_top + button_height});
}

std::u16string OpenDialog::filter_description() const {
    if (m_request.filter < m_request.filters.size())
        return m_request.filters[m_request.filter].description;
    return m_request.filters.empty() ? std::u16string() : m_request.filters.front().description;
}

// Over the owner when it is shown, else in the middle of the screen; always on the screen.
void OpenDialog::centre() {
    const gdi::Rect place = m_windows.window_rect(m_dialog).value_or(gdi::Rect{});
    const int screen_width = m_windows.system_metric(SM_CXSCREEN);
    const int screen_height = m_windows.system_metric(SM_CYSCREEN);
    gdi::Rect over{0, 0, screen_width, screen_height};
    const HWND owner = m_windows.related_window(m_dialog, GW_OWNER);
    if (owner && m_windows.is_visible(owner)) over = m_windows.window_rect(owner).value_or(over);
    const int x = (over.left + over.right - place.width()) / 2;
    const int y = (over.top + over.bottom - place.height()) / 2;
    // The upper limit is kept at zero or more, since clamp needs its bounds in order; a dialog
    // larger than the screen is put at 0. A 200 wide dialog over an owner from -50 to 100 would
    // start at -75 and is moved to 0.
    m_windows.set_window_pos(m_dialog, nullptr,
                             std::clamp(x, 0, std::max(0, screen_width - place.width())),
                             std::clamp(y, 0, std::max(0, screen_height - place.height())), 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR OpenDialog::handle(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // Creation has not returned yet, so run has not stored the handle; create_controls and
            // open_folder need it now.
            m_dialog = dialog;
            create_controls();
            PanelPath folder;
            if (const auto parsed = PanelPath::parse(m_request.folder)) {
                const DWORD attributes = m_storage.attributes(parsed->text());
                // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it must be
                // ruled out before that bit is tested. The other attribute checks here do the
                // same. A folder that fails leaves the default path in use.
                if (attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    folder = *parsed;
            }
            open_folder(folder);
            // The text goes in before the focus: the field selects its text on gaining the focus
            // and drops the selection when its text is set, so the other order would leave the
            // name unselected.
            set_field(m_request.file_name);
            focus_field();
            // FALSE tells the dialog manager that the focus has been set here and must not be
            // moved.
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK:
                    accept();
                    return TRUE;
                case IDCANCEL:
                    m_windows.dialogs().end_dialog(dialog, IDCANCEL);
                    return TRUE;
                case open_dialog_up_id:
                    open_folder(m_folder.parent());
                    // Tapping Up can take the focus from the field; the list does not take it, so
                    // its notifications need no such step.
                    focus_field();
                    return TRUE;
                case open_dialog_list_id:
                    if (HIWORD(wparam) == file_list_selected) list_selected();
                    if (HIWORD(wparam) == file_list_opened) list_opened();
                    return TRUE;
                default:
                    return FALSE;
            }
        // The field keeps the focus and passes the up and down keys on to here. The list reports
        // the row it moves to with file_list_selected, which puts that name in the field.
        case WM_KEYDOWN:
            if (wparam == VK_UP || wparam == VK_DOWN) {
                m_list.move_selection(wparam == VK_UP ? -1 : 1);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

bool OpenDialog::shows(const storage::Entry& entry) const {
    if (entry.is_folder() || m_patterns.empty()) return true;
    return std::any_of(m_patterns.begin(), m_patterns.end(), [&](const storage::Wildcard& pattern) {
        return pattern.matches(entry.name);
    });
}

// Folders first, then the files the filter lets through, each by name.
void OpenDialog::open_folder(const PanelPath& folder) {
    // A folder that can't be listed still becomes the current one and shows no entries but "..",
    // which is left out at the root. That row is added after the sort, so it stays on top whatever
    // the names are.
    m_folder = folder;
    auto listed = m_storage.list(folder.text());
    std::vector<storage::Entry> entries;
    if (listed) entries = std::move(*listed);
    std::erase_if(entries, [&](const storage::Entry& entry) { return !shows(entry); });
    std::sort(entries.begin(), entries.end(),
              [](const storage::Entry& left, const storage::Entry& right) {
                  if (left.is_folder() != right.is_folder()) return left.is_folder();
                  return text::compare_no_case(left.name, right.name) < 0;
              });
    std::vector<FileListRow> rows;
    if (!folder.is_root()) rows.push_back({u"..", true, true});
    for (const storage::Entry& entry : entries) rows.push_back({entry.name, entry.is_folder()});
    m_list.set_rows(std::move(rows));
    m_windows.set_text(m_windows.dialog_item(m_dialog, open_dialog_folder_id),
                       m_folder.text().c_str());
}

std::u16string OpenDialog::field_text() const {
    return trimmed(m_windows.stored_text(m_field));
}

void OpenDialog::set_field(std::u16string_view text) {
    const std::u16string value(text);
    m_windows.set_text(m_field, value.c_str());
}

void OpenDialog::focus_field() {
    if (m_field) m_windows.set_focus(m_field);
}

void OpenDialog::list_selected() {
    const FileListRow* row = m_list.selected_row();
    if (!row) return;
    set_field(row->parent ? u".." : row->name);
}

void OpenDialog::list_opened() {
    const FileListRow* row = m_list.selected_row();
    if (!row || !row->folder) return;
    // The new path is worked out from the row first, because open_folder replaces the rows that
    // the pointer leads into; the row must not be used afterwards.
    open_folder(row->parent ? m_folder.parent() : child_path(m_folder, row->name));
    // Selecting the row had put the folder's name in the field. Left there after "docs" was
    // opened, it would make OK look for "\docs\docs".
    set_field(u"");
}

// The file a confirmed path names, trying the default extension on a name without one.
std::optional<PanelPath> OpenDialog::existing_file(const PanelPath& path) const {
    const DWORD attributes = m_storage.attributes(path.text());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return path;
    const std::u16string_view name = path.name();
    if (m_request.default_extension.empty() || name.find(u'.') != std::u16string_view::npos)
        return std::nullopt;
    const auto with_extension = PanelPath::parse(path.text() + u"." + m_request.default_extension);
    if (!with_extension) return std::nullopt;
    const DWORD found = m_storage.attributes(with_extension->text());
    if (found == INVALID_FILE_ATTRIBUTES || (found & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    return *with_extension;
}

// The text names a folder to open, a pattern to list by, or the file chosen.
void OpenDialog::accept() {
    const std::u16string text = field_text();
    focus_field();
    if (text.empty()) return;
    if (has_wildcard(text) && text.find(u'\\') == std::u16string::npos) {
        m_patterns = patterns_of(text);
        open_folder(m_folder);
        return;
    }
    // A leading backslash marks a full path; other text is taken from the current folder, so
    // "notes.txt" is "\data\notes.txt" in "\data" and "\notes.txt" at the root. The text is known
    // not to be empty here, as front() requires.
    const std::u16string full =
        text.front() == u'\\' ? text : (m_folder.is_root() ? u"" : m_folder.text()) + u"\\" + text;
    const auto parsed = PanelPath::parse(full);
    if (!parsed) return;
    const DWORD attributes = m_storage.attributes(parsed->text());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        open_folder(*parsed);
        set_field(u"");
        return;
    }
    PanelPath chosen = *parsed;
    if (const auto found = existing_file(*parsed)) {
        chosen = *found;
    } else {
        // No such file exists, so the request's flags decide whether a new name is accepted. The
        // root names no file and is refused whatever the flags are.
        if (parsed->is_root()) return;
        if (m_request.flags & OFN_FILEMUSTEXIST) return;
        const DWORD folder = m_storage.attributes(parsed->parent().text());
        const bool folder_exists =
            folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY);
        if ((m_request.flags & OFN_PATHMUSTEXIST) && !folder_exists) return;
        // A new name gets the default extension just as an existing one would, so "report" is
        // returned as "\data\report.txt". If the longer path does not parse, the typed one is
        // kept.
        if (!m_request.default_extension.empty() &&
            parsed->name().find(u'.') == std::u16string_view::npos)
            if (const auto extended =
                    PanelPath::parse(parsed->text() + u"." + m_request.default_extension))
                chosen = *extended;
    }
    m_chosen = chosen.text();
    m_windows.dialogs().end_dialog(m_dialog, IDOK);
}

}  // namespace

// Blocks until the dialog has ended; the result holds its own copy of the path.
OpenDialogResult run_open_dialog(user::WindowManager& windows, storage::Storage& storage,
                                 const OpenDialogRequest& request) {
    OpenDialog dialog(windows, storage, request);
    return dialog.run();
}

}  // namespace platform::commdlg
