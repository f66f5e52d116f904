#pragma once

// Conversion between UTF-16 and the panel's code pages.
#include <windef.h>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

// The code page of the panel; its OEM code page is the same.
UINT GetACP();

// Both return the bytes or characters written, the terminator included when the source length
// is -1, or with a size of 0 the count needed. 0 on failure, with ERROR_INSUFFICIENT_BUFFER when
// the result doesn't fit (nothing is written then) and ERROR_INVALID_PARAMETER for bad arguments.
// flags are accepted and have no effect.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_length, LPSTR bytes,
                        int byte_capacity, LPCSTR default_char, LPBOOL used_default_char);
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_length, LPWSTR wide,
                        int wide_capacity);
