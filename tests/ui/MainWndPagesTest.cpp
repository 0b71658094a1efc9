// The main window's pages as a person moves through them: what each page
// shows around it, and how the window can (and cannot) be closed on it.
#include "MainWndFixture.h"
#include "platform/Text.h"
#include "skinui/Control.h"
#include "skinui/TabLayout.h"

namespace mainwnd_test {
namespace {

namespace wm = platform::wm;

using Pages = MainWindow;

// Each page has its background; the back button shows on the custom page
// only, the minimise and close buttons everywhere but on the progress page.
TEST_F(Pages, EachPageIsDecoratedAsItIsSelected) {
    ASSERT_TRUE(Open());
    struct Step {
        const char* how;
        std::function<void()> act;
        int page;
        std::wstring background;
        int titleItem;
        bool backButton;
        bool titleButtons;
    };
    const Step steps[] = {
        {"customeBtn", [this] { Click(L"customeBtn"); }, 1, L"res\\mainWnd\\bg2.png", 1, true,
         true},
        {"backBtn", [this] { Click(L"backBtn"); }, 0, L"res\\mainWnd\\bg1.png", 1, false, true},
        {"install", [this] { StartInstalling(dir / "target"); }, 2, L"res\\mainWnd\\bg3.png", 1,
         false, false},
        {"success",
         [this] {
             Status(3000, 0, Wide(dir / "target").c_str());
             Status(3008, 0);
             Status(2003);
         },
         3, L"res\\mainWnd\\bg4.png", 2, false, true},
    };
    for (const Step& step : steps) {
        step.act();
        ASSERT_TRUE(PumpUntil([&] { return Page() == step.page; })) << step.how;
        const auto* titleTab = static_cast<SkinUI::CTabLayoutUI*>(
            Find(L"titleTabLt")->GetInterface(SkinUI::kTabLayoutClass));
        EXPECT_EQ(Find(L"winCtn")->GetBkImage().name, step.background) << step.how;
        EXPECT_EQ(titleTab->GetCurSel(), step.titleItem) << step.how;
        EXPECT_EQ(Find(L"backBtn")->IsVisible(), step.backButton) << step.how;
        EXPECT_EQ(Find(L"titleGrpCtn")->IsVisible(), step.titleButtons) << step.how;
    }
}

// The close button asks first on the input pages, where only "是" leaves;
// on the finish page it closes at once.
TEST_F(Pages, TheCloseButtonAsksBeforeLeavingExceptWhenFinished) {
    struct Case {
        const char* what;
        bool customPage;
        bool finished;
        const wchar_t* answer;
        bool closes;
        size_t boxes;
    };
    const Case cases[] = {
        {"start page, 否", false, false, L"cancelBtn", false, 1},
        {"start page, title bar close", false, false, L"closebtn", false, 1},
        {"start page, 是", false, false, L"okBtn", true, 1},
        {"custom page, 否", true, false, L"cancelBtn", false, 1},
        {"custom page, 是", true, false, L"okBtn", true, 1},
        {"finish page", false, true, L"okBtn", true, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open()) << c.what;
        if (c.customPage) {
            Click(L"customeBtn");
            ASSERT_TRUE(PumpUntil([this] { return Page() == CMainWnd::kCustomPage; })) << c.what;
        }
        if (c.finished) {
            Status(3000, 0, Wide(dir / "target").c_str());
            Status(3008, 0);
            Status(2003);
        }
        const int page = Page();
        boxes.seen.clear();
        boxes.answers = {c.answer};
        Click(L"closebtn");
        if (c.closes) {
            EXPECT_TRUE(PumpUntil([this] { return !Alive(); })) << c.what;
        } else {
            ASSERT_TRUE(PumpUntil([&] { return boxes.seen.size() == c.boxes; })) << c.what;
            // A close the answer asked for would have arrived by now.
            Pump();
            Pump();
            EXPECT_TRUE(Alive()) << c.what;
        }
        ASSERT_EQ(boxes.seen.size(), c.boxes) << c.what;
        if (c.boxes) {
            EXPECT_EQ(boxes.seen[0].skin, L"ExitTipWnd.xml") << c.what;
        }
        if (Alive()) {
            EXPECT_EQ(Page(), page) << c.what;
        }
    }
}

// While the package downloads and installs, nothing closes the window: not
// the system's close command, Alt+F4 nor Close. Back on the start page it
// closes again.
TEST_F(Pages, NothingClosesTheWindowDuringTheInstall) {
    ASSERT_TRUE(Open());
    StartInstalling(dir / "target");
    const platform::WindowHandle hwnd = window->GetHWND();
    platform::PostWindowMessage(hwnd, wm::kClose, 0, 0);
    platform::PostWindowMessage(hwnd, wm::kSysKeyDown, platform::vk::kF4, intptr_t{1} << 29);
    platform::PostWindowMessage(hwnd, wm::kSysCommand, platform::sc::kClose, 0);
    window->Close(1);
    Pump();
    Pump();
    EXPECT_TRUE(Alive());
    EXPECT_EQ(Page(), CMainWnd::kProgressPage);
    window->PostStatus(2004, 1, L"");
    ASSERT_TRUE(PumpUntil([this] { return Page() == CMainWnd::kStartPage; }));
    window->Close(1);
    EXPECT_TRUE(PumpUntil([this] { return !Alive(); }));
}

}  // namespace
}  // namespace mainwnd_test
