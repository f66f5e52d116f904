// CDialog: DoModal from a template, OnInitDialog, OnOK and OnCancel, DDX_Control.
#include <afxwin.h>

#include "platform/user/dialog_builder.h"
#include "platform/user/window_testing.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int label_id = 200;
constexpr int button_id = 201;

user_test::DialogSpec dialog_spec() {
    return user_test::DialogSpec{DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION,
                                 0,
                                 0,
                                 120,
                                 60,
                                 u"Framework",
                                 9,
                                 u"Tahoma",
                                 {{label_id, user_test::static_class, u"Label",
                                   WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 60, 10},
                                  {button_id, user_test::button_class, u"Go",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 30, 40, 14}}};
}

class CLabel : public CStatic {
public:
    int m_bound = 0;

protected:
    void PreSubclassWindow() override { ++m_bound; }
};

class CTestDialog : public CDialog {
public:
    CLabel m_label;
    std::vector<BOOL> m_exchanges;
    int m_initialised = 0;
    int m_go = 0;
    HWND m_owner_seen = nullptr;
    BOOL m_owner_enabled_at_init = TRUE;

    BOOL OnInitDialog() override {
        ++m_initialised;
        m_owner_seen = ::GetWindow(m_hWnd, GW_OWNER);
        m_owner_enabled_at_init = ::IsWindowEnabled(m_owner_seen);
        return CDialog::OnInitDialog();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        DDX_Control(pDX, label_id, m_label);
    }
    afx_msg void OnGo() {
        ++m_go;
        EndDialog(77);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
ON_BN_CLICKED(button_id, &CTestDialog::OnGo)
END_MESSAGE_MAP()

class Dialogs : public ::testing::Test {
protected:
    Dialogs() : bytes(dialog_spec()) { user_test::register_test_classes(); }
    testing_support::PanelTest panel;
    user_test::DialogBytes bytes;
};

TEST_F(Dialogs, ReturnOnTheDefaultButtonRunsOnOkWhichSavesTheData) {
    CTestDialog dialog;
    dialog.InitModalIndirect(bytes.get());
    // Return presses a focused push button; with the focus elsewhere it gives IDOK.
    user_test::ScriptedInput input({[] { ::SetFocus(::GetDlgItem(::GetActiveWindow(), label_id)); },
                                    user_test::key(VK_RETURN)});

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(dialog.m_initialised, 1);
    EXPECT_EQ(dialog.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(dialog.m_label.m_bound, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_label.m_hWnd, nullptr);
    const auto events = panel.events("dialog");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ok"], true);
    EXPECT_EQ(events[0]["result"], IDOK);
}

TEST_F(Dialogs, EscapeRunsOnCancel) {
    CTestDialog dialog;
    dialog.InitModalIndirect(bytes.get());
    user_test::ScriptedInput input({user_test::key(VK_ESCAPE)});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_exchanges, (std::vector<BOOL>{FALSE}));
}

TEST_F(Dialogs, ButtonCommandsReachTheMessageMap) {
    CTestDialog dialog;
    dialog.InitModalIndirect(bytes.get());
    user_test::ScriptedInput input({user_test::key(VK_SPACE)});

    EXPECT_EQ(dialog.DoModal(), 77);
    EXPECT_EQ(dialog.m_go, 1);
}

BOOL owner_enabled = TRUE;

TEST_F(Dialogs, ParentIsDisabledFromBeforeInitialisationUntilTheDialogEnds) {
    CWnd owner;
    owner.Attach(user_test::create_top_level(0, 0, 800, 480));
    CTestDialog dialog;
    dialog.InitModalIndirect(bytes.get(), &owner);
    owner_enabled = TRUE;
    user_test::ScriptedInput input(
        {[] { owner_enabled = ::IsWindowEnabled(::GetWindow(::GetActiveWindow(), GW_OWNER)); }});

    EXPECT_EQ(dialog.DoModal(), 0);

    EXPECT_EQ(dialog.m_owner_seen, owner.m_hWnd);
    EXPECT_FALSE(dialog.m_owner_enabled_at_init);
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST_F(Dialogs, ParentDisabledBeforehandStaysDisabled) {
    CWnd owner;
    owner.Attach(user_test::create_top_level(0, 0, 800, 480));
    owner.EnableWindow(FALSE);
    CTestDialog dialog;
    dialog.InitModalIndirect(bytes.get(), &owner);
    user_test::ScriptedInput input({user_test::key(VK_ESCAPE)});

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    EXPECT_FALSE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST_F(Dialogs, MissingTemplateGivesMinusOne) {
    CDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
    const auto events = panel.events("dialog");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["template"], 999);
    EXPECT_EQ(events[0]["ok"], false);
}

TEST_F(Dialogs, DialogAsTheMainWindowIsForgottenWhenItGoes) {
    CWinApp app;
    CTestDialog dialog;
    dialog.InitModalIndirect(bytes.get());
    app.m_pMainWnd = &dialog;

    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(Dialogs, ControlAlreadyBoundIsNotBoundAgain) {
    const HWND parent = user_test::create_top_level(0, 0, 100, 100);
    const HWND label = CreateWindowExW(0, WC_STATIC, u"", WS_CHILD, 0, 0, 10, 10, parent,
                                       reinterpret_cast<HMENU>(label_id), NULL, NULL);
    CWnd dialog;
    dialog.Attach(parent);
    CLabel control;
    CDataExchange exchange(&dialog, FALSE);

    DDX_Control(&exchange, label_id, control);
    DDX_Control(&exchange, label_id, control);

    EXPECT_EQ(control.m_bound, 1);
    EXPECT_EQ(control.m_hWnd, label);
    control.UnsubclassWindow();
    dialog.Detach();
}

}  // namespace
