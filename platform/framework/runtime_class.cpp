#include <afxwin.h>

#include <cstring>

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != NULL ? m_pfnCreateObject() : NULL;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* pClass = this; pClass != NULL; pClass = pClass->m_pBaseClass)
        if (pClass == pBaseClass) return TRUE;
    return FALSE;
}

// The framework's classes whose base has no run-time class of its own start a chain.
AFX_IMPLEMENT_RUNTIMECLASS(CCmdTarget, NULL, NULL)
