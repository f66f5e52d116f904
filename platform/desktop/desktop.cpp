#include "platform/desktop/desktop.h"

#include "platform/desktop/shell_font.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/desktop/window_object.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/shell.h"
#include "platform/storage/storage.h"
#include "platform/text/case_fold.h"
#include "platform/text/code_page.h"
#include "platform/trace/trace.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"

#include <shellapi.h>
#include <winuser.h>

#include <algorithm>
#include <span>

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

std::u16string desktop_folder(storage::Storage& storage) {
    constexpr std::u16string_view folder = u"\\Windows\\Desktop";
    if (storage.attributes(folder) != INVALID_FILE_ATTRIBUTES) return std::u16string(folder);
    return u"\\Windows\\바탕 화면";
}

Desktop::Desktop(const PanelServices& services, Started started)
    : m_services(services), m_started(std::move(started)) {
    gdi::Gdi& gdi = m_services.windows.gdi();
    m_label_font = create_shell_font(gdi, m_services.code_page.number(), label_font_height, false);
    m_taskbar_font = create_shell_font(gdi, m_services.code_page.number(), label_font_height, true);
    const HDC dc = gdi.create_compatible_dc(nullptr);
    const HGDIOBJ previous = gdi.select_object(dc, m_label_font);
    SIZE size{};
    gdi.get_text_extent_ex_point(dc, u"Ag", -1, nullptr, nullptr, &size);
    m_line_height = std::max(1, static_cast<int>(size.cy));
    gdi.select_object(dc, previous);
    gdi.delete_dc(dc);
}

Desktop::~Desktop() {
    if (m_window) m_services.windows.destroy_window(m_window);
    gdi::Gdi& gdi = m_services.windows.gdi();
    gdi.delete_object(m_label_font);
    gdi.delete_object(m_taskbar_font);
}

void Desktop::show() {
    read_icons();
    user::WindowManager& windows = m_services.windows;
    register_object_class<Desktop>(windows, desktop_class, CS_DBLCLKS,
                                   reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1));
    user::WindowCreation creation;
    creation.class_name = desktop_class;
    creation.title = u"Desktop";
    creation.style = WS_POPUP | WS_VISIBLE;
    creation.width = windows.system_metric(SM_CXSCREEN);
    creation.height = windows.system_metric(SM_CYSCREEN);
    creation.param = this;
    m_window = windows.create_window(creation);
    if (m_window) record_shown();
}

// Shortcuts are listed by name, as the panel's desktop arranges them.
void Desktop::read_icons() {
    const std::u16string folder = desktop_folder(m_services.storage);
    const auto entries =
        m_services.storage.search(folder + u"\\*" + std::u16string(shortcut_extension));
    struct Shortcut {
        std::u16string name;
        std::u16string file;
    };
    std::vector<Shortcut> shortcuts;
    if (entries) {
        for (const storage::Entry& entry : *entries) {
            if (entry.is_folder() || !is_shortcut_name(entry.name)) continue;
            shortcuts.push_back(
                {entry.name.substr(0, entry.name.size() - shortcut_extension.size()), entry.name});
        }
    }
    std::sort(shortcuts.begin(), shortcuts.end(), [](const Shortcut& a, const Shortcut& b) {
        const int order = text::compare_no_case(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    std::vector<std::u16string> names;
    for (const Shortcut& shortcut : shortcuts) names.push_back(shortcut.name);

    gdi::Gdi& gdi = m_services.windows.gdi();
    const HDC dc = gdi.create_compatible_dc(nullptr);
    const HGDIOBJ previous = gdi.select_object(dc, m_label_font);
    const MeasureText measure = [&gdi, dc](std::u16string_view text) {
        SIZE size{};
        gdi.get_text_extent_ex_point(dc, text, -1, nullptr, nullptr, &size);
        return static_cast<int>(size.cx);
    };
    const gdi::Rect work_area{0, 0, m_services.windows.system_metric(SM_CXSCREEN),
                              m_services.windows.system_metric(SM_CYSCREEN) - taskbar_height};
    std::vector<IconPlace> places = lay_out_icons(names, work_area, m_line_height, measure);
    gdi.select_object(dc, previous);
    gdi.delete_dc(dc);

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
        const gdi::Rect cell = m_icons[*changed].place.cell;
        m_services.windows.invalidate(m_window, &cell, true);
    }
    m_selected = icon;
}

LRESULT Desktop::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    user::WindowManager& windows = m_services.windows;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = windows.begin_paint(window, paint_struct)) paint(dc);
            windows.end_paint(window, paint_struct);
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
            return windows.default_window_proc(window, message, wparam, lparam);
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
    if (m_services.shell.execute(&info) != shell::Error::none)
        return report(icon, u"The program " + command->program + u" cannot be found.");
    m_started(m_services.shell.requests().back());
}

std::optional<std::string> Desktop::read_shortcut_file(const std::u16string& path) {
    storage::OpenMode mode;
    mode.sharing.read = true;
    mode.sharing.share_read = true;
    auto file = m_services.storage.open(path, mode);
    if (!file) return std::nullopt;
    std::string bytes(max_shortcut_bytes, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const storage::Transfer done =
            file->read(std::as_writable_bytes(std::span<char>(bytes).subspan(filled)));
        if (done.error != storage::Error::none) return std::nullopt;
        if (done.bytes == 0) break;
        filled += done.bytes;
    }
    bytes.resize(filled);
    return bytes;
}

void Desktop::report(const DesktopIcon& icon, std::u16string_view problem) {
    const std::u16string text(problem);
    m_services.message_boxes.show(m_window, text.c_str(), icon.name.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace platform::desktop
