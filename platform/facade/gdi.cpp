/*
 * Answers the Win32 drawing and rectangle calls. Objects, regions, blits and text go to the
 * current panel's Gdi, which is handed the caller's handles as they are, while the DC attribute
 * calls go through on_dc, which finds the DC and calls one of its methods. The rectangle helpers
 * need no panel: those that compute turn a RECT into a gdi::Rect, work on that and store the
 * result back. Many null pointers are answered here, before the panel is asked.
 */
#include <windows.h>
#include <wingdi.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/geometry.h"
#include "platform/panel/panel.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace {

namespace gdi = platform::gdi;

// Looked up for each call rather than kept, so drawing goes to whichever panel is current at that
// moment.
gdi::Gdi& current() {
    return platform::current_panel().gdi();
}

// An attribute call on the DC a handle names, or the call's error value when it names none.
template <auto call, class... Args>
auto on_dc(HDC hdc, std::invoke_result_t<decltype(call), gdi::DeviceContext&, Args...> refused,
           Args... args) {
    // The method is a template argument, so its return type also fixes the type of the error
    // value. With an unknown DC, SetBkMode thus gives 0 and SetBkColor gives CLR_INVALID, and the
    // method isn't called.
    gdi::DeviceContext* dc = current().dc(hdc);
    return dc ? (dc->*call)(args...) : refused;
}

// Drawing clamps the caller's rectangles; the rectangle helpers take them as they are.
gdi::Rect to_rect(const RECT& r) {
    return gdi::clamped_rect(r.left, r.top, r.right, r.bottom);
}
// Used where the result goes back to the caller or decides a comparison, so that large coordinates
// aren't altered on the way.
gdi::Rect exact(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

void store(const gdi::Rect& from, RECT* to) {
    to->left = from.left;
    to->top = from.top;
    to->right = from.right;
    to->bottom = from.bottom;
}

// The count is a long long so that it holds any int and any UINT: a UINT of 0xFFFFFFFF stays a
// large count and doesn't turn into -1. Null text gives an empty view whatever the count, and a
// negative count means up to the terminator.
std::u16string_view text_of(LPCWSTR text, long long count) {
    if (!text) return {};
    if (count < 0) return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

}  // namespace

HGDIOBJ GetStockObject(int fnObject) {
    return current().get_stock_object(fnObject);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    return current().select_object(hdc, hgdiobj);
}

BOOL DeleteObject(HGDIOBJ hObject) {
    return current().delete_object(hObject);
}

int GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
    return current().get_object(hgdiobj, cbBuffer, lpvObject);
}

DWORD GetObjectType(HGDIOBJ h) {
    return current().get_object_type(h);
}

HDC CreateCompatibleDC(HDC hdc) {
    return current().create_compatible_dc(hdc);
}

BOOL DeleteDC(HDC hdc) {
    return current().delete_dc(hdc);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    return current().create_compatible_bitmap(hdc, nWidth, nHeight);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel, const void* lpvBits) {
    const auto bitmap = current().create_bitmap(nWidth, nHeight, cPlanes, cBitsPerPel, lpvBits);
    if (bitmap) return *bitmap;
    // A bitmap that is too large is told apart as a lack of memory; any other refusal counts as a
    // bad argument.
    SetLastError(bitmap.error() == gdi::BitmapError::too_large ? ERROR_NOT_ENOUGH_MEMORY
                                                               : ERROR_INVALID_PARAMETER);
    return nullptr;
}

HBRUSH CreateSolidBrush(COLORREF crColor) {
    return current().create_solid_brush(crColor);
}

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
    return current().create_pen(fnPenStyle, nWidth, crColor);
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
    return lplf ? current().create_font_indirect(*lplf) : nullptr;
}

HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    return current().create_rect_rgn(nLeftRect, nTopRect, nRightRect, nBottomRect);
}

HRGN CreateRectRgnIndirect(const RECT* lprc) {
    // Checked here because the rectangle is read below; unlike most null checks in these calls,
    // this one also sets the last error.
    if (!lprc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode) {
    return current().combine_rgn(hrgnDest, hrgnSrc1, hrgnSrc2, fnCombineMode);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
    gdi::Rect box;
    // A null rectangle gives ERROR without asking for the region's box.
    const int result = lprc ? current().get_rgn_box(hrgn, box) : ERROR;
    // The box goes through a local, so the caller's rectangle keeps its old values when the call
    // fails.
    if (result != ERROR) store(box, lprc);
    return result;
}

int OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset) {
    return current().offset_rgn(hrgn, nXOffset, nYOffset);
}

BOOL PtInRegion(HRGN hrgn, int X, int Y) {
    return current().pt_in_region(hrgn, X, Y);
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprc) {
    // The rectangle is clamped as for drawing, and a null one touches no region.
    return lprc ? current().rect_in_region(hrgn, to_rect(*lprc)) : FALSE;
}

BOOL EqualRgn(HRGN hSrcRgn1, HRGN hSrcRgn2) {
    return current().equal_rgn(hSrcRgn1, hSrcRgn2);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    // Whatever the reason for the refusal, the caller sees an invalid handle as the last error.
    if (current().fill_rgn(hdc, hrgn, hbr)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    const int result = current().select_clip_rgn(hdc, hrgn);
    if (result == ERROR) SetLastError(ERROR_INVALID_HANDLE);
    return result;
}

int SetBkMode(HDC hdc, int iBkMode) {
    return on_dc<&gdi::DeviceContext::set_bk_mode>(hdc, 0, iBkMode);
}
int GetBkMode(HDC hdc) {
    return on_dc<&gdi::DeviceContext::bk_mode>(hdc, 0);
}
COLORREF SetBkColor(HDC hdc, COLORREF crColor) {
    return on_dc<&gdi::DeviceContext::set_bk_color>(hdc, CLR_INVALID, crColor);
}
COLORREF GetBkColor(HDC hdc) {
    return on_dc<&gdi::DeviceContext::bk_color>(hdc, CLR_INVALID);
}
COLORREF SetTextColor(HDC hdc, COLORREF crColor) {
    return on_dc<&gdi::DeviceContext::set_text_color>(hdc, CLR_INVALID, crColor);
}
COLORREF GetTextColor(HDC hdc) {
    return on_dc<&gdi::DeviceContext::text_color>(hdc, CLR_INVALID);
}
UINT SetTextAlign(HDC hdc, UINT fMode) {
    // GDI_ERROR is cast to UINT, the type this call returns, so callers should compare with the
    // value cast in the same way.
    return on_dc<&gdi::DeviceContext::set_text_align>(hdc, static_cast<UINT>(GDI_ERROR), fMode);
}
UINT GetTextAlign(HDC hdc) {
    return on_dc<&gdi::DeviceContext::text_align>(hdc, static_cast<UINT>(GDI_ERROR));
}
int SetStretchBltMode(HDC hdc, int iStretchMode) {
    return on_dc<&gdi::DeviceContext::set_stretch_mode>(hdc, 0, iStretchMode);
}
int GetDeviceCaps(HDC hdc, int nIndex) {
    // The handle goes to Gdi itself and not through on_dc, so what an unknown DC gives is decided
    // there; GetPixel does the same.
    return current().get_device_caps(hdc, nIndex);
}
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos) {
    return current().get_pixel(hdc, nXPos, nYPos);
}

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop) {
    return current().bit_blt(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, dwRop);
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop) {
    return current().stretch_blt(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest,
                                 hdcSrc, nXOriginSrc, nYOriginSrc, nWidthSrc, nHeightSrc, dwRop);
}

BOOL PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop) {
    return current().pat_blt(hdc, nXLeft, nYLeft, nWidth, nHeight, dwRop);
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    // Without a rectangle nothing is filled, and the 0 returned is this call's failure value.
    return lprc ? current().fill_rect(hDC, to_rect(*lprc), hbr) : 0;
}

BOOL ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString,
                 UINT cbCount, const int* lpDx) {
    // Optional, so that no rectangle at all stays distinct from an empty one such as 0, 0, 0, 0.
    const std::optional<gdi::Rect> rect =
        lprc ? std::optional<gdi::Rect>(to_rect(*lprc)) : std::nullopt;
    // cbCount is unsigned, so text_of never takes it as a request to look for the terminator.
    return current().ext_text_out(hdc, X, Y, fuOptions, rect, text_of(lpString, cbCount), lpDx);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszStr, int cchString, int nMaxExtent, int* lpnFit,
                           int* alpDx, LPSIZE lpSize) {
    // Refused here because text_of would read a negative count as text up to its terminator.
    if (cchString < 0) return FALSE;
    return current().get_text_extent_ex_point(hdc, text_of(lpszStr, cchString), nMaxExtent, lpnFit,
                                              alpDx, lpSize);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize) {
    if (c < 0) return FALSE;
    // Shares the measuring of GetTextExtentExPointW but passes null for the fit and the partial
    // widths, so the size is what comes back.
    return current().get_text_extent_ex_point(hdc, text_of(lpString, c), -1, nullptr, nullptr,
                                              lpSize);
}

int DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
    if (!lpRect || !lpString) return 0;
    gdi::Rect rect = to_rect(*lpRect);
    // The count goes on unchanged with the bare pointer, not through text_of, so a negative one is
    // for draw_text to interpret.
    const int height = current().draw_text(hDC, lpString, nCount, rect, uFormat);
    // The drawing works on a clamped copy. The caller's rectangle is written just when it asked
    // for the measured one, and otherwise stays as given.
    if (uFormat & DT_CALCRECT) store(rect, lpRect);
    return height;
}

// Rectangles.

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
    // SetRect makes the null check and gives the return value.
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    // exact copies the rectangle first, so writing the result over its own source is fine: 0, 0,
    // 10, 5 moved by 3 and 2 becomes 3, 2, 13, 7.
    store(gdi::offset(exact(*lprc), dx, dy), lprc);
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    // Negative amounts shrink the rectangle instead: 0, 0, 10, 10 by -2 and -3 becomes 2, 3, 8, 7.
    store(gdi::inflate(exact(*lprc), dx, dy), lprc);
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // Worked out in full before it is stored, so the destination may be one of the two sources.
    // Rectangles 0, 0, 10, 10 and 5, 5, 20, 20 give 5, 5, 10, 10.
    const gdi::Rect result = gdi::intersect(exact(*lprcSrc1), exact(*lprcSrc2));
    store(result, lprcDst);
    // FALSE stands for an empty result as well as for a null pointer, but for an empty result the
    // destination has been written.
    return result.empty() ? FALSE : TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // As in IntersectRect, the destination may also be a source, and an empty result is stored
    // before FALSE is returned.
    const gdi::Rect result = gdi::unite(exact(*lprcSrc1), exact(*lprcSrc2));
    store(result, lprcDst);
    return result.empty() ? FALSE : TRUE;
}

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
    // Null equals nothing, so two null pointers also give FALSE.
    if (!lprc1 || !lprc2) return FALSE;
    return exact(*lprc1) == exact(*lprc2) ? TRUE : FALSE;
}

BOOL IsRectEmpty(const RECT* lprc) {
    // Null counts as empty and gives TRUE, where the other rectangle calls answer null with FALSE.
    return !lprc || exact(*lprc).empty() ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
    // A null rectangle contains no point; the check has to come first, as exact reads through the
    // pointer.
    return lprc && exact(*lprc).contains({static_cast<int>(pt.x), static_cast<int>(pt.y)}) ? TRUE
                                                                                           : FALSE;
}
