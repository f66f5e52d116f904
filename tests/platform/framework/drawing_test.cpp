// The drawing classes: DCs of a window's paint and client area, memory DCs and bitmaps,
// brushes and fonts, and the objects SelectObject gives back.
#include <afxwin.h>

#include "platform/user/window_testing.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using user_test::on_screen;
using user_test::screen_rgb;

class CPaintedView : public CWnd {
public:
    int m_painted = 0;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++m_painted;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 255));
        CBrush brush(RGB(255, 255, 0));
        dc.FillRect(CRect(0, 0, 10, 10), &brush);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        EXPECT_NE(pDC, nullptr);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class Drawing : public ::testing::Test {
protected:
    Drawing() {
        user_test::register_test_classes();
        m_window = user_test::create_top_level(100, 100, 200, 100);
    }
    testing_support::PanelTest panel;
    HWND m_window = nullptr;
};

TEST_F(Drawing, PaintDcDrawsTheUpdateOfTheWindow) {
    CPaintedView view;
    view.SubclassWindow(m_window);
    user_test::pump();

    EXPECT_EQ(view.m_painted, 1);
    EXPECT_EQ(screen_rgb(150, 150), on_screen(RGB(0, 0, 255)));
    EXPECT_EQ(screen_rgb(105, 105), on_screen(RGB(255, 255, 0)));
    EXPECT_EQ(screen_rgb(99, 99), on_screen(::GetSysColor(COLOR_BACKGROUND)));
    view.UnsubclassWindow();
}

TEST_F(Drawing, PaintDcWithoutAWindowThrows) {
    CWnd gone;
    gone.m_hWnd = reinterpret_cast<HWND>(0x4);
    bool thrown = false;
    try {
        CPaintDC dc(&gone);
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    gone.m_hWnd = NULL;
    EXPECT_TRUE(thrown);
}

TEST_F(Drawing, ClientDcDrawsTextInItsColours) {
    CWnd wnd;
    wnd.Attach(m_window);
    user_test::pump();
    {
        CClientDC dc(&wnd);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(255, 0, 0));
        dc.SetTextColor(RGB(0, 0, 0));
        const CSize extent = dc.GetTextExtent(CString(u"  "));
        EXPECT_GT(extent.cx, 0);
        CRect rect(0, 0, 200, 100);
        EXPECT_GT(dc.DrawText(CString(u"  "), &rect, DT_LEFT | DT_SINGLELINE), 0);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }
    EXPECT_EQ(screen_rgb(101, 101), on_screen(RGB(255, 0, 0)));
    wnd.Detach();
}

TEST_F(Drawing, BitmapInAMemoryDcIsCopiedToTheScreen) {
    CWnd wnd;
    wnd.Attach(m_window);
    user_test::pump();
    CClientDC screen(&wnd);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
    BITMAP info{};
    EXPECT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);

    CBitmap* previous = memory.SelectObject(&bitmap);
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(previous, &bitmap);
    memory.FillSolidRect(0, 0, 20, 10, RGB(0, 255, 0));
    EXPECT_TRUE(screen.BitBlt(50, 50, 20, 10, &memory, 0, 0, SRCCOPY));
    EXPECT_TRUE(screen.StretchBlt(0, 0, 40, 20, &memory, 0, 0, 20, 10, SRCCOPY));
    EXPECT_EQ(memory.SelectObject(previous), &bitmap);

    EXPECT_EQ(screen_rgb(155, 155), on_screen(RGB(0, 255, 0)));
    EXPECT_EQ(screen_rgb(135, 115), on_screen(RGB(0, 255, 0)));
    wnd.Detach();
}

TEST_F(Drawing, SelectObjectGivesBackTheAttachedObjectOrATemporaryOne) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    LOGFONT logfont{};
    logfont.lfHeight = -14;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logfont));

    CFont* stock = dc.SelectObject(&font);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetSafeHandle(), ::GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.SelectObject(stock), &font);
    EXPECT_EQ(CFont::FromHandle(static_cast<HFONT>(font.GetSafeHandle())), &font);
    LOGFONT read{};
    EXPECT_GT(font.GetLogFont(&read), 0);
    EXPECT_EQ(read.lfHeight, -14);

    CBrush brush;
    EXPECT_TRUE(brush.CreateSolidBrush(RGB(1, 2, 3)));
    CBrush* white = dc.SelectObject(&brush);
    EXPECT_EQ(white->GetSafeHandle(), ::GetStockObject(WHITE_BRUSH));
    dc.SelectObject(white);
}

TEST_F(Drawing, ObjectsDeleteWhatTheyOwnAndDetachedOnesLetGo) {
    HGDIOBJ handle = nullptr;
    {
        CBrush brush(RGB(9, 9, 9));
        handle = brush.GetSafeHandle();
        EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);

    CBrush kept(RGB(8, 8, 8));
    handle = kept.Detach();
    EXPECT_EQ(kept.GetSafeHandle(), nullptr);
    EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
    CGdiObject adopted;
    EXPECT_TRUE(adopted.Attach(handle));
    EXPECT_TRUE(adopted.DeleteObject());
    EXPECT_EQ(::GetObjectType(handle), 0u);
}

TEST_F(Drawing, MonochromeBitmapsDrawInTheDcsColoursAndOtherDepthsAreRefused) {
    CBitmap refused;
    ::SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(refused.CreateBitmap(4, 4, 1, 8, NULL));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(refused.CreateBitmap(4, 4, 2, 1, NULL));
    EXPECT_FALSE(refused.CreateBitmap(30000, 30000, 1, 32, NULL));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(refused.GetSafeHandle(), nullptr);

    const BYTE bits[] = {0b01000000, 0};  // black, white, black
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(3, 1, 1, 1, bits));
    BITMAP info{};
    EXPECT_EQ(mono.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmBitsPixel, 1);
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(NULL));
    CBitmap* previous = source.SelectObject(&mono);

    CDC dest;
    ASSERT_TRUE(dest.CreateCompatibleDC(NULL));
    CBitmap colour;
    ASSERT_TRUE(colour.CreateCompatibleBitmap(&dest, 3, 1));
    CBitmap* dest_previous = dest.SelectObject(&colour);
    dest.SetTextColor(RGB(255, 0, 0));
    dest.SetBkColor(RGB(0, 0, 255));
    EXPECT_TRUE(dest.BitBlt(0, 0, 3, 1, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dest.GetPixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dest.GetPixel(2, 0), RGB(255, 0, 0));
    dest.SelectObject(dest_previous);
    source.SelectObject(previous);
}

TEST_F(Drawing, BitmapsMissingFromTheProgramDoNotLoad) {
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmap(4242));
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    EXPECT_EQ(::LoadIconW(NULL, MAKEINTRESOURCEW(4242)), nullptr);
}

TEST(Geometry, RectanglesPointsAndSizesAreValues) {
    CRect rect(10, 20, 110, 70);
    EXPECT_EQ(rect.Width(), 100);
    EXPECT_EQ(rect.Height(), 50);
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(rect.PtInRect(CPoint(110, 20)));
    EXPECT_EQ(rect.CenterPoint(), CPoint(60, 45));
    rect.OffsetRect(5, 5);
    EXPECT_EQ(rect, CRect(15, 25, 115, 75));
    rect.DeflateRect(5, 5);
    EXPECT_EQ(rect.Size(), CSize(90, 40));
    EXPECT_EQ(CPoint(3, 4) + CSize(1, 1), CPoint(4, 5));
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
    EXPECT_TRUE(CRect().IsRectEmpty());
}

TEST(Geometry, IntersectionAndUnionOfRectangles) {
    testing_support::PanelTest panel;
    CRect both;
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 20, 20);
    EXPECT_TRUE(both.IntersectRect(&a, &b));
    EXPECT_EQ(both, CRect(5, 5, 10, 10));
    EXPECT_TRUE(both.UnionRect(&a, &b));
    EXPECT_EQ(both, CRect(0, 0, 20, 20));
}

}  // namespace
