#include "ui/LauncherDlg.h"

#include <afxdlgs.h>
#include <tchar.h>

#include "app/LauncherApp.h"
#include "launch/PanelDriver.h"
#include "launch/Shortcut.h"

namespace {

const TCHAR DIALOG_TITLE[] = _T("[ZEB] Vantrel Ver1.0");
const TCHAR VERSION_TEXT[] = _T("Ver-1.0");
const TCHAR NO_PATH_TEXT[] = _T("-");
const TCHAR LABEL_FONT[] = _T("\xAD74\xB9BC\xCCB4");
const COLORREF LABEL_BACK_COLOR = 0x00FFDDA5;
const COLORREF PATH_TEXT_COLOR = 0x00191919;
const COLORREF VERSION_TEXT_COLOR = 0x00FFFFFF;

const TCHAR PROGRAM_EXTENSION[] = _T("exe");
const TCHAR PROGRAM_PATTERN[] = _T("*.exe");
// The closing "||" ends the list that the file dialog reads.
const TCHAR PROGRAM_FILTER[] = _T("Executable Files (*.exe)|*.exe||");

const TCHAR SHORTCUT_DONE_TEXT[] = _T("Successful creation of shortcut file");
const TCHAR SHORTCUT_DONE_CAPTION[] = _T("Success");
const TCHAR SHORTCUT_FAILED_TEXT[] = _T("Failed to create shortcut file");
const TCHAR SHORTCUT_FAILED_CAPTION[] = _T("Failed");

}  // namespace

BEGIN_MESSAGE_MAP(CLauncherDlg, CSkinDialog)
ON_BN_CLICKED(IDC_CREATE_SHORTCUT, &CLauncherDlg::OnBnClickedCreateShortcut)
ON_BN_CLICKED(IDC_FILE_SELECT, &CLauncherDlg::OnBnClickedFileSelect)
ON_BN_CLICKED(IDC_EXIT, &CLauncherDlg::OnBnClickedExit)
ON_BN_CLICKED(IDC_REBOOT, &CLauncherDlg::OnBnClickedReboot)
END_MESSAGE_MAP()

CLauncherDlg::CLauncherDlg(CWnd* pParent) : CSkinDialog(CLauncherDlg::IDD, pParent) {
    m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_VANTREL));
}

CLauncherDlg::~CLauncherDlg() {}

// A control already bound is not bound again, so later exchanges change nothing.
void CLauncherDlg::DoDataExchange(CDataExchange* pDX) {
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PATH, m_stcPath);
    DDX_Control(pDX, IDC_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_FILE_SELECT, m_btnFileSelect);
    DDX_Control(pDX, IDC_CREATE_SHORTCUT, m_btnCreateShortcut);
    DDX_Control(pDX, IDC_REBOOT, m_btnReboot);
    DDX_Control(pDX, IDC_VERSION, m_stcVersion);
}

BOOL CLauncherDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    SetBitmap(IDB_BACKGROUND);
    m_nBitmapMode = SKIN_MODE_CENTER;
    SetBitmapMode(SKIN_MODE_CENTER);
    SetWindowPos(&wndTopMost, 0, 0, m_nBitmapWidth, m_nBitmapHeight, SWP_NOZORDER);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 1, 1, SWP_NOSIZE);
    SetWindowText(DIALOG_TITLE);

    m_btnExit.SetBitmaps(IDB_EXIT_NORMAL, IDB_EXIT_PRESSED, IDB_EXIT_PRESSED, TRUE);
    m_btnExit.SetPosition(430, 2);
    m_btnFileSelect.SetBitmaps(IDB_FILE_SELECT_NORMAL, IDB_FILE_SELECT_PRESSED,
                               IDB_FILE_SELECT_PRESSED, TRUE);
    m_btnFileSelect.SetPosition(371, 75);
    m_btnCreateShortcut.SetBitmaps(IDB_CREATE_SHORTCUT_NORMAL, IDB_CREATE_SHORTCUT_PRESSED,
                                   IDB_CREATE_SHORTCUT_PRESSED, TRUE);
    m_btnCreateShortcut.SetPosition(15, 123);
    m_btnReboot.SetBitmaps(IDB_REBOOT_NORMAL, IDB_REBOOT_PRESSED, IDB_REBOOT_PRESSED, TRUE);
    m_btnReboot.SetPosition(250, 123);

    m_stcPath.SetBkBitmap(IDB_PATH_LABEL);
    m_stcPath.SetBackColor(LABEL_BACK_COLOR);
    m_stcPath.SetTextColor(PATH_TEXT_COLOR);
    m_stcPath.SetPosition(17, 76);
    m_stcPath.SetText(NO_PATH_TEXT);
    m_stcPath.SetAlign(TEXT_ALIGN_LEFT);
    m_stcPath.SetFontName(LABEL_FONT);
    m_stcPath.SetFontHeight(12);

    m_stcVersion.SetBkBitmap(IDB_VERSION_LABEL);
    m_stcVersion.SetBackColor(LABEL_BACK_COLOR);
    m_stcVersion.SetTextColor(VERSION_TEXT_COLOR);
    m_stcVersion.SetPosition(180, 2);
    m_stcVersion.SetText(VERSION_TEXT);
    m_stcVersion.SetAlign(TEXT_ALIGN_LEFT);
    m_stcVersion.SetFontName(LABEL_FONT);
    m_stcVersion.SetFontWeight(900);
    m_stcVersion.SetFontHeight(17);

    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    return TRUE;
}

void CLauncherDlg::OnBnClickedFileSelect() {
    CFileDialog dlg(TRUE, PROGRAM_EXTENSION, PROGRAM_PATTERN, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    PROGRAM_FILTER, this);
    if (dlg.DoModal() != IDOK) return;

    CString strPath = dlg.GetPathName();
    m_stcPath.SetWindowText(strPath);
    m_stcPath.SetText(strPath);
}

void CLauncherDlg::OnBnClickedCreateShortcut() {
    CString strPath;
    m_stcPath.GetWindowText(strPath);
    CLauncherApp* pApp = static_cast<CLauncherApp*>(AfxGetApp());
    if (!pApp->FileExists(strPath)) return;

    if (WriteShortcutFile(strPath, 0) == 1) {
        MessageBox(SHORTCUT_DONE_TEXT, SHORTCUT_DONE_CAPTION, MB_OK);
    } else {
        MessageBox(SHORTCUT_FAILED_TEXT, SHORTCUT_FAILED_CAPTION, MB_OK);
    }
}

void CLauncherDlg::OnBnClickedExit() {
    OnOK();
}

void CLauncherDlg::OnBnClickedReboot() {
    CLauncherApp* pApp = static_cast<CLauncherApp*>(AfxGetApp());
    ResetPanel(pApp->QueryPanelIdentity());
}
