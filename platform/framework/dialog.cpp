#include <afxwin.h>

#include "platform/panel/panel.h"
#include "platform/trace/trace.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd), m_nModalResult(-1) {}

CDialog::~CDialog() = default;

// The panel's window system arrives with the windows and drawing layer. Until then no dialog
// template can be loaded, and DoModal fails as the framework does for a missing template.
INT_PTR CDialog::DoModal() {
    platform::current_panel().trace().record(
        {{"event", "dialog"}, {"template", m_nIDHelp}, {"ok", false}});
    m_nModalResult = -1;
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::EndDialog(int nResult) { m_nModalResult = nResult; }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
