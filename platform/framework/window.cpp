#include <afxwin.h>

CWnd::CWnd() : m_hWnd(NULL) {}

CWnd::~CWnd() = default;

// Until the panel has a window system no window is ever created; destroying one only lets go
// of the application's reference to it, as the framework does when its main window goes.
BOOL CWnd::DestroyWindow() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) app->m_pMainWnd = NULL;
    const BOOL had_window = m_hWnd != NULL;
    m_hWnd = NULL;
    return had_window;
}
