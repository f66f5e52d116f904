// CGdiObject, CBitmap, CBrush, CFont and CRgn: owners of the panel's drawing objects.
#include <afxwin.h>

#include "platform/framework/handle_map.h"

namespace {

bool object_alive(HGDIOBJ hObject) {
    return ::GetObjectType(hObject) != 0;
}
template <class Object>
void forget_object(Object* pObject) {
    pObject->m_hObject = NULL;
}

CHandleMap<CGdiObject, HGDIOBJ>& permanent_objects() {
    static CHandleMap<CGdiObject, HGDIOBJ> map(object_alive, forget_object<CGdiObject>);
    return map;
}

// The object attached to the handle, else a temporary one of the type asked for.
template <class Object>
Object* object_from_handle(HGDIOBJ hObject) {
    if (hObject == NULL) return NULL;
    if (CGdiObject* pObject = permanent_objects().Permanent(hObject))
        return static_cast<Object*>(pObject);
    static CHandleMap<Object, HGDIOBJ> temporary(object_alive, forget_object<Object>);
    return temporary.Temporary(hObject, [](HGDIOBJ hTemporary) {
        Object* pObject = new Object;
        pObject->m_hObject = hTemporary;
        return pObject;
    });
}

}  // namespace

CObject* CGdiObject::CreateObject() {
    return new CGdiObject;
}
AFX_IMPLEMENT_RUNTIMECLASS(CGdiObject, NULL, CGdiObject::CreateObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

CGdiObject::CGdiObject() : m_hObject(NULL) {}

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    return object_from_handle<CGdiObject>(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (hObject == NULL || m_hObject != NULL || !permanent_objects().Attach(hObject, this))
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    const HGDIOBJ hObject = m_hObject;
    if (hObject != NULL) permanent_objects().Detach(hObject, this);
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == NULL) return FALSE;
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObjectW(m_hObject, nCount, lpObject);
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return object_from_handle<CBitmap>(hBitmap);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC != NULL ? pDC->m_hDC : NULL, nWidth, nHeight));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) {
    return GetObject(sizeof(BITMAP), pBitMap);
}

CBrush::CBrush(COLORREF crColor) {
    if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return object_from_handle<CBrush>(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return Attach(::CreateSolidBrush(crColor));
}

CFont* CFont::FromHandle(HFONT hFont) {
    return object_from_handle<CFont>(hFont);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return Attach(::CreateFontIndirectW(lpLogFont));
}

int CFont::GetLogFont(LOGFONT* pLogFont) {
    return GetObject(sizeof(LOGFONT), pLogFont);
}

CRgn* CRgn::FromHandle(HRGN hRgn) {
    return object_from_handle<CRgn>(hRgn);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return Attach(::CreateRectRgnIndirect(lpRect));
}

int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn(*this, *pRgn1, *pRgn2, nCombineMode);
}

int CRgn::CopyRgn(CRgn* pRgnSrc) {
    return ::CombineRgn(*this, *pRgnSrc, NULL, RGN_COPY);
}

int CRgn::GetRgnBox(LPRECT lpRect) const {
    return ::GetRgnBox(*this, lpRect);
}

int CRgn::OffsetRgn(int x, int y) {
    return ::OffsetRgn(*this, x, y);
}

int CRgn::OffsetRgn(POINT point) {
    return OffsetRgn(point.x, point.y);
}

BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::PtInRegion(POINT point) const {
    return PtInRegion(point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
    return ::RectInRegion(*this, lpRect);
}

BOOL CRgn::EqualRgn(CRgn* pRgn) const {
    return ::EqualRgn(*this, *pRgn);
}
