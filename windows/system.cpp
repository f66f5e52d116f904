// The calls of the device's system the panel answers itself: its power manager, its shell's
// starts (recorded, never run: the program named is the panel's, not the desktop's) and its
// pauses.
#include "platform/power/power_request.h"
#include "platform/text/case_fold.h"
#include "windows/device_part.h"
#include "windows/trace_writer.h"

#include <shellapi.h>

#include <pm.h>

#include <string>
#include <string_view>

namespace vantrel::windows {
namespace {

// A name alone is a program of \Windows; a path is taken from the root.
std::wstring resolve_program_path(std::wstring_view file) {
    if (file.find(L'\\') == std::wstring_view::npos) return L"\\Windows\\" + std::wstring(file);
    if (file.starts_with(L'\\')) return std::wstring(file);
    return L"\\" + std::wstring(file);
}

}  // namespace

void end_with_reset(const char* by) {
    Event event("reset");
    record(event.utf8("by", by));
    ExitProcess(reset_exit_code);
}

}  // namespace vantrel::windows

using namespace vantrel::windows;

DWORD SetSystemPowerState(LPCWSTR pwsSystemState, DWORD StateFlags, DWORD Options) {
    Event event("power_state");
    record(
        event.text("state", pwsSystemState).number("flags", StateFlags).number("options", Options));
    const DWORD requested = platform::power::requested_power_flags(pwsSystemState, StateFlags);
    if (requested == 0) return ERROR_INVALID_PARAMETER;
    if ((requested & POWER_STATE_RESET) != 0) end_with_reset("power_manager");
    return ERROR_SUCCESS;
}

extern "C" {

void WINAPI DeviceSleep(DWORD milliseconds) {
    Event event("sleep");
    record(event.number("ms", milliseconds));
    Sleep(milliseconds);
}

BOOL WINAPI DeviceShellExecuteExW(SHELLEXECUTEINFOW* info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    if (info->cbSize != sizeof(SHELLEXECUTEINFOW) || info->lpFile == nullptr) {
        error = ERROR_INVALID_PARAMETER;
    } else {
        const std::wstring resolved = resolve_program_path(info->lpFile);
        const DWORD attributes = GetFileAttributesW(resolved.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            error = ERROR_FILE_NOT_FOUND;
    }
    // No process handle to give: the program runs on its own.
    info->hProcess = nullptr;
    Event event("shell_execute");
    record(event.text("file", info->lpFile)
               .text("parameters", info->lpParameters)
               .text("directory", info->lpDirectory)
               .text("verb", info->lpVerb)
               .number("show", info->nShow)
               .number("mask", info->fMask)
               .flag("ok", error == ERROR_SUCCESS)
               .flag("host_started", false));
    if (error == ERROR_SUCCESS) return TRUE;
    SetLastError(error);
    return FALSE;
}

}  // extern "C"
