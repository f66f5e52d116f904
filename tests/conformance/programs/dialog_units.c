/* Dialog units: the base units of a dialog's font, MapDialogRect's conversions, and where a
   template's controls and client area end up in pixels. */
#include "dialog_template.h"

#include <string.h>

/* A 200 x 100 unit popup with a 138 x 14 button and a small static; face is NULL for a template
   without a font. */
static void build_template(Template* t, const WCHAR* face, WORD points) {
    memset(t, 0, sizeof *t);
    put_dword(t, WS_POPUP | (face ? DS_SETFONT : 0));
    put_dword(t, 0);
    put_word(t, 2);
    put_word(t, 10);
    put_word(t, 10);
    put_word(t, 200);
    put_word(t, 100);
    put_word(t, 0);
    put_word(t, 0);
    put_text(t, TEXT(""));
    if (face) {
        put_word(t, points);
        put_text(t, face);
    }
    put_item(t, BS_PUSHBUTTON, 7, 7, 138, 14, 100, 0x0080, TEXT("OK"));
    put_item(t, SS_LEFT, 3, 5, 11, 17, 101, 0x0082, TEXT(""));
}

static INT_PTR CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    UNREFERENCED_PARAMETER(dialog);
    UNREFERENCED_PARAMETER(wparam);
    UNREFERENCED_PARAMETER(lparam);
    return message == WM_INITDIALOG;
}

static void map(const char* prefix, const char* name, HWND dialog, int left, int top, int right,
                int bottom) {
    char label[96];
    RECT rect;
    SetRect(&rect, left, top, right, bottom);
    snprintf(label, sizeof label, "%s.map.%s", prefix, name);
    if (MapDialogRect(dialog, &rect))
        observe_rect(label, &rect);
    else
        observe_call(label, FALSE);
}

static void item_rect(const char* prefix, const char* name, HWND dialog, int id) {
    char label[96];
    RECT rect;
    snprintf(label, sizeof label, "%s.item.%s", prefix, name);
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(NULL, dialog, (LPPOINT)&rect, 2);
    observe_rect(label, &rect);
}

static void dialog_case(const char* prefix, const WCHAR* face, WORD points) {
    char label[96];
    Template t;
    RECT rect;
    HWND dialog;
    build_template(&t, face, points);
    dialog = CreateDialogIndirectParam(NULL, (LPCDLGTEMPLATE)t.storage, NULL, dialog_proc, 0);
    snprintf(label, sizeof label, "%s.created", prefix);
    observe(label, "%s", dialog ? "yes" : "no");
    if (!dialog) return;
    map(prefix, "base_units", dialog, 0, 0, 4, 8);
    map(prefix, "button", dialog, 0, 0, 138, 14);
    map(prefix, "button_placed", dialog, 7, 7, 145, 21);
    map(prefix, "small", dialog, 3, 5, 14, 22);
    map(prefix, "one_unit", dialog, 1, 1, 2, 2);
    map(prefix, "negative", dialog, -7, -5, -1, -1);
    map(prefix, "dialog", dialog, 0, 0, 200, 100);
    GetClientRect(dialog, &rect);
    snprintf(label, sizeof label, "%s.client", prefix);
    observe_rect(label, &rect);
    item_rect(prefix, "button", dialog, 100);
    item_rect(prefix, "static", dialog, 101);
    DestroyWindow(dialog);
}

int main(void) {
    RECT rect;
    dialog_case("dejavu_8pt", TEXT("DejaVu Sans"), 8);
    dialog_case("dejavu_9pt", TEXT("DejaVu Sans"), 9);
    dialog_case("nanum_coding_9pt", TEXT("NanumGothicCoding"), 9);
    dialog_case("tahoma_8pt", TEXT("Tahoma"), 8);
    dialog_case("system_font", NULL, 0);
    SetRect(&rect, 0, 0, 4, 8);
    observe_call("not_a_dialog.map", MapDialogRect(GetDesktopWindow(), &rect));
    return 0;
}
