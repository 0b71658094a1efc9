// Message maps: which handler a notification reaches.
#include <gtest/gtest.h>

#include "skinui/Control.h"
#include "skinui/NotifyRouter.h"

namespace {

using namespace SkinUI;

// BaseWindow's table has no parent (nullptr) and catches click and timer from any control, since
// the empty name matches every sender. Each handler appends to calls so the test can see which one
// ran.
class BaseWindow : public CNotifyRouter {
public:
    std::vector<std::string> calls;
    void OnAnyClick(TNotifyMsg&) { calls.push_back("base any click"); }
    // OnNotifyParams passes the message's wParam and lParam straight to this handler. With the
    // test's 3 and -4 it records "base timer 3 -4".
    void OnTimer(uint32_t wParam, int32_t lParam) {
        calls.push_back("base timer " + std::to_string(wParam) + " " + std::to_string(lParam));
    }

protected:
    const TNotifyMap* GetNotifyMap() const override {
        // The function-local static is built on the first call and then shared by every instance.
        static const TNotifyMap map{nullptr,
                                    {OnNotify(L"click", L"", &BaseWindow::OnAnyClick),
                                     OnNotifyParams(L"timer", L"", &BaseWindow::OnTimer)}};
        return &map;
    }
};

class MainWindow : public BaseWindow {
public:
    void OnAnyClick2(TNotifyMsg&) { calls.push_back("main any click"); }
    void OnInstall(TNotifyMsg&) { calls.push_back("main install click"); }
    void OnSelect(TNotifyMsg&) { calls.push_back("main select"); }

protected:
    // Passing BaseWindow::GetNotifyMap() as the parent chains the tables. Click stops here even
    // though the base also maps it, while timer, which is absent here, falls through to
    // BaseWindow.
    const TNotifyMap* GetNotifyMap() const override {
        // The entry for any control comes first, yet the named one wins.
        static const TNotifyMap map{BaseWindow::GetNotifyMap(),
                                    {OnNotify(L"click", L"", &MainWindow::OnAnyClick2),
                                     OnNotify(L"click", L"installbtn", &MainWindow::OnInstall),
                                     OnNotify(L"selectchanged", L"agree", &MainWindow::OnSelect)}};
        return &map;
    }
};

TEST(NotifyRouter, TheClassTableDecidesBeforeItsBaseAndANamedEntryWins) {
    CControlUI install, other, agree;
    install.SetName(L"installbtn");
    other.SetName(L"closebtn");
    agree.SetName(L"agree");
    struct Case {
        CControlUI* sender;
        const wchar_t* type;
        bool handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {&install, L"click", true, {"main install click"}},
        {&other, L"click", true, {"main any click"}},
        {&install, L"CLICK", true, {"main install click"}},  // types compare without case
        {&agree, L"selectchanged", true, {"main select"}},
        {&other, L"selectchanged", false, {}},  // nothing maps it: dropped
        {&other, L"timer", true, {"base timer 3 -4"}},
        {nullptr, L"click", true, {"main any click"}},
    };
    // A fresh window for each case keeps calls from one case out of the next.
    for (const Case& c : cases) {
        MainWindow window;
        TNotifyMsg msg;
        msg.sender = c.sender;
        msg.type = c.type;
        msg.wParam = 3;
        msg.lParam = -4;
        // NotifyPump reports whether any handler took the message. For selectchanged from
        // closebtn, neither table has a matching entry, so it returns false and nothing is
        // recorded.
        EXPECT_EQ(window.NotifyPump(msg), c.handled) << c.type;
        EXPECT_EQ(window.calls, c.calls) << c.type;
    }
}

TEST(NotifyRouter, AVirtualWindowNameGoesToItsRouterOnly) {
    MainWindow window;
    BaseWindow page;
    // The name "page" now routes messages whose virtualWnd is "page" to page's own table, not to
    // window's.
    window.AddVirtualWnd(L"page", &page);
    TNotifyMsg msg;
    msg.type = L"click";
    msg.virtualWnd = L"page";
    EXPECT_TRUE(window.NotifyPump(msg));
    EXPECT_EQ(page.calls, std::vector<std::string>{"base any click"});
    EXPECT_TRUE(window.calls.empty());
    // An unregistered virtual name reaches neither router, not even window's own, so NotifyPump
    // returns false.
    msg.virtualWnd = L"unknown";
    EXPECT_FALSE(window.NotifyPump(msg));
}

}  // namespace
