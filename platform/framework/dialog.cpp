// CDialog: a dialog of the panel's dialog manager whose window is attached to the object from
// WM_INITDIALOG on; DDX_Control binds its controls.
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_nIDHelp(0),
      m_lpszTemplateName(NULL),
      m_lpDialogTemplate(NULL),
      m_pParentWnd(NULL),
      m_nModalResult(-1) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
    m_nIDHelp = nIDTemplate;
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    m_pParentWnd = pParentWnd;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() = default;

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != NULL;
}

// The parent given, else the application's main window unless that is this dialog.
HWND CDialog::OwnerWindow() const {
    if (m_pParentWnd != NULL) return m_pParentWnd->m_hWnd;
    CWnd* pMain = AfxGetMainWnd();
    return pMain != NULL && pMain != this ? pMain->m_hWnd : NULL;
}

INT_PTR CDialog::DoModal() {
    const HWND hWndOwner = OwnerWindow();
    const LPARAM lParam = reinterpret_cast<LPARAM>(this);
    // Disabled before the window exists, so the owner is already dead to input while
    // OnInitDialog runs; an owner that was disabled by someone else stays so afterwards.
    const BOOL bEnableOwner =
        hWndOwner != NULL && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner);
    if (bEnableOwner) ::EnableWindow(hWndOwner, FALSE);
    if (m_lpDialogTemplate != NULL)
        m_nModalResult = static_cast<int>(::DialogBoxIndirectParamW(
            AfxGetResourceHandle(), m_lpDialogTemplate, hWndOwner, AfxDlgProc, lParam));
    else
        m_nModalResult = static_cast<int>(::DialogBoxParamW(
            AfxGetResourceHandle(), m_lpszTemplateName, hWndOwner, AfxDlgProc, lParam));
    // Enabled before the dialog goes, so the owner is there to take the activation.
    if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
    DestroyWindow();
    return m_nModalResult;
}

// The dialog manager's window proc hands WM_INITDIALOG to the object once it is attached.
BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_INITDIALOG) {
        *pResult = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* pDialog = reinterpret_cast<CDialog*>(lParam);
    if (pDialog == NULL || !pDialog->SubclassWindow(hWnd)) return TRUE;
    return static_cast<INT_PTR>(AfxCallWndProc(pDialog, hWnd, message, wParam, lParam));
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd != NULL) return;
    HWND hWndControl = NULL;
    pDX->m_pDlgWnd->GetDlgItem(nIDC, &hWndControl);
    rControl.SubclassWindow(hWndControl);
}
