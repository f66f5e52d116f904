#include <windows.h>
#include <shellapi.h>

#include "platform/panel/panel.h"
#include "platform/shell/shell.h"

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO lpExecInfo) {
    return platform::current_panel().shell().execute(lpExecInfo);
}
