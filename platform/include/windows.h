#pragma once

// The panel's core library, as the system's code sees it.
#include <string.h>

#include <windef.h>
#include <winerror.h>
#include <tchar.h>
#include <winbase.h>
#include <fileapi.h>
#include <winnls.h>
#include <wingdi.h>
#include <winuser.h>
