#pragma once

// The calls of the device's core library that desktop Windows lacks. The host's windows.h brings
// them with the rest; the cross build, which compiles over MinGW-w64's own windows.h, includes
// this header before every source, as the device's windows.h would bring it.
#include <windef.h>

// The source takes the destination's place in one step; both must exist.
BOOL WINAPI DeleteAndRenameFile(LPCWSTR lpszDestFile, LPCWSTR lpszSourceFile);
