// The text label on the screen: placement, colours, clipping, and when it repaints.
#include <afxwin.h>

#include "controls/TextShow.h"
#include "res/resource.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

const COLORREF TEXT_GREY = RGB(25, 25, 25);
const CRect LABEL(17, 76, 17 + 348, 76 + 30);

// Columns and rows of the label where the text left ink (anything darker than mid grey).
struct Ink {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    bool any() const { return left <= right; }
};

class TextShowTest : public ::testing::Test {
protected:
    TextShowTest() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"TextShowParent";
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, u"TextShowParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 200,
                                 NULL, NULL, NULL, NULL);
        HWND hLabel =
            CreateWindowExW(0, u"STATIC", u"template text", WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 55,
                            100, 20, parent, reinterpret_cast<HMENU>(IDC_PATH), NULL, NULL);
        label.SubclassWindow(hLabel);
        label.SetBkBitmap(IDB_PATH_LABEL);
        label.SetBackColor(RGB(165, 221, 255));
        label.SetTextColor(TEXT_GREY);
        label.SetPosition(LABEL.left, LABEL.top);
        label.SetAlign(0);
        label.SetFontName(u"굴림체");
        label.SetFontHeight(12);
        UpdateWindow(parent);
    }
    ~TextShowTest() override {
        label.DestroyWindow();
        DestroyWindow(parent);
    }

    void Show(LPCTSTR text) {
        label.SetText(text);
        label.UpdateWindow();
    }
    Ink InkOnScreen() {
        Ink ink;
        HDC hdc = GetDC(NULL);
        for (int y = LABEL.top; y < LABEL.bottom; ++y) {
            for (int x = LABEL.left; x < LABEL.right; ++x) {
                COLORREF pixel = GetPixel(hdc, x, y);
                if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 128) {
                    ink.left = std::min(ink.left, x - LABEL.left);
                    ink.right = std::max(ink.right, x - LABEL.left);
                    ink.top = std::min(ink.top, y - LABEL.top);
                    ink.bottom = std::max(ink.bottom, y - LABEL.top);
                }
            }
        }
        ReleaseDC(NULL, hdc);
        return ink;
    }

    testing_support::PanelTest panel;
    HWND parent = NULL;
    CTextShow label;
};

TEST_F(TextShowTest, TakesTheSizeOfItsBackground) {
    CRect rcWindow;
    label.GetWindowRect(&rcWindow);
    EXPECT_EQ(rcWindow, LABEL);
}

TEST_F(TextShowTest, LeftAlignedTextStartsTenPixelsInAndIsCentredVertically) {
    Show(u"HHHH");

    const Ink ink = InkOnScreen();
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 15.0, 2.0);
}

TEST_F(TextShowTest, RightAlignedTextEndsTenPixelsInside) {
    label.SetAlign(1);
    Show(u"HHHH");

    const Ink ink = InkOnScreen();
    ASSERT_TRUE(ink.any());
    EXPECT_LE(ink.right, 348 - 10 - 1);
    EXPECT_GE(ink.right, 348 - 10 - 3);
}

TEST_F(TextShowTest, CentredTextHasEqualMargins) {
    label.SetAlign(2);
    Show(u"HHHH");

    const Ink ink = InkOnScreen();
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(ink.left, 348 - 1 - ink.right, 3);
}

TEST_F(TextShowTest, TextWiderThanTheLabelIsCutAtItsEdge) {
    Show(std::u16string(200, u'H').c_str());

    const Ink ink = InkOnScreen();
    EXPECT_EQ(ink.right, 347);
    HDC hdc = GetDC(NULL);
    const COLORREF beside = GetPixel(hdc, LABEL.right + 1, LABEL.top + 15);
    ReleaseDC(NULL, hdc);
    EXPECT_GT(GetRValue(beside) + GetGValue(beside) + GetBValue(beside), 3 * 128);
}

TEST_F(TextShowTest, EmptyTextShowsOnlyTheBackground) {
    Show(u"");

    EXPECT_FALSE(InkOnScreen().any());
}

TEST_F(TextShowTest, WithoutABitmapTheLabelIsFilledWithItsColour) {
    label.SetBkBitmap(0);
    Show(u"");

    // The colour as the screen's pixel format holds it.
    CDC dcReference;
    dcReference.CreateCompatibleDC(NULL);
    CBitmap bmpReference;
    bmpReference.CreateBitmap(1, 1, 1, 16, NULL);
    CBitmap* pOld = dcReference.SelectObject(&bmpReference);
    dcReference.FillSolidRect(0, 0, 1, 1, RGB(165, 221, 255));
    const COLORREF expected = dcReference.GetPixel(0, 0);
    dcReference.SelectObject(pOld);

    HDC hdc = GetDC(NULL);
    EXPECT_EQ(GetPixel(hdc, LABEL.left + 5, LABEL.top + 5), expected);
    EXPECT_EQ(GetPixel(hdc, LABEL.right - 2, LABEL.bottom - 2), expected);
    ReleaseDC(NULL, hdc);
}

TEST_F(TextShowTest, AlignmentAloneWaitsForTheNextPaint) {
    Show(u"HHHH");
    const Ink before = InkOnScreen();

    label.SetAlign(1);
    label.UpdateWindow();
    EXPECT_EQ(InkOnScreen().left, before.left);

    label.InvalidateRect(NULL, TRUE);
    label.UpdateWindow();
    EXPECT_GT(InkOnScreen().left, before.left);
}

TEST(TextShowClass, IsCreatableByItsRunTimeClass) {
    CRuntimeClass* pClass = RUNTIME_CLASS(CTextShow);
    EXPECT_STREQ(pClass->m_lpszClassName, "CTextShow");
    EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CTextShow)));
    EXPECT_EQ(pClass->m_wSchema, 0xFFFFu);
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CStatic));
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_NE(dynamic_cast<CTextShow*>(pObject), nullptr);
    delete pObject;
}

}  // namespace
