#include <afxwin.h>

namespace {

// The framework's one application object; constructed before the entry point runs.
CWinApp* application = nullptr;

// The launcher's module: its name gives the application name when none is passed.
constexpr TCHAR module_name[] = _T("Vantrel");

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName),
      m_pszRegistryKey(NULL),
      m_pszProfileName(NULL),
      m_lpCmdLine(NULL),
      m_hInstance(NULL),
      m_pMainWnd(NULL) {
    application = this;
}

CWinApp::~CWinApp() {
    if (application == this) application = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageW(&msg, NULL, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    m_pszProfileName = m_pszAppName;
}

CWinApp* AfxGetApp() {
    return application;
}

CWnd* AfxGetMainWnd() {
    return application != nullptr ? application->m_pMainWnd : NULL;
}

HINSTANCE AfxGetInstanceHandle() {
    return application != nullptr ? application->m_hInstance : NULL;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;

    app->m_hInstance = hInstance;
    if (app->m_pszAppName == NULL) app->m_pszAppName = module_name;
    app->m_strCmdLine = lpCmdLine;
    app->m_lpCmdLine = app->m_strCmdLine.GetBuffer(0);
    app->m_pMainWnd = NULL;

    if (!app->InitInstance()) {
        if (app->m_pMainWnd != NULL) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
