#pragma once

// The text types of the panel's core library. Text is UTF-16: WCHAR is a 16-bit code unit and
// TEXT makes a literal of them. On the host that unit is char16_t, wchar_t being 32 bits here.
typedef char CHAR;
typedef char16_t WCHAR;
typedef WCHAR TCHAR;

typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;

// Two steps, so that a macro given as the literal is expanded first.
#define __TEXT(quote) u##quote
#define TEXT(quote) __TEXT(quote)
