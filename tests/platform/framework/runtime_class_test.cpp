// Run-time classes: what DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE record and make.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CMadeAtRunTime : public CWnd {
    DECLARE_DYNCREATE(CMadeAtRunTime)
public:
    int m_marker = 7;
};

IMPLEMENT_DYNCREATE(CMadeAtRunTime, CWnd)

class CKnownOnly : public CStatic {
    DECLARE_DYNAMIC(CKnownOnly)
};

IMPLEMENT_DYNAMIC(CKnownOnly, CStatic)

TEST(RuntimeClass, RecordsTheClassAndMakesObjects) {
    const CRuntimeClass* runtime = RUNTIME_CLASS(CMadeAtRunTime);
    EXPECT_EQ(std::string(runtime->m_lpszClassName), "CMadeAtRunTime");
    EXPECT_EQ(runtime->m_nObjectSize, static_cast<int>(sizeof(CMadeAtRunTime)));
    EXPECT_EQ(runtime->m_wSchema, 0xFFFFu);
    EXPECT_NE(runtime->m_pfnCreateObject, nullptr);
    EXPECT_EQ(runtime->m_pBaseClass, RUNTIME_CLASS(CWnd));

    std::unique_ptr<CObject> made(runtime->CreateObject());
    auto* object = dynamic_cast<CMadeAtRunTime*>(made.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_marker, 7);
    EXPECT_EQ(object->GetRuntimeClass(), runtime);
}

TEST(RuntimeClass, DynamicClassesAreKnownButNotMade) {
    const CRuntimeClass* runtime = RUNTIME_CLASS(CKnownOnly);
    EXPECT_EQ(runtime->m_pfnCreateObject, nullptr);
    EXPECT_EQ(runtime->CreateObject(), nullptr);
    const CKnownOnly known;
    EXPECT_EQ(known.GetRuntimeClass(), runtime);
    EXPECT_TRUE(runtime->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(runtime->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(runtime->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->m_pBaseClass, RUNTIME_CLASS(CWnd));
}

}  // namespace
