#include <windows.h>
#include <shellapi.h>

#include "platform/panel/panel.h"
#include "platform/shell/shell.h"

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO lpExecInfo) {
    namespace shell = platform::shell;
    const shell::Error error = platform::current_panel().shell().execute(lpExecInfo);
    if (error == shell::Error::none) return TRUE;
    SetLastError(platform::win32_error(error));
    return FALSE;
}
