#pragma once

// Dialogs.
#define IDD_VANTREL_DIALOG 102

// Icons.
#define IDI_VANTREL 128

// Bitmaps: the dialog's background, the buttons' faces and the labels' backgrounds.
#define IDB_BACKGROUND 1000
#define IDB_EXIT_NORMAL 130
#define IDB_EXIT_PRESSED 131
#define IDB_FILE_SELECT_NORMAL 132
#define IDB_FILE_SELECT_PRESSED 133
#define IDB_CREATE_SHORTCUT_NORMAL 134
#define IDB_CREATE_SHORTCUT_PRESSED 135
#define IDB_REBOOT_NORMAL 136
#define IDB_REBOOT_PRESSED 137
#define IDB_PATH_LABEL 138
#define IDB_VERSION_LABEL 139

// Controls of IDD_VANTREL_DIALOG.
#define IDC_CREATE_SHORTCUT 1000
#define IDC_FILE_SELECT 1001
#define IDC_PATH 1002
#define IDC_EXIT 1003
#define IDC_REBOOT 1004
#define IDC_VERSION 1005

// The resource compiler has no system headers; the program's code gets these from them.
#ifdef RC_INVOKED
#define LANG_ENGLISH 0x09
#define LANG_KOREAN 0x12
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define DS_SETFONT 0x0040L
#define DS_CENTER 0x0800L
#define BS_OWNERDRAW 0x0000000BL
#define SS_LEFT 0x00000000L
#endif
