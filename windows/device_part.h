#pragma once

// What the device part's rooms share: the ends of the run, and the driver handles that the file
// calls hand on.
#include <windows.h>

namespace vantrel::windows {

// The panel's code for a run its program ended by a fault; the reset ends the process as well,
// after its event.
constexpr UINT fault_exit_code = 3;
constexpr UINT reset_exit_code = 3;

// Writes the reset event and ends the process, as the panel ends its program where it stands.
[[noreturn]] void end_with_reset(const char* by);

// The drivers' side of the file calls.
bool is_device_name(const wchar_t* name);
HANDLE open_device(const wchar_t* name);
// False for a handle that is no driver's.
bool close_device(HANDLE handle);

// Catches the writes to the reset word and the program's touches of memory it may not touch.
void install_memory_watch();

// The hooks through which the program's windows, dialogs and commands are seen.
void install_window_hooks();

}  // namespace vantrel::windows
