#include <windows.h>

#include "platform/panel/panel.h"
#include "platform/user/message_boxes.h"

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return platform::current_panel().message_boxes().show(hWnd, lpText, lpCaption, uType);
}
