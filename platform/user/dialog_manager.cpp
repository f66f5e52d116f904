#include "platform/user/dialog_manager.h"

#include "platform/gdi/gdi.h"
#include "platform/resources/program_module.h"
#include "platform/trace/trace.h"
#include "platform/user/frame.h"
#include "platform/user/program_images.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_manager.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace platform::user {
namespace {

// A template in memory is read at most this far.
constexpr std::size_t max_template_bytes = 0x10000;
constexpr std::u16string_view average_letters =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Units used when no font can be measured: a dialog unit is then a pixel.
constexpr gdi::Size unmeasured_units{4, 8};

// As the system's MulDiv: the nearest whole number, halves away from zero, and -1 for a result
// an int cannot hold.
int mul_div(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    const long long result = (product < 0 ? product - half : product + half) / denominator;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(result);
}

int dialog_x(int units, gdi::Size base) {
    return mul_div(units, base.cx, 4);
}
int dialog_y(int units, gdi::Size base) {
    return mul_div(units, base.cy, 8);
}

bool returns_directly(UINT message) {
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

}  // namespace

gdi::Rect dialog_units_to_pixels(const gdi::Rect& units, gdi::Size base) {
    return gdi::Rect::from_size(dialog_x(units.left, base), dialog_y(units.top, base),
                                dialog_x(units.width(), base), dialog_y(units.height(), base));
}

DialogManager::DialogManager(WindowManager& windows, trace::Trace& trace)
    : m_windows(windows), m_trace(trace) {}

DialogManager::Dialog* DialogManager::find(HWND dialog) {
    const auto it = m_dialogs.find(dialog);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

const DialogManager::Dialog* DialogManager::find(HWND dialog) const {
    const auto it = m_dialogs.find(dialog);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

bool DialogManager::is_program_dialog(HWND dialog) const {
    const Dialog* state = find(dialog);
    return state && state->from_program;
}

// The template's font at the screen's resolution; a face that isn't installed gets the
// drawing layer's stand-in, as the system font does.
HFONT DialogManager::template_font(const resources::DialogTemplate& dialog, bool& owned) {
    gdi::Gdi& gdi = m_windows.gdi();
    owned = false;
    const auto system = static_cast<HFONT>(gdi.get_stock_object(SYSTEM_FONT));
    if (!dialog.font) return system;
    LOGFONTW logfont{};
    logfont.lfHeight = -((dialog.font->points * gdi::screen_dpi + 36) / 72);
    logfont.lfWeight = dialog.font->weight;
    logfont.lfItalic = dialog.font->italic ? 1 : 0;
    logfont.lfCharSet = dialog.font->charset;
    const std::size_t length = std::min<std::size_t>(dialog.font->face.size(), LF_FACESIZE - 1);
    std::copy_n(dialog.font->face.begin(), length, logfont.lfFaceName);
    const HFONT font = gdi.create_font_indirect(logfont);
    owned = font != nullptr;
    return font ? font : system;
}

// As the system does: the average width of the letters, rounded, and the font's cell height.
gdi::Size DialogManager::measure_base_units(HFONT font) {
    gdi::Gdi& gdi = m_windows.gdi();
    const HDC dc = gdi.create_compatible_dc(nullptr);
    gdi.select_object(dc, font);
    SIZE size{};
    const bool measured =
        gdi.get_text_extent_ex_point(dc, average_letters, -1, nullptr, nullptr, &size);
    gdi.delete_dc(dc);
    if (!measured || size.cx <= 0 || size.cy <= 0) return unmeasured_units;
    return {(size.cx / 26 + 1) / 2, size.cy};
}

HWND DialogManager::create(const resources::DialogTemplate& dialog, HINSTANCE instance, HWND owner,
                           DLGPROC proc, LPARAM init) {
    return create_dialog(dialog, instance, owner, proc, init, true, false);
}

// The template's size is the client area's. DS_CENTER puts the dialog in the middle of the
// screen, otherwise it sits relative to its owner's client area (unless DS_ABSALIGN), and a
// top-level dialog is kept on the screen. WM_INITDIALOG comes after the controls; when it
// returns TRUE the focus goes to the first tab stop.
HWND DialogManager::create_dialog(const resources::DialogTemplate& dialog, HINSTANCE instance,
                                  HWND owner, DLGPROC proc, LPARAM init, bool show,
                                  bool from_program) {
    Dialog state;
    state.from_program = from_program;
    state.font = template_font(dialog, state.owns_font);
    state.base_units = measure_base_units(state.font);
    const gdi::Size base = state.base_units;

    const DWORD style = dialog.style & ~WS_VISIBLE;
    DWORD ex_style = dialog.ex_style;
    if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
    const bool child = (style & WS_CHILD) != 0;
    const FrameMetrics frame = frame_metrics(style | (child ? 0 : WS_CLIPSIBLINGS), ex_style);
    const int width = dialog_x(dialog.cx, base) + 2 * frame.border;
    const int height = dialog_y(dialog.cy, base) + 2 * frame.border + frame.caption;
    int x = dialog_x(dialog.x, base);
    int y = dialog_y(dialog.y, base);
    if (!child) {
        const int screen_width = m_windows.system_metric(SM_CXSCREEN);
        const int screen_height = m_windows.system_metric(SM_CYSCREEN);
        if (style & DS_CENTER) {
            x = (screen_width - width) / 2;
            y = (screen_height - height) / 2;
        } else if (owner && !(style & DS_ABSALIGN)) {
            const gdi::Point origin = m_windows.client_origin(owner).value_or(gdi::Point{});
            x += origin.x;
            y += origin.y;
        }
        x = std::max(0, std::min(x, screen_width - width));
        y = std::max(0, std::min(y, screen_height - height));
    }

    const std::u16string class_name = dialog.class_name;
    WindowCreation creation;
    creation.ex_style = ex_style;
    creation.class_name =
        class_name.empty() ? MAKEINTRESOURCEW(dialog_class_atom) : class_name.c_str();
    creation.title = dialog.title.c_str();
    creation.style = style;
    creation.x = x;
    creation.y = y;
    creation.width = width;
    creation.height = height;
    creation.parent = owner;
    creation.instance = instance;
    const HWND window = m_windows.create_window(creation);
    if (!window) {
        if (state.owns_font) m_windows.gdi().delete_object(state.font);
        return nullptr;
    }
    m_dialogs[window] = state;
    m_windows.set_window_long(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc),
                              sizeof(LONG_PTR));
    if (dialog.font)
        m_windows.send(window, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    if (!create_items(window, dialog, instance, state)) {
        m_windows.destroy_window(window);
        return nullptr;
    }
    default_from_template(window);
    const HWND first = next_tab_item(window, nullptr, false);
    const LRESULT focus =
        m_windows.send(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
    if (!m_windows.is_window(window)) return nullptr;
    if (focus) {
        if (const HWND first_now = next_tab_item(window, nullptr, false))
            m_windows.set_focus(first_now);
    }
    const Dialog* created = find(window);
    if (show && (dialog.style & WS_VISIBLE) && created && !created->ended)
        m_windows.show_window(window, SW_SHOWNORMAL);
    return window;
}

bool DialogManager::create_items(HWND dialog, const resources::DialogTemplate& dialog_template,
                                 HINSTANCE instance, const Dialog& state) {
    for (const resources::DialogItem& item : dialog_template.items) {
        const gdi::Rect place = dialog_units_to_pixels(
            gdi::Rect::from_size(item.x, item.y, item.cx, item.cy), state.base_units);
        WindowCreation creation;
        creation.ex_style = item.ex_style | WS_EX_NOPARENTNOTIFY;
        creation.class_name = item.class_name.c_str();
        creation.title = item.title_id ? u"" : item.title.c_str();
        creation.style = item.style | WS_CHILD;
        creation.x = place.left;
        creation.y = place.top;
        creation.width = place.width();
        creation.height = place.height();
        creation.parent = dialog;
        creation.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<int>(item.id)));
        creation.instance = instance;
        creation.param = item.creation_data.empty()
                             ? nullptr
                             : const_cast<std::byte*>(item.creation_data.data());
        const HWND control = m_windows.create_window(creation);
        if (!control) {
            if (dialog_template.style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (dialog_template.font)
            m_windows.send(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    }
    return true;
}

HWND DialogManager::create_indirect(LPCDLGTEMPLATEW dialog, HINSTANCE instance, HWND owner,
                                    DLGPROC proc, LPARAM init) {
    if (!dialog) return nullptr;
    const auto parsed = resources::parse_dialog_template(
        std::span(reinterpret_cast<const std::byte*>(dialog), max_template_bytes));
    return parsed ? create_dialog(*parsed, instance, owner, proc, init, true, true) : nullptr;
}

INT_PTR DialogManager::dialog_box(const resources::DialogTemplate& dialog, HINSTANCE instance,
                                  HWND owner, DLGPROC proc, LPARAM init) {
    const HWND window = create_dialog(dialog, instance, owner, proc, init, false, true);
    if (!window) return -1;
    return run_modal(window).value_or(0);
}

INT_PTR DialogManager::dialog_box_indirect(LPCDLGTEMPLATEW dialog, HINSTANCE instance, HWND owner,
                                           DLGPROC proc, LPARAM init) {
    if (!dialog) return traced(0, -1);
    const auto parsed = resources::parse_dialog_template(
        std::span(reinterpret_cast<const std::byte*>(dialog), max_template_bytes));
    return traced(0, parsed ? dialog_box(*parsed, instance, owner, proc, init) : -1);
}

// A template named by text has no ID: it is traced as 0.
INT_PTR DialogManager::dialog_box_resource(LPCWSTR name, HINSTANCE instance, HWND owner,
                                           DLGPROC proc, LPARAM init) {
    const UINT template_id =
        IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
    const auto& module = resources::program_module();
    if (!module || !name) return traced(template_id, -1);
    const resources::ResourceId id =
        IS_INTRESOURCE(name)
            ? resources::ResourceId(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)))
            : resources::ResourceId(std::u16string_view(name));
    const auto data = module->find(resources::resource_type::dialog, id, panel_language);
    if (!data) return traced(template_id, -1);
    const auto parsed = resources::parse_dialog_template(*data);
    return traced(template_id, parsed ? dialog_box(*parsed, instance, owner, proc, init) : -1);
}

INT_PTR DialogManager::traced(UINT template_id, INT_PTR result) {
    m_trace.record({{"event", "dialog"},
                    {"template", template_id},
                    {"ok", result != -1},
                    {"result", static_cast<int>(result)}});
    return result;
}

// The owner is disabled while the dialog runs (the desktop never is) and enabled again before
// the dialog goes, so that it becomes active again.
std::optional<INT_PTR> DialogManager::run_modal(HWND dialog) {
    Dialog* state = find(dialog);
    if (!state) return std::nullopt;
    const HWND owner = m_windows.related_window(dialog, GW_OWNER);
    HWND disabled = nullptr;
    if (owner && owner != m_windows.desktop() && m_windows.is_enabled(owner)) {
        m_windows.enable_window(owner, false);
        disabled = owner;
        state->disabled_owner = owner;
    }
    if (!state->ended) m_windows.show_window(dialog, SW_SHOWNORMAL);

    std::optional<INT_PTR> result;
    for (;;) {
        state = find(dialog);
        if (!state) break;
        if (state->ended) {
            result = state->result;
            break;
        }
        MSG message;
        if (!m_windows.peek_message(message, nullptr, 0, 0, PM_REMOVE)) {
            if (!m_windows.wait_for_input()) break;
            continue;
        }
        if (message.message == WM_QUIT) {
            m_windows.post_quit(static_cast<int>(message.wParam));
            break;
        }
        if (!is_dialog_message(dialog, message)) {
            m_windows.translate_message(message);
            m_windows.dispatch_message(message);
        }
    }
    state = find(dialog);
    if (disabled && (!state || state->disabled_owner)) m_windows.enable_window(disabled, true);
    if (state) state->disabled_owner = nullptr;
    m_windows.destroy_window(dialog);
    return result;
}

bool DialogManager::end_dialog(HWND dialog, INT_PTR result) {
    Dialog* state = find(dialog);
    if (!state) return false;
    state->ended = true;
    state->result = result;
    if (const HWND owner = state->disabled_owner) {
        state->disabled_owner = nullptr;
        m_windows.enable_window(owner, true);
    }
    m_windows.show_window(dialog, SW_HIDE);
    return true;
}

LRESULT DialogManager::default_dialog_proc(HWND dialog, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
    const auto proc =
        reinterpret_cast<DLGPROC>(m_windows.window_long(dialog, DWLP_DLGPROC, sizeof(LONG_PTR)));
    if (proc) {
        m_windows.set_window_long(dialog, DWLP_MSGRESULT, 0, sizeof(LONG_PTR));
        const INT_PTR handled = proc(dialog, message, wparam, lparam);
        if (!m_windows.is_window(dialog)) return handled;
        if (handled)
            return returns_directly(message)
                       ? handled
                       : m_windows.window_long(dialog, DWLP_MSGRESULT, sizeof(LONG_PTR));
    }
    Dialog* state = find(dialog);
    switch (message) {
        case WM_INITDIALOG:
            return proc ? FALSE : TRUE;
        case WM_ERASEBKGND: {
            const auto brush = reinterpret_cast<HBRUSH>(
                m_windows.send(dialog, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(dialog)));
            if (brush)
                m_windows.gdi().fill_rect(reinterpret_cast<HDC>(wparam),
                                          m_windows.client_rect(dialog).value_or(gdi::Rect{}),
                                          brush);
            return 1;
        }
        case WM_CLOSE:
            press(dialog, IDCANCEL);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                if (state && m_windows.is_child(dialog, m_windows.focus()))
                    state->saved_focus = m_windows.focus();
            } else {
                focus_first_control(dialog);
            }
            return 0;
        case WM_SETFOCUS:
            focus_first_control(dialog);
            return 0;
        case WM_GETFONT:
            return state ? reinterpret_cast<LRESULT>(state->font) : 0;
        case DM_GETDEFID: {
            const WORD id = state_of(dialog).default_id;
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID: {
            const auto id = static_cast<WORD>(wparam);
            state_of(dialog).default_id = id;
            show_default_look(dialog, m_windows.dialog_item(dialog, id));
            return TRUE;
        }
        case WM_NEXTDLGCTL:
            move_focus(dialog, wparam, lparam);
            return 0;
        case WM_NCDESTROY:
            forget(dialog);
            return m_windows.default_window_proc(dialog, message, wparam, lparam);
        default:
            return m_windows.default_window_proc(dialog, message, wparam, lparam);
    }
}

DialogManager::Dialog& DialogManager::state_of(HWND dialog) {
    const auto [it, made] = m_dialogs.try_emplace(dialog);
    if (made) it->second.base_units = base_units(nullptr);
    return it->second;
}

// A default push button of the template gives the dialog its default ID; of several, the last
// one does and the others are drawn plain.
void DialogManager::default_from_template(HWND dialog) {
    HWND chosen = nullptr;
    for (HWND child = m_windows.related_window(dialog, GW_CHILD); child;
         child = m_windows.related_window(child, GW_HWNDNEXT)) {
        if (!(m_windows.send(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) continue;
        if (chosen) m_windows.send(chosen, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
        chosen = child;
    }
    if (chosen) state_of(dialog).default_id = static_cast<WORD>(m_windows.control_id(chosen));
}

// The control that had the focus when the dialog was last left, else the first tab stop.
void DialogManager::focus_first_control(HWND dialog) {
    const Dialog* state = find(dialog);
    const HWND focus = m_windows.focus();
    if (focus && m_windows.is_child(dialog, focus)) return;
    HWND target = state ? state->saved_focus : nullptr;
    if (!target || !m_windows.is_child(dialog, target))
        target = next_tab_item(dialog, nullptr, false);
    if (target) m_windows.set_focus(target);
}

void DialogManager::press(HWND dialog, WORD id) {
    const HWND control = m_windows.dialog_item(dialog, id);
    if (control && !m_windows.is_enabled(control)) return;
    m_windows.send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(control));
}

bool DialogManager::map_dialog_rect(HWND dialog, gdi::Rect& rect) {
    if (!m_windows.is_window(dialog)) return false;
    const gdi::Size base = base_units(dialog);
    rect = {dialog_x(rect.left, base), dialog_y(rect.top, base), dialog_x(rect.right, base),
            dialog_y(rect.bottom, base)};
    return true;
}

gdi::Size DialogManager::base_units(HWND dialog) {
    if (const Dialog* state = find(dialog)) return state->base_units;
    if (!m_system_units)
        m_system_units =
            measure_base_units(static_cast<HFONT>(m_windows.gdi().get_stock_object(SYSTEM_FONT)));
    return *m_system_units;
}

void DialogManager::forget(HWND dialog) {
    const Dialog* state = find(dialog);
    if (!state) return;
    if (state->owns_font) m_windows.gdi().delete_object(state->font);
    m_dialogs.erase(dialog);
}

}  // namespace platform::user
