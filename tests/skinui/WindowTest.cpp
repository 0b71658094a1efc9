// The window base on a real window: notifications, timers, keys, the modal
// loop and messages from other threads.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "WindowFixture.h"
#include "skinui/Control.h"

namespace {

using namespace SkinUI;
using skinui_test::Pump;
using skinui_test::PumpUntil;
using skinui_test::Recorded;
using skinui_test::TestFrame;
namespace wm = platform::wm;

// A 400×300 window with a 35-pixel bar holding a 120-wide title, a filler and a 30×30 close
// button. Below the bar are the 120×30 go button and two 20-high labels, a and b, which the tests
// use as notification senders and timer owners.
const wchar_t kSkin[] =
    L"<Window size=\"400,300\" caption=\"0,0,0,35\">"
    L"<Font id=\"0\" name=\"微软雅黑\" size=\"14\" default=\"true\"/>"
    L"<VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\">"
    L"<HorizontalLayout name=\"bar\" height=\"35\">"
    L"<Label name=\"title\" text=\"Quillmark 安装\" width=\"120\"/><Control name=\"gap\"/>"
    L"<Button name=\"close\" text=\"x\" width=\"30\" height=\"30\"/></HorizontalLayout>"
    L"<Button name=\"go\" text=\"立即安装\" width=\"120\" height=\"30\"/>"
    L"<Label name=\"a\" height=\"20\"/><Label name=\"b\" height=\"20\"/>"
    L"</VerticalLayout></Window>";

// Notifications other than the pointer's own.
std::vector<Recorded> Without(const std::vector<Recorded>& notes,
                              std::initializer_list<const wchar_t*> types) {
    // Keeps the remaining notes in their order; a note is dropped when its type equals any listed
    // type.
    std::vector<Recorded> kept;
    for (const Recorded& note : notes) {
        bool drop = false;
        for (const wchar_t* type : types) drop = drop || note.type == type;
        if (!drop) kept.push_back(note);
    }
    return kept;
}

TEST(SkinWindow, FirstPaintLaysOutAndSendsWindowInitOnce) {
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    const auto inits = [&] {
        return std::count(frame.notes.begin(), frame.notes.end(),
                          Recorded{L"windowinit", L"root", 0, 0});
    };
    // Open already waited for windowinit, so this holds on the first check.
    EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] { return inits() > 0; }));
    // Invalidating forces another paint, which must not send windowinit a second time.
    platform::InvalidateWindow(frame.GetHWND(), nullptr);
    ASSERT_TRUE(Pump(frame.GetHWND()));
    EXPECT_EQ(inits(), 1);
    // The go button keeps its fixed width inside the vertical layout, and the root fills the
    // client area.
    EXPECT_EQ(frame.Find(L"go")->GetPos().Width(), 120);
    EXPECT_EQ(frame.Find(L"root")->GetPos(), (CRect{0, 0, 400, 300}));
}

TEST(SkinWindow, QueuedNotificationsCollapseOnlyWhenRepeatsAreRefused) {
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    CPaintManager& pm = frame.Manager();
    CControlUI* a = frame.Find(L"a");
    CControlUI* b = frame.Find(L"b");
    // Clearing after Open drops the notes from opening, so only what this test sends is compared.
    frame.notes.clear();
    auto send = [&](CControlUI* sender, const wchar_t* type, uint32_t wParam, bool repeat) {
        TNotifyMsg msg;
        msg.sender = sender;
        msg.type = type;
        msg.wParam = wParam;
        // Here SendNotify queues the notification rather than delivering it. The last argument
        // says whether a repeat from the same sender and type may be queued on its own.
        pm.SendNotify(msg, true, repeat);
    };
    send(a, L"install", 1, false);
    send(b, L"install", 2, false);
    send(a, L"install", 3, false);  // replaces the first: same sender and type
    send(a, L"checknet", 4, false);
    send(b, L"install", 5, true);  // repeats allowed: queued on its own
    EXPECT_TRUE(frame.notes.empty()) << "queued notifications wait for the queue message";
    ASSERT_TRUE(Pump(frame.GetHWND()));
    // a's third notice takes the place of its first in the queue, carrying wParam 3, so it still
    // comes before b's 2.
    const std::vector<Recorded> expected = {{L"install", L"a", 3, 0},
                                            {L"install", L"b", 2, 0},
                                            {L"checknet", L"a", 4, 0},
                                            {L"install", L"b", 5, 0}};
    EXPECT_EQ(Without(frame.notes, {L"windowinit"}), expected);
}

TEST(SkinWindow, SynchronousNotificationsReachTheSendersHandlersFirst) {
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    std::vector<std::wstring> order;
    frame.Find(L"a")->AddNotifyHandler(
        [&](TNotifyMsg& msg) { order.push_back(L"own " + msg.type); });
    frame.onNotify = [&](TNotifyMsg& msg) { order.push_back(L"window " + msg.type); };
    // This overload delivers at once. Both handlers have run before SendNotify returns, the
    // control's own before the window's.
    frame.Manager().SendNotify(frame.Find(L"a"), L"install", 7, -1);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"own install", L"window install"}));
    // The lParam of -1 comes through unchanged in the recorded int32_t.
    EXPECT_EQ(frame.notes.back(), (Recorded{L"install", L"a", 7, -1}));
}

TEST(SkinWindow, ARunningTimerKeepsItsPeriodAndAKilledOneRevives) {
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    CPaintManager& pm = frame.Manager();
    CControlUI* a = frame.Find(L"a");
    const auto ticks = [&] {
        return std::count(frame.notes.begin(), frame.notes.end(), Recorded{L"timer", L"a", 9, 0});
    };
    // SetTimer returns true when it starts a timer. Asking again for the same control and id
    // returns false.
    ASSERT_TRUE(pm.SetTimer(a, 9, 10));
    // Asking again with a period no test would wait for changes nothing: the
    // ticks keep coming at the first period.
    EXPECT_FALSE(pm.SetTimer(a, 9, 3600000));
    EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] { return ticks() >= 3; }));

    // After a kill the same id starts again, and its ticks add to the earlier total.
    EXPECT_TRUE(pm.KillTimer(a, 9));
    EXPECT_TRUE(pm.SetTimer(a, 9, 10));
    const auto before = ticks();
    EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] { return ticks() >= before + 2; }));

    // Killing without an id removes all of the control's timers, so a later kill of id 9 finds
    // nothing.
    pm.KillTimer(a);
    EXPECT_FALSE(pm.KillTimer(a, 9)) << "the control's records are gone";
}

TEST(SkinWindow, NativeTimerIdsAreNeverSharedBetweenRunningTimers) {
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    CPaintManager& pm = frame.Manager();
    CControlUI* a = frame.Find(L"a");
    CControlUI* b = frame.Find(L"b");
    // 254 timers with very long periods take every native id without any of them firing during the
    // test.
    for (uint32_t id = 0; id < 254; ++id) ASSERT_TRUE(pm.SetTimer(a, id, 3600000)) << id;
    EXPECT_FALSE(pm.SetTimer(b, 1, 10)) << "all 254 native ids are taken";
    pm.KillTimer(a);
    // The ids wrap round and the new timer works.
    ASSERT_TRUE(pm.SetTimer(b, 1, 10));
    EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] {
        return std::count(frame.notes.begin(), frame.notes.end(), Recorded{L"timer", L"b", 1, 0}) >
               0;
    }));
}

TEST(SkinWindow, KeysEscapeDoesNothingReturnOnlyReachesTheDefaultKeyHandler) {
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    // Focus on go gives Return a control to activate.
    frame.Find(L"go")->SetFocus();
    frame.notes.clear();
    platform::PostWindowMessage(frame.GetHWND(), wm::kKeyDown, platform::vk::kEscape, 0);
    platform::PostWindowMessage(frame.GetHWND(), wm::kKeyDown, platform::vk::kReturn, 0);
    ASSERT_TRUE(Pump(frame.GetHWND()));
    // Escape neither closes the window nor reaches the default key handler; only Return shows up
    // in keysSeen.
    EXPECT_TRUE(platform::IsWindowAlive(frame.GetHWND()));
    EXPECT_TRUE(frame.closes.empty());
    EXPECT_EQ(frame.keysSeen, std::vector<uintptr_t>{platform::vk::kReturn});
    // Return then goes on to the focused button, which it activates.
    EXPECT_EQ(Without(frame.notes, {L"mouseenter", L"mouseleave"}),
              (std::vector<Recorded>{{L"click", L"go", 0, 0}}));
}

TEST(SkinWindow, AltF4ClosesWithZeroAndCloseButtonWithOne) {
    struct Case {
        const char* what;
        std::function<void(TestFrame&)> act;
        uint32_t result;
    };
    const Case cases[] = {
        {"Alt+F4",
         [](TestFrame& f) {
             // Bit 29 of lParam is the context code that says Alt is held, which makes F4 the
             // Alt+F4 combination.
             platform::PostWindowMessage(f.GetHWND(), wm::kSysKeyDown, platform::vk::kF4,
                                         intptr_t{1} << 29);
         },
         0},
        {"Close(1)", [](TestFrame& f) { f.Close(1); }, 1},
        {"Close(2)", [](TestFrame& f) { f.Close(2); }, 2},
    };
    for (const Case& c : cases) {
        TestFrame frame(kSkin);
        ASSERT_TRUE(frame.Open()) << c.what;
        c.act(frame);
        // ShowModal returns the code the close carried, 0 for Alt+F4. Afterwards the window is
        // destroyed and OnClose has seen the same code.
        EXPECT_EQ(frame.ShowModal(), c.result) << c.what;
        EXPECT_FALSE(platform::IsWindowAlive(frame.GetHWND())) << c.what;
        ASSERT_FALSE(frame.closes.empty()) << c.what;
        EXPECT_EQ(frame.closes.back(), c.result) << c.what;
    }
}

TEST(SkinWindow, AModalBoxRunsInsideTheMainLoopAndEachReturnsItsResult) {
    constexpr uint32_t kOpenBox = wm::kUser + 7;
    TestFrame main(kSkin);
    ASSERT_TRUE(main.Open());
    uint32_t boxResult = 99;
    bool ownerDisabledMeanwhile = false;
    // Runs while main's modal loop dispatches kOpenBox, so the box's loop is nested inside main's.
    main.onMessage = [&](uint32_t message, uintptr_t, intptr_t, bool& handled) -> intptr_t {
        if (message != kOpenBox) return 0;
        handled = true;
        TestFrame box(kSkin);
        if (!box.Create(main.GetHWND(), L"box", platform::ws::kOverlappedWindow, 0)) return 0;
        // Messages for the box wait in the queue until its own loop runs.
        platform::PostWindowMessage(box.GetHWND(), wm::kUser + 8, 0, 0);
        // The close is queued after the probe, so the box's loop handles the probe first and then
        // ends with 2.
        box.Close(2);
        // Installed before ShowModal, which is when the queued probe is dispatched.
        box.onMessage = [&](uint32_t m, uintptr_t, intptr_t, bool& h) -> intptr_t {
            if (m == wm::kUser + 8)
                ownerDisabledMeanwhile = !platform::IsWindowEnabledForInput(main.GetHWND());
            h = m == wm::kUser + 8;
            return 0;
        };
        boxResult = box.ShowModal();
        // Closing main with 1 ends the outer ShowModal only after the box's has returned.
        main.Close(1);
        return 0;
    };
    // Posted so the box opens inside main's ShowModal rather than before it.
    main.PostMessage(kOpenBox);
    EXPECT_EQ(main.ShowModal(), 1u);
    EXPECT_EQ(boxResult, 2u);
    EXPECT_TRUE(ownerDisabledMeanwhile);
}

TEST(SkinWindow, AWorkerThreadsMessageArrivesOnTheWindowsThread) {
    constexpr uint32_t kReport = wm::kUser + 1000;
    TestFrame frame(kSkin);
    ASSERT_TRUE(frame.Open());
    std::thread::id handledOn;
    intptr_t payload = 0;
    frame.onMessage = [&](uint32_t message, uintptr_t, intptr_t lParam, bool& handled) -> intptr_t {
        if (message != kReport) return 0;
        handled = true;
        handledOn = std::this_thread::get_id();
        payload = lParam;
        return 0;
    };
    // The worker only posts. The message is handled when this thread's PumpUntil dispatches it,
    // which is why handledOn matches this thread.
    std::thread worker(
        [window = frame.GetHWND()] { platform::PostWindowMessage(window, kReport, 0, 2024); });
    // Joining first makes sure the message is already queued before pumping.
    worker.join();
    EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] { return payload != 0; }));
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(payload, 2024);
}

}  // namespace
