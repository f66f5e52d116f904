/*
 * Each method stores its result in the rectangle it is called on.
 */
#include <afxwin.h>

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    return ::IntersectRect(this, lpRect1, lpRect2);
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    return ::UnionRect(this, lpRect1, lpRect2);
}
