#pragma once

#include <afxwin.h>

#include "res/resource.h"

// The setup dialog: a service person picks a program, writes its shortcut, restarts the panel.
class CLauncherDlg : public CDialog {
public:
    enum { IDD = IDD_VANTREL_DIALOG };

    explicit CLauncherDlg(CWnd* pParent = NULL);
};
