#pragma once

#include <afxwin.h>

#include "controls/SkinButton.h"
#include "controls/TextShow.h"
#include "res/resource.h"
#include "ui/SkinDialog.h"

// The setup dialog: a service person picks a program, writes its shortcut, restarts the panel.
class CLauncherDlg : public CSkinDialog {
public:
    enum { IDD = IDD_VANTREL_DIALOG };

    explicit CLauncherDlg(CWnd* pParent = NULL);
    virtual ~CLauncherDlg();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    afx_msg void OnBnClickedCreateShortcut();
    afx_msg void OnBnClickedFileSelect();
    afx_msg void OnBnClickedExit();
    afx_msg void OnBnClickedReboot();
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon;
    CTextShow m_stcPath;
    CSkinButton m_btnExit;
    CSkinButton m_btnFileSelect;
    CSkinButton m_btnCreateShortcut;
    CSkinButton m_btnReboot;
    CTextShow m_stcVersion;
};
