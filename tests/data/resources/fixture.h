#pragma once

#define IDD_PANEL 102
#define IDD_CLASSIC 103
#define IDB_PIXEL 200
#define IDI_PANEL 300
#define IDC_CREATE 1000
#define IDC_KOREAN 1001
#define IDC_DASH 1002
#define IDC_OK 1003
#define IDC_NAME 10
#define IDC_PICTURE 11
