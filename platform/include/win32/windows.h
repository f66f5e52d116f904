#pragma once

// The panel's core library, as the system's code sees it. _T is tchar.h's, which the framework's
// headers include; TEXT is winnt.h's.
#define _WINDOWS_

#include <string.h>
#include <widecrt.h>

#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <fileapi.h>
#include <winnls.h>
#include <wingdi.h>
#include <winuser.h>
