#pragma once

#include <afxwin.h>

// Start modes delivered by the configuration driver; any other value means automatic launch.
#define START_MODE_SETUP 1
#define START_MODE_SETUP_OTHER 4

// The launch path buffer, terminator included.
#define LAUNCH_PATH_LENGTH 100

// The start-up launcher: does all its work while the framework initialises it, then ends.
class CLauncherApp : public CWinApp {
public:
    CLauncherApp();
    virtual ~CLauncherApp();

    DECLARE_MESSAGE_MAP()

public:
    virtual BOOL InitInstance();

    int QueryPanelIdentity();
    BOOL FindRunProgram(LPCTSTR pszPattern, LPCTSTR pszFormat, LPTSTR pszPath);
    BOOL IsExeName(LPCTSTR pszName);
    void LaunchProgram(LPCTSTR pszPath);
    BOOL FileExists(LPCTSTR pszPath);
    void CopyShortcutsToDesktop();
};

extern CLauncherApp theApp;
