#include "ui/LauncherDlg.h"

CLauncherDlg::CLauncherDlg(CWnd* pParent) : CDialog(CLauncherDlg::IDD, pParent) {}
