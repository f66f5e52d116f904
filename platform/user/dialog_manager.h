#pragma once

#include "platform/gdi/geometry.h"
#include "platform/resources/dialog_template.h"

#include <winuser.h>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::trace {
class Trace;
}

namespace platform::user {

class WindowManager;

// Dialog units in pixels: x * base.cx / 4, y * base.cy / 8, each rounded to the nearest pixel.
gdi::Rect dialog_units_to_pixels(const gdi::Rect& units, gdi::Size base);

// Dialog boxes: windows made from a template, their controls, the modal loop and the keyboard
// of a dialog (Return, Escape, Tab, the arrows: dialog_navigation.cpp). The dialog class's
// procedure is DefDlgProc, which asks the dialog's DLGPROC first. Each modal dialog of the
// program is traced once it has gone, with its template's ID and its result.
class DialogManager {
public:
    DialogManager(WindowManager& windows, trace::Trace& trace);
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // A hidden dialog is shown after WM_INITDIALOG when its template says WS_VISIBLE. This is
    // for the panel's own dialogs; the others are the program's.
    HWND create(const resources::DialogTemplate& dialog, HINSTANCE instance, HWND owner,
                DLGPROC proc, LPARAM init);
    // A template in memory, read as far as its items go.
    HWND create_indirect(LPCDLGTEMPLATEW dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                         LPARAM init);
    // The dialog's result, -1 when it can't be made, 0 when the input ran out before it ended.
    // A template in memory has no ID: it is traced as 0.
    INT_PTR dialog_box_indirect(LPCDLGTEMPLATEW dialog, HINSTANCE instance, HWND owner,
                                DLGPROC proc, LPARAM init);
    // From the program's resources, in the panel's language or the nearest one.
    INT_PTR dialog_box_resource(LPCWSTR name, HINSTANCE instance, HWND owner, DLGPROC proc,
                                LPARAM init);
    // Runs a dialog modally with its owner disabled, then destroys it. nullopt when nothing
    // ended it before the input ran out.
    std::optional<INT_PTR> run_modal(HWND dialog);
    bool end_dialog(HWND dialog, INT_PTR result);
    // The program's dialogs have the commands that reach them traced.
    bool is_program_dialog(HWND dialog) const;

    // Also the procedure of a window whose class is a dialog's (DLGWINDOWEXTRA, DefDlgProc)
    // without being made from a template: its default ID starts as IDOK.
    LRESULT default_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
    bool is_dialog_message(HWND dialog, MSG& message);
    // The controls are searched in z-order, which is the template's order; a child that is a
    // control parent (WS_EX_CONTROLPARENT), visible and enabled, is searched through for the
    // controls it holds and is never found itself. The next (or previous) visible, enabled
    // WS_TABSTOP control, going round; the control itself when none qualifies.
    HWND next_tab_item(HWND dialog, HWND control, bool previous) const;
    // The controls in the group a child of the window is in, whatever their state, in the order
    // of the group: from the control with WS_GROUP at or before it, going back round past the
    // first control to the last, up to the next one with WS_GROUP. Empty when the control is not
    // one of the window's controls.
    std::vector<HWND> group_of(HWND dialog, HWND control) const;
    // The next (or previous) visible, enabled control in the control's group, going round within
    // the group; the control itself when no other qualifies, nothing for a control outside the
    // dialog. Without a control, the search starts at the first control (at the last one when
    // going back).
    HWND next_group_item(HWND dialog, HWND control, bool previous) const;
    bool map_dialog_rect(HWND dialog, gdi::Rect& rect);
    // The units of a dialog made by create, or of the system font for any other window.
    gdi::Size base_units(HWND dialog);

private:
    struct Dialog {
        HFONT font = nullptr;
        bool owns_font = false;
        gdi::Size base_units;
        bool ended = false;
        INT_PTR result = 0;
        HWND disabled_owner = nullptr;
        HWND saved_focus = nullptr;
        WORD default_id = IDOK;
        bool from_program = false;
    };
    HWND create_dialog(const resources::DialogTemplate& dialog, HINSTANCE instance, HWND owner,
                       DLGPROC proc, LPARAM init, bool show, bool from_program);
    INT_PTR dialog_box(const resources::DialogTemplate& dialog, HINSTANCE instance, HWND owner,
                       DLGPROC proc, LPARAM init);
    // Records the program's modal dialog that has ended (or could not be made); returns result.
    INT_PTR traced(UINT template_id, INT_PTR result);
    Dialog* find(HWND dialog);
    const Dialog* find(HWND dialog) const;
    HFONT template_font(const resources::DialogTemplate& dialog, bool& owned);
    gdi::Size measure_base_units(HFONT font);
    bool create_items(HWND dialog, const resources::DialogTemplate& dialog_template,
                      HINSTANCE instance, const Dialog& state);
    // The state of a dialog, made on first use for a window of a dialog's class that no template
    // made.
    Dialog& state_of(HWND dialog);
    void focus_first_control(HWND dialog);
    void press(HWND dialog, WORD id);
    void press_default(HWND dialog);
    bool dialog_keys(HWND dialog, MSG& message);
    void arrow_key(HWND dialog, WPARAM key);
    void move_focus(HWND dialog, WPARAM wparam, LPARAM lparam);
    void show_default_look(HWND dialog, HWND chosen);
    void default_from_template(HWND dialog);
    void forget(HWND dialog);

    // Navigation: the dialog's controls in the order the keyboard visits them.
    struct Stop {
        HWND window;
        // A control parent walked through: the entries up to `end` are the controls it holds.
        bool holds_controls;
        bool starts_group;
        std::size_t end;
    };
    std::vector<Stop> navigation_order(HWND dialog) const;
    void add_in_order(HWND parent, std::vector<Stop>& order) const;
    std::size_t position_of(const std::vector<Stop>& order, HWND control) const;
    std::vector<std::size_t> group_at(const std::vector<Stop>& order, std::size_t at) const;
    DWORD style_of(HWND window) const;
    bool can_focus(HWND control) const;
    bool is_push_button(HWND control);

    WindowManager& m_windows;
    trace::Trace& m_trace;
    std::unordered_map<HWND, Dialog> m_dialogs;
    std::optional<gdi::Size> m_system_units;
};

}  // namespace platform::user
