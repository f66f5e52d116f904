/*
 * Gives CStatic its run-time class, with CWnd as the base.
 */
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
