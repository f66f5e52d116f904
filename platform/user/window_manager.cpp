/*
 * Keeps windows from creation to destruction and carries messages to their procedures. Creating a
 * window finds its class, puts the window into the tree and then lets its procedure accept or
 * refuse it; destroying one takes the same state apart in a fixed order. Sending calls the
 * procedure directly, and that procedure may destroy windows, its own included. For this reason
 * handles, not pointers, are carried across a send, and a window is looked up again before it is
 * next used. The tree, the message queue, the DCs given out and the capture, focus and active
 * handles must agree on which windows exist.
 */
#include "platform/user/window_manager.h"

#include "platform/gdi/gdi.h"
#include "platform/trace/trace.h"
#include "platform/user/frame.h"
#include "platform/user/system_classes.h"

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

// A negative height asks for characters 12 pixels high, not for a cell of that height. The
// structure starts zeroed, which is what ends the face name after the bare copy.
LOGFONTW caption_font() {
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_BOLD;
    const std::u16string_view face = u"Tahoma";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

// CW_USEDEFAULT is the lowest int, so it must be tested before negative sizes are raised to 0. By
// default a top-level window fills the screen and a child gets no size.
int default_size(int value, bool child, int screen) {
    if (value != CW_USEDEFAULT) return std::max(0, value);
    return child ? 0 : screen;
}

}  // namespace

WindowManager::WindowManager(gdi::Gdi& gdi, trace::Trace& trace, clock::Clock& clock,
                             std::span<const SystemClass> controls)
    : m_gdi(gdi),
      m_trace(trace),
      m_clock(clock),
      m_colors(gdi),
      m_tree(gdi.screen_bounds()),
      m_dialogs(*this, trace),
      m_caption_font(gdi.create_font_indirect(caption_font())) {
    // The tree makes the desktop window before any class exists, so the desktop gets its class and
    // procedure only once the classes are registered.
    register_system_class(desktop_class);
    register_system_class(dialog_class);
    for (const SystemClass& control : controls) register_system_class(control);
    Window& desktop = *find(m_tree.desktop());
    desktop.window_class = m_classes.find(desktop_class_name);
    desktop.proc = desktop.window_class->proc;
    invalidate_whole(desktop.handle);
}

// The drawing layer outlives the window manager; the DCs still out are let go of. No message is
// sent: the program's objects may be gone already.
WindowManager::~WindowManager() {
    for (const auto& [dc, window] : m_dcs) m_gdi.delete_dc(dc);
}

// Classes.

ATOM WindowManager::register_class(const WNDCLASSW& window_class) {
    return m_classes.add(window_class);
}

bool WindowManager::unregister_class(LPCWSTR name) {
    const WindowClass* window_class = m_classes.find(name);
    // Classes with CS_GLOBALCLASS stay, and so does a class with windows: each window keeps a
    // pointer to its class, which removal would leave dangling.
    if (!window_class || (window_class->style & CS_GLOBALCLASS)) return false;
    bool in_use = false;
    m_tree.for_each_in_paint_order(
        [&](Window& window) { in_use = in_use || window.window_class == window_class; });
    return !in_use && m_classes.remove(*window_class);
}

void WindowManager::register_system_class(const SystemClass& system_class) {
    // The first registration of a name wins; a later system class of the same name is passed over.
    if (m_classes.find(system_class.name)) return;
    WNDCLASSW window_class{};
    window_class.style = system_class.style | CS_GLOBALCLASS;
    window_class.lpfnWndProc = system_class.proc;
    window_class.cbWndExtra = system_class.window_extra;
    window_class.hbrBackground =
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(system_class.background_color));
    window_class.lpszClassName = system_class.name;
    m_classes.add(window_class, system_class.atom);
}

bool WindowManager::class_info(LPCWSTR name, WNDCLASSW& info) const {
    const WindowClass* window_class = m_classes.find(name);
    if (!window_class) return false;
    // The menu name is reported as null. The class name points into the registered class, so it is
    // good only while the class stays registered.
    info =
        WNDCLASSW{window_class->style,        window_class->proc,       window_class->class_extra,
                  window_class->window_extra, window_class->instance,   window_class->icon,
                  window_class->cursor,       window_class->background, nullptr,
                  window_class->name.c_str()};
    return true;
}

// Windows.

HWND WindowManager::create_window(const WindowCreation& creation) {
    const WindowClass* window_class = m_classes.find(creation.class_name);
    if (!window_class) return nullptr;
    const bool child = (creation.style & WS_CHILD) != 0;
    const Window* parent = creation.parent ? find(creation.parent) : nullptr;
    // A parent that is named must exist, and a child window can't do without one.
    if ((creation.parent && !parent) || (child && !parent)) return nullptr;

    Window window;
    window.window_class = window_class;
    window.proc = window_class->proc;
    // The window stays hidden while its procedure handles the creation messages; WS_VISIBLE is
    // honoured at the end through show_window.
    window.style = creation.style & ~WS_VISIBLE;
    window.ex_style = creation.ex_style;
    window.instance = creation.instance;
    window.extra.resize(static_cast<std::size_t>(window_class->window_extra));
    if (child) {
        window.parent = creation.parent;
        // For a child window the menu argument carries its ID.
        window.id = reinterpret_cast<LONG_PTR>(creation.menu);
    } else {
        window.parent = m_tree.desktop();
        window.style |= WS_CLIPSIBLINGS;
        // WS_CAPTION includes WS_DLGFRAME, so the window also gets the 3 pixel border. Without a
        // client edge, a 200 by 100 window has a client area of 194 by 74: 3 off each side, and 20
        // more off the top.
        if (!(creation.style & WS_POPUP)) window.style |= WS_CAPTION;
        // Only a top-level window can own another, so a child given as parent stands for the
        // top-level window it lies in. The desktop counts as no owner.
        window.owner = parent ? m_tree.top_level_of(parent->handle) : nullptr;
        if (window.owner == m_tree.desktop()) window.owner = nullptr;
        // A window owned by a topmost window becomes topmost too.
        if (const Window* owner = find(window.owner); owner && (owner->ex_style & WS_EX_TOPMOST))
            window.ex_style |= WS_EX_TOPMOST;
    }
    const gdi::Rect screen = m_gdi.screen_bounds();
    const int x = creation.x == CW_USEDEFAULT ? 0 : creation.x;
    const int y = creation.y == CW_USEDEFAULT ? 0 : creation.y;
    window.rect = gdi::Rect::from_size(x, y, default_size(creation.width, child, screen.width()),
                                       default_size(creation.height, child, screen.height()));
    const HWND handle = m_tree.add(std::move(window)).handle;

    // The procedure is shown the style as the caller asked for it, WS_VISIBLE included, but the
    // size after defaults and clamping.
    CREATESTRUCTW create{creation.param,
                         creation.instance,
                         creation.menu,
                         creation.parent,
                         find(handle)->rect.height(),
                         find(handle)->rect.width(),
                         y,
                         x,
                         static_cast<LONG>(creation.style),
                         creation.title,
                         creation.class_name,
                         creation.ex_style};
    // A window that refuses WM_NCCREATE gets WM_NCDESTROY but no WM_DESTROY. The procedure may
    // already have destroyed it, hence the check.
    if (!send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (is_window(handle)) {
            send(handle, WM_NCDESTROY, 0, 0);
            forget_window(handle);
        }
        return nullptr;
    }
    // A result of -1 from WM_CREATE refuses the window, which then goes through the whole of
    // destroy_window.
    if (is_window(handle) && send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        destroy_window(handle);
        return nullptr;
    }
    const Window* created = find(handle);
    if (!created) return nullptr;
    // Both measures are taken before WM_SIZE is sent, as the pointer may not outlive that message.
    // WM_MOVE reports the corner of the client area, not of the window.
    const gdi::Size size = m_tree.client_size(*created);
    const gdi::Rect client = client_area(created->rect, created->style, created->ex_style);
    send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
    send(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (is_window(handle) && (creation.style & WS_VISIBLE)) show_window(handle, SW_SHOW);
    return is_window(handle) ? handle : nullptr;
}

void WindowManager::destroy_owned_windows(HWND owner) {
    // Windows owned by an owned window go before it, since destroy_window comes back here for each
    // one.
    for (HWND window : m_tree.top_level_windows())
        if (const Window* owned = find(window); owned && owned->owner == owner)
            destroy_window(window);
}

// WM_DESTROY reaches the window before its children, WM_NCDESTROY after theirs. Owned windows
// go first. Capture, focus and activation leave the window before it hears of its end.
bool WindowManager::destroy_window(HWND handle) {
    Window* window = find(handle);
    if (!window || handle == m_tree.desktop() || window->destroying) return false;
    // Set before any message goes out, so that a procedure that destroys the window again while
    // handling one gets false.
    window->destroying = true;
    if (m_tree.is_top_level(*window)) destroy_owned_windows(handle);

    if (Window* still = find(handle); still && (still->style & WS_VISIBLE)) {
        // Whether the window was shown, and where, is read before WS_VISIBLE is cleared, as a
        // hidden window no longer counts as shown. The place is then invalidated so that what lay
        // beneath is painted.
        const bool shown = m_tree.is_shown(*still);
        const gdi::Rect place = m_tree.screen_rect(*still);
        still->style &= ~WS_VISIBLE;
        m_tree.geometry_changed();
        if (shown) invalidate_screen(place);
    }
    if (m_capture && m_tree.is_within(m_capture, handle)) release_capture();
    if (m_focus && m_tree.is_within(m_focus, handle)) set_focus(nullptr);
    if (m_active == handle) activate_another(handle);

    send(handle, WM_DESTROY, 0, 0);
    if (Window* still = find(handle)) {
        // A copy is walked, because each child destroyed changes the window's own list.
        const std::vector<HWND> children = still->children;
        for (HWND child : children) destroy_window(child);
    }
    // If the window is already gone by now, both this send and forget_window do nothing.
    send(handle, WM_NCDESTROY, 0, 0);
    forget_window(handle);
    return true;
}

// Removes a window and all below it without sending a message. Children go first, while their
// parent can still be found.
void WindowManager::forget_window(HWND handle) {
    Window* window = find(handle);
    if (!window) return;
    // A child that refused to go while its parent went is forgotten with it.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) forget_window(child);
    // Whatever still names the handle is cleared before the tree lets the window go: its DCs, its
    // queued messages, and capture, focus and activation.
    std::erase_if(m_dcs, [&](const std::pair<HDC, HWND>& out) {
        if (out.second != handle) return false;
        m_gdi.delete_dc(out.first);
        return true;
    });
    m_queue.drop_window(handle);
    if (m_capture == handle) m_capture = nullptr;
    if (m_focus == handle) m_focus = nullptr;
    if (m_active == handle) m_active = nullptr;
    m_tree.remove(handle);
}

// Climbs from the window towards the top, so a button in a group in a dialog is a child of both.
// The climb ends at a top-level window, which is therefore nobody's child here, and ownership
// doesn't count.
bool WindowManager::is_child(HWND parent, HWND window) const {
    const Window* child = find(window);
    for (; child && !m_tree.is_top_level(*child); child = find(child->parent))
        if (child->parent == parent) return true;
    return false;
}

HWND WindowManager::parent(HWND handle) const {
    const Window* window = find(handle);
    if (!window) return nullptr;
    // A top-level window answers with its owner, or null, and not with the desktop that holds it
    // in the tree.
    if (window->style & WS_CHILD) return window->parent;
    return window->owner;
}

HWND WindowManager::related_window(HWND handle, UINT relation) const {
    const Window* window = find(handle);
    if (!window) return nullptr;
    if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER) return window->owner;
    const Window* parent = find(window->parent);
    if (!parent) return nullptr;
    const std::vector<HWND>& siblings = parent->children;
    // The search relies on a window being listed among its parent's children. The list runs from
    // the top of the z-order down, so GW_HWNDNEXT is the window just below.
    const auto it = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return it + 1 == siblings.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == siblings.begin() ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

HWND WindowManager::dialog_item(HWND dialog, int id) const {
    const Window* window = find(dialog);
    if (!window) return nullptr;
    // Only direct children are searched; if two share an ID, the upper one in the z-order is
    // found.
    for (HWND child : window->children)
        if (find(child)->id == id) return child;
    return nullptr;
}

int WindowManager::control_id(HWND handle) const {
    const Window* window = find(handle);
    // A top-level window has no control ID and gives 0.
    return window && (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

LONG_PTR WindowManager::window_long(HWND handle, int index, std::size_t size) const {
    const Window* window = find(handle);
    if (!window) return 0;
    // Indexes from 0 up are byte offsets into the extra bytes, negative ones name fields. The size
    // must be that of a LONG or a LONG_PTR.
    if (index >= 0) {
        const auto offset = static_cast<std::size_t>(index);
        // The whole value must fit: with 8 extra bytes, 4 bytes at offset 4 are allowed, but 8
        // bytes there are not. The values are copied bytewise because an offset need not be
        // aligned.
        if (offset + size > window->extra.size()) return 0;
        if (size == sizeof(LONG)) {
            LONG value = 0;
            std::memcpy(&value, window->extra.data() + offset, sizeof value);
            return value;
        }
        LONG_PTR value = 0;
        std::memcpy(&value, window->extra.data() + offset, sizeof value);
        return value;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(parent(handle));
        case GWLP_ID:
            return window->id;
        case GWL_STYLE:
            // Going through LONG keeps the 32-bit sign, so a style with WS_POPUP, the top bit,
            // reads as negative.
            return static_cast<LONG>(window->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(window->ex_style);
        case GWLP_USERDATA:
            return window->user_data;
        default:
            return 0;
    }
}

LONG_PTR WindowManager::set_window_long(HWND handle, int index, LONG_PTR value, std::size_t size) {
    Window* window = find(handle);
    if (!window) return 0;
    // Read before anything is written, since the caller gets the old value back.
    const LONG_PTR previous = window_long(handle, index, size);
    if (index >= 0) {
        const auto offset = static_cast<std::size_t>(index);
        if (offset + size > window->extra.size()) return 0;
        if (size == sizeof(LONG)) {
            const auto narrow = static_cast<LONG>(value);
            std::memcpy(window->extra.data() + offset, &narrow, sizeof narrow);
        } else {
            std::memcpy(window->extra.data() + offset, &value, sizeof value);
        }
        return previous;
    }
    switch (index) {
        case GWLP_WNDPROC:
            // A null procedure is refused, because send calls the procedure without checking it.
            if (value == 0) return 0;
            window->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_ID:
            window->id = value;
            return previous;
        case GWLP_USERDATA:
            window->user_data = value;
            return previous;
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            // The procedure gets a pointer to this structure and may alter the new style; what it
            // leaves there is what is stored.
            STYLESTRUCT change{static_cast<DWORD>(previous), static_cast<DWORD>(value)};
            send(handle, WM_STYLECHANGING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
            // The procedure may have destroyed the window while handling WM_STYLECHANGING.
            window = find(handle);
            if (!window) return 0;
            (index == GWL_STYLE ? window->style : window->ex_style) = change.styleNew;
            m_tree.geometry_changed();  // the frame, and with it the client area, may change
            send(handle, WM_STYLECHANGED, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
            return previous;
        }
        default:
            return 0;
    }
}

// Caption, border and double click measures come from the constants that the frame and double
// click code share, so programs lay out by the sizes in use. An index not listed gives 0.
int WindowManager::system_metric(int index) const {
    switch (index) {
        case SM_CXSCREEN:
            return m_gdi.screen_bounds().width();
        case SM_CYSCREEN:
            return m_gdi.screen_bounds().height();
        case SM_CYCAPTION:
            return caption_height;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return thin_border;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return dialog_frame;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return client_edge;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return double_click_distance;
        default:
            return 0;
    }
}

// Text.

bool WindowManager::set_text(HWND window, const char16_t* text) {
    // The text goes through the window's procedure, which may keep it in its own way, and isn't
    // written to the window here.
    return is_window(window) && send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int WindowManager::text(HWND window, char16_t* buffer, int capacity) {
    if (!buffer || capacity <= 0 || !is_window(window)) return 0;
    // Emptied first, so that the caller has a valid string even if the procedure writes nothing.
    buffer[0] = u'\0';
    return static_cast<int>(
        send(window, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer)));
}

int WindowManager::text_length(HWND window) {
    return is_window(window) ? static_cast<int>(send(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

std::u16string_view WindowManager::stored_text(HWND handle) const {
    const Window* window = find(handle);
    // Reads the stored text without asking the procedure. The view is good only until the text
    // changes or the window goes.
    return window ? std::u16string_view(window->text) : std::u16string_view();
}

// Messages.

LRESULT WindowManager::send(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    const Window* window = find(handle);
    if (!window) return 0;
    // Commands to a program's dialog are recorded before the procedure runs, as it may close the
    // dialog. A wparam of 0x00010002 is recorded as ID 2 with notification 1.
    if (message == WM_COMMAND && m_dialogs.is_program_dialog(handle)) {
        // The control is named by its text, as the dialog's template gave it.
        const std::u16string control(stored_text(dialog_item(handle, LOWORD(wparam))));
        m_trace.record({{"event", "command"},
                        {"id", LOWORD(wparam)},
                        {"notification", HIWORD(wparam)},
                        {"control", trace::text_value(control.c_str())}});
    }
    // The window's own procedure is called, not the class's, so one set through GWLP_WNDPROC takes
    // effect from the next message. The pointer may be dead once the call returns.
    return window->proc(handle, message, wparam, lparam);
}

LRESULT WindowManager::call_window_proc(WNDPROC proc, HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam) {
    // Calls the procedure it is given, which lets a replacement procedure pass messages on to the
    // one it replaced. The window isn't looked up and nothing is recorded.
    return proc ? proc(window, message, wparam, lparam) : 0;
}

}  // namespace platform::user
