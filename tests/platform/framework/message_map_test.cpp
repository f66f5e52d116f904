// Message maps: handlers of exact signatures, the base class's map, default handling through
// the window's own procedure, commands and reflected notifications.
#include <afxwin.h>

#include "platform/user/window_testing.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using user_test::message_log;

std::vector<std::string> calls;

class CBaseView : public CWnd {
protected:
    afx_msg void OnPaint() {
        calls.push_back("base paint");
        CWnd::OnPaint();
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        calls.push_back("base size " + std::to_string(nType) + " " + std::to_string(cx) + "x" +
                        std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseView, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

class CDerivedView : public CBaseView {
public:
    int m_clicks = 0;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        calls.push_back("derived down " + std::to_string(nFlags) + " " + std::to_string(point.x) +
                        "," + std::to_string(point.y));
        CWnd::OnLButtonDown(nFlags, point);
    }
    afx_msg void OnSize(UINT, int, int) { calls.push_back("derived size"); }
    afx_msg void OnGo() { ++m_clicks; }
    afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam) {
        return static_cast<LRESULT>(wParam + lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedView, CBaseView)
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(5, &CDerivedView::OnGo)
ON_MESSAGE(WM_USER + 7, &CDerivedView::OnCustom)
END_MESSAGE_MAP()

class MessageMaps : public ::testing::Test {
protected:
    MessageMaps() {
        user_test::register_test_classes();
        calls.clear();
        m_window = user_test::create_top_level(0, 0, 200, 100);
        view.SubclassWindow(m_window);
        message_log().clear();
    }
    ~MessageMaps() override {
        if (view.m_hWnd) view.UnsubclassWindow();
    }

    testing_support::PanelTest panel;
    HWND m_window = nullptr;
    CDerivedView view;
};

TEST_F(MessageMaps, HandlerOfTheClassRunsWithCrackedParameters) {
    ::SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
    EXPECT_EQ(calls, (std::vector<std::string>{"derived down 1 12,34"}));
    // CWnd's handler passed the message on to the window's own procedure.
    EXPECT_EQ(message_log().of(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(MessageMaps, MessageMissingFromTheClassIsFoundInTheBaseMap) {
    ::SendMessageW(m_window, WM_PAINT, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"base paint"}));
    EXPECT_EQ(message_log().of(WM_PAINT).size(), 1u);
}

TEST_F(MessageMaps, TheEntryCallsTheMemberItNamesEvenWhenADerivedClassHidesIt) {
    ::SendMessageW(m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(20, 30));
    EXPECT_EQ(calls, (std::vector<std::string>{"base size 0 20x30"}));
}

TEST_F(MessageMaps, MessageInNoMapGoesToTheWindowsOwnProcedure) {
    EXPECT_EQ(::SendMessageW(m_window, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(message_log().of(WM_GETTEXTLENGTH).size(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageMaps, CommandsAndMessagesReachTheirHandlers) {
    ::SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
    ::SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(6, BN_CLICKED), 0);
    EXPECT_EQ(view.m_clicks, 1);
    EXPECT_EQ(::SendMessageW(m_window, WM_USER + 7, 3, 4), 7);
}

// A button that handles its own click: the parent's handler for it does not run.
class CSelfClickingButton : public CWnd {
public:
    int m_clicks = 0;

protected:
    afx_msg void OnClicked() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClickingButton, CWnd)
ON_CONTROL_REFLECT(BN_CLICKED, &CSelfClickingButton::OnClicked)
END_MESSAGE_MAP()

TEST_F(MessageMaps, ChildAnswersItsOwnReflectedCommandFirst) {
    const HWND button = CreateWindowExW(0, WC_BUTTON, u"Go", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                        m_window, reinterpret_cast<HMENU>(5), NULL, NULL);
    CSelfClickingButton self;
    self.SubclassWindow(button);

    ::SendMessageW(button, BM_CLICK, 0, 0);

    EXPECT_EQ(self.m_clicks, 1);
    EXPECT_EQ(view.m_clicks, 0);
    self.UnsubclassWindow();
    ::SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(view.m_clicks, 1);
}

// Colours: the parent's OnCtlColor gets the control's kind; a child that answers its own
// reflected request wins.
UINT kind_seen = 0xFFFF;
HBRUSH parent_brush = nullptr;
HBRUSH child_brush = nullptr;

class CColourParent : public CWnd {
protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        kind_seen = nCtlColor;
        EXPECT_NE(pDC, nullptr);
        EXPECT_NE(pWnd, nullptr);
        return parent_brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourParent, CWnd)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class CColourChild : public CStatic {
protected:
    afx_msg HBRUSH CtlColor(CDC*, UINT) { return child_brush; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourChild, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ColourRequests : public ::testing::Test {
protected:
    ColourRequests() {
        user_test::register_test_classes();
        kind_seen = 0xFFFF;
        parent_brush = ::CreateSolidBrush(RGB(0, 255, 0));
        child_brush = nullptr;
        const HWND window = user_test::create_top_level(0, 0, 400, 300);
        parent.SubclassWindow(window);
        m_static = CreateWindowExW(0, WC_STATIC, u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, window,
                                   reinterpret_cast<HMENU>(8), NULL, NULL);
    }
    ~ColourRequests() override {
        ::DeleteObject(parent_brush);
        ::DeleteObject(child_brush);
    }

    testing_support::PanelTest panel;
    CColourParent parent;
    HWND m_static = nullptr;
};

TEST_F(ColourRequests, ParentChoosesTheStaticsColours) {
    user_test::pump();
    EXPECT_EQ(kind_seen, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_EQ(user_test::screen_rgb(30, 20), user_test::on_screen(RGB(0, 255, 0)));
}

TEST_F(ColourRequests, ChildAnsweringItsReflectedRequestWins) {
    child_brush = ::CreateSolidBrush(RGB(255, 0, 255));
    CColourChild child;
    child.SubclassWindow(m_static);
    user_test::pump();
    EXPECT_EQ(kind_seen, 0xFFFFu);
    EXPECT_EQ(user_test::screen_rgb(30, 20), user_test::on_screen(RGB(255, 0, 255)));
}

TEST_F(ColourRequests, ChildWithoutABrushLeavesTheChoiceToTheParent) {
    CColourChild child;
    child.SubclassWindow(m_static);
    user_test::pump();
    EXPECT_EQ(kind_seen, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_EQ(user_test::screen_rgb(30, 20), user_test::on_screen(RGB(0, 255, 0)));
}

// Every kind of handler gets the message's parameters cracked as its signature says: the DC, the
// other window from wParam or lParam, signed coordinates, the owner-draw item.
std::string seen;

class CSignatureView : public CWnd {
public:
    HWND m_hWndOther = nullptr;
    HDC m_hDCGiven = nullptr;

protected:
    std::string NameOf(const CWnd* pWnd) const {
        return pWnd != nullptr && pWnd->m_hWnd == m_hWndOther ? "other" : "unknown";
    }
    static std::string PointText(UINT nFlags, CPoint point) {
        return std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
               std::to_string(point.y);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        seen = pDC != nullptr && pDC->m_hDC == m_hDCGiven ? "erase dc" : "erase unknown";
        return TRUE;
    }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { seen = "set focus " + NameOf(pOldWnd); }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { seen = "kill focus " + NameOf(pNewWnd); }
    afx_msg void OnCaptureChanged(CWnd* pWnd) { seen = "capture changed " + NameOf(pWnd); }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
        seen =
            "draw item " + std::to_string(nIDCtl) + " " + std::to_string(lpDrawItemStruct->itemID);
    }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) {
        seen = "move " + PointText(nFlags, point);
    }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { seen = "up " + PointText(nFlags, point); }
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) {
        seen = "double click " + PointText(nFlags, point);
    }
    afx_msg void OnDestroy() { seen = "destroy"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSignatureView, CWnd)
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
ON_WM_DRAWITEM()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// What a message may carry: another window, a DC, an owner-draw item.
struct Carried {
    HWND other;
    HDC dc;
    DRAWITEMSTRUCT* item;
};

struct SignatureCase {
    const char* name;
    UINT message;
    WPARAM (*wparam)(const Carried&);
    LPARAM (*lparam)(const Carried&);
    std::string expected;
    LRESULT result;
};

WPARAM no_wparam(const Carried&) {
    return 0;
}
LPARAM no_lparam(const Carried&) {
    return 0;
}
WPARAM other_in_wparam(const Carried& carried) {
    return reinterpret_cast<WPARAM>(carried.other);
}
LPARAM other_in_lparam(const Carried& carried) {
    return reinterpret_cast<LPARAM>(carried.other);
}
WPARAM dc_in_wparam(const Carried& carried) {
    return reinterpret_cast<WPARAM>(carried.dc);
}
WPARAM left_button(const Carried&) {
    return MK_LBUTTON;
}
LPARAM left_of_the_window(const Carried&) {
    return MAKELPARAM(-3, 5);
}
WPARAM control_id(const Carried&) {
    return 7;
}
LPARAM item_in_lparam(const Carried& carried) {
    return reinterpret_cast<LPARAM>(carried.item);
}

class HandlerSignatures : public ::testing::TestWithParam<SignatureCase> {
protected:
    HandlerSignatures() {
        user_test::register_test_classes();
        seen.clear();
        m_window = user_test::create_top_level(0, 0, 200, 100);
        m_view.m_hWndOther = user_test::create_top_level(300, 0, 50, 50);
        m_view.m_hDCGiven = ::GetDC(m_window);
        m_view.SubclassWindow(m_window);
    }
    ~HandlerSignatures() override {
        ::ReleaseDC(m_window, m_view.m_hDCGiven);
        if (m_view.m_hWnd) m_view.UnsubclassWindow();
    }

    testing_support::PanelTest panel;
    HWND m_window = nullptr;
    CSignatureView m_view;
};

TEST_P(HandlerSignatures, HandlerGetsTheParametersItsSignatureNames) {
    DRAWITEMSTRUCT item{};
    item.itemID = 42;
    const Carried carried{m_view.m_hWndOther, m_view.m_hDCGiven, &item};
    const LRESULT result = ::SendMessageW(m_window, GetParam().message, GetParam().wparam(carried),
                                          GetParam().lparam(carried));
    EXPECT_EQ(seen, GetParam().expected);
    EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, HandlerSignatures,
    testing::Values(
        SignatureCase{"erase", WM_ERASEBKGND, dc_in_wparam, no_lparam, "erase dc", TRUE},
        SignatureCase{"set_focus", WM_SETFOCUS, other_in_wparam, no_lparam, "set focus other", 0},
        SignatureCase{"kill_focus", WM_KILLFOCUS, other_in_wparam, no_lparam, "kill focus other",
                      0},
        SignatureCase{"capture_changed", WM_CAPTURECHANGED, no_wparam, other_in_lparam,
                      "capture changed other", 0},
        SignatureCase{"draw_item", WM_DRAWITEM, control_id, item_in_lparam, "draw item 7 42", 0},
        SignatureCase{"mouse_move", WM_MOUSEMOVE, left_button, left_of_the_window, "move 1 -3,5",
                      0},
        SignatureCase{"button_up", WM_LBUTTONUP, left_button, left_of_the_window, "up 1 -3,5", 0},
        SignatureCase{"double_click", WM_LBUTTONDBLCLK, left_button, left_of_the_window,
                      "double click 1 -3,5", 0},
        SignatureCase{"destroy", WM_DESTROY, no_wparam, no_lparam, "destroy", 0}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

}  // namespace
