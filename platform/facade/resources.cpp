#include <windows.h>

#include "platform/panel/panel.h"
#include "platform/user/program_images.h"
#include "platform/user/window_manager.h"

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR lpBitmapName) {
    return platform::user::load_bitmap(platform::current_panel().gdi(), lpBitmapName);
}

HICON LoadIconW(HINSTANCE, LPCWSTR lpIconName) {
    return platform::current_panel().windows().icons().load(lpIconName);
}

BOOL DestroyIcon(HICON hIcon) {
    return platform::current_panel().windows().icons().destroy(hIcon);
}
