#include "platform/desktop/desktop.h"

#include "platform/desktop/shell_font.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/desktop/window_object.h"
#include "platform/text/case_fold.h"
#include "platform/text/code_page.h"
#include "platform/trace/trace.h"

#include <fileapi.h>
#include <shellapi.h>
#include <winbase.h>
#include <winuser.h>

#include <algorithm>

namespace platform::desktop {
namespace {

constexpr const char16_t* desktop_class = u"PanelDesktop";
constexpr std::u16string_view shortcut_extension = u".lnk";
constexpr int label_font_height = -11;

bool is_shortcut_name(std::u16string_view name) {
    return name.size() > shortcut_extension.size() &&
           text::compare_no_case(name.substr(name.size() - shortcut_extension.size()),
                                 shortcut_extension) == 0;
}

}  // namespace

std::u16string desktop_folder() {
    constexpr const char16_t* folder = u"\\Windows\\Desktop";
    if (GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES) return folder;
    return u"\\Windows\\바탕 화면";
}

Desktop::Desktop(const PanelServices& services, Started started)
    : m_services(services), m_started(std::move(started)) {
    m_label_font = create_shell_font(m_services.code_page.number(), label_font_height, false);
    m_taskbar_font = create_shell_font(m_services.code_page.number(), label_font_height, true);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, m_label_font);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"Ag", 2, &size);
    m_line_height = std::max(1, static_cast<int>(size.cy));
    SelectObject(dc, previous);
    DeleteDC(dc);
}

Desktop::~Desktop() {
    if (m_window) DestroyWindow(m_window);
    DeleteObject(m_label_font);
    DeleteObject(m_taskbar_font);
}

void Desktop::show() {
    read_icons();
    register_object_class<Desktop>(desktop_class, CS_DBLCLKS,
                                   reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1));
    m_window = CreateWindowExW(0, desktop_class, u"Desktop", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                               nullptr, nullptr, nullptr, this);
    if (m_window) record_shown();
}

// Shortcuts are listed by name, as the panel's desktop arranges them.
void Desktop::read_icons() {
    const std::u16string folder = desktop_folder();
    struct Shortcut {
        std::u16string name;
        std::u16string file;
    };
    std::vector<Shortcut> shortcuts;
    const std::u16string pattern = folder + u"\\*" + std::u16string(shortcut_extension);
    WIN32_FIND_DATAW found{};
    if (const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        search != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string name(found.cFileName);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !is_shortcut_name(name))
                continue;
            shortcuts.push_back({name.substr(0, name.size() - shortcut_extension.size()), name});
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(shortcuts.begin(), shortcuts.end(), [](const Shortcut& a, const Shortcut& b) {
        const int order = text::compare_no_case(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    std::vector<std::u16string> names;
    for (const Shortcut& shortcut : shortcuts) names.push_back(shortcut.name);

    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, m_label_font);
    const MeasureText measure = [dc](std::u16string_view text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const gdi::Rect work_area{0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN) - taskbar_height};
    std::vector<IconPlace> places = lay_out_icons(names, work_area, m_line_height, measure);
    SelectObject(dc, previous);
    DeleteDC(dc);

    m_icons.clear();
    for (std::size_t index = 0; index < places.size(); ++index) {
        m_icons.push_back({shortcuts[index].name, folder + u"\\" + shortcuts[index].file,
                           std::move(places[index])});
    }
}

void Desktop::record_shown() const {
    trace::Event icons = trace::Event::array();
    for (const DesktopIcon& icon : m_icons) {
        const gdi::Rect& cell = icon.place.cell;
        icons.push_back({{"name", trace::text_value(icon.name.c_str())},
                         {"shortcut", trace::text_value(icon.shortcut.c_str())},
                         {"x", cell.left},
                         {"y", cell.top},
                         {"width", cell.width()},
                         {"height", cell.height()}});
    }
    m_services.trace.record({{"event", "desktop"}, {"icons", std::move(icons)}});
}

std::optional<std::size_t> Desktop::icon_at(int x, int y) const {
    for (std::size_t index = 0; index < m_icons.size(); ++index)
        if (m_icons[index].place.cell.contains({x, y})) return index;
    return std::nullopt;
}

void Desktop::select(std::optional<std::size_t> icon) {
    if (icon == m_selected) return;
    for (const std::optional<std::size_t> changed : {m_selected, icon}) {
        if (!changed) continue;
        const RECT cell = win32_rect(m_icons[*changed].place.cell);
        InvalidateRect(m_window, &cell, TRUE);
    }
    m_selected = icon;
}

LRESULT Desktop::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = BeginPaint(window, &paint_struct)) paint(dc);
            EndPaint(window, &paint_struct);
            return 0;
        }
        case WM_LBUTTONDOWN:
            select(icon_at(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)));
            return 0;
        case WM_LBUTTONDBLCLK: {
            const std::optional<std::size_t> icon =
                icon_at(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            select(icon);
            if (icon) open(m_icons[*icon]);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

void Desktop::open(const DesktopIcon& icon) {
    const std::optional<std::string> bytes = read_shortcut_file(icon.shortcut);
    if (!bytes) return report(icon, u"The shortcut cannot be read.");
    const auto command = read_shortcut(*bytes, m_services.code_page);
    if (!command) return report(icon, describe(command.error()));

    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_window;
    info.lpFile = command->program.c_str();
    info.lpParameters = command->parameters ? command->parameters->c_str() : nullptr;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteEx(&info))
        return report(icon, u"The program " + command->program + u" cannot be found.");
    if (const std::optional<ProgramStart> start = m_services.last_start()) m_started(*start);
}

std::optional<std::string> Desktop::read_shortcut_file(const std::u16string& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes(max_shortcut_bytes, '\0');
    std::size_t filled = 0;
    bool failed = false;
    while (filled < bytes.size()) {
        DWORD done = 0;
        if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &done,
                      nullptr)) {
            failed = true;
            break;
        }
        if (done == 0) break;
        filled += done;
    }
    CloseHandle(file);
    if (failed) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

void Desktop::report(const DesktopIcon& icon, std::u16string_view problem) {
    const std::u16string text(problem);
    MessageBoxW(m_window, text.c_str(), icon.name.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace platform::desktop
