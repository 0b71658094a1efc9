/*
 * Exercises the platform window layer against the system: creation and refused creation, posted
 * and sent messages, timers, painting, destruction order, pixel presentation, geometry, show
 * states, attributes and key translation. Each test builds TestWindow objects whose Recorder logs
 * every message that reaches the window procedure, then inspects that log. An optional handler can
 * answer single messages. Asynchronous effects are awaited with PumpUntil, which runs the loop
 * under a guard timer so a missing message fails the test instead of hanging it. Recorders keep
 * everything they receive, so several tests clear the log before the step they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Window.h"

namespace {

using namespace platform;

// Timer id PumpUntil sets on its guard window. Tests that count timer messages filter by id, so
// guard ticks are never mistaken for theirs.
constexpr uintptr_t kGuardTimer = 0x6A7D;
// Bound on one PumpUntil wait. The cross-thread test also uses half of it as its time limit.
constexpr uint32_t kGuardMs = 10000;
// The lParam bit Win32 key messages set when Alt is held. Sending kSysKeyDown with it set asks for
// the Alt+F4 path.
constexpr intptr_t kAltDown = intptr_t{1} << 29;
// A private message in the application range. Tests post it as a marker that the system itself
// never sends.
constexpr uint32_t kNotice = wm::kApp + 1;

// Keeps what the window's procedure receives; what the test does not answer
// itself goes to the system's default handling, as a real window would do.
class Recorder : public WindowProcedure {
public:
    using Handler = std::function<std::optional<intptr_t>(const QueuedMessage&)>;

    // Logs the message before the handler sees it, so answered messages are recorded too. A
    // handler returning a value replaces default handling; an empty optional falls through to
    // DefaultWindowProc.
    intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) override {
        QueuedMessage received{window, message, wParam, lParam};
        messages.push_back(received);
        if (handler)
            if (std::optional<intptr_t> answer = handler(received)) return *answer;
        return DefaultWindowProc(window, message, wParam, lParam);
    }

    // The messages among wanted, in the order they came.
    std::vector<uint32_t> Only(std::initializer_list<uint32_t> wanted) const {
        // Example: a log of NcCreate, Move, NcCalcSize, Create filtered by {NcCreate, NcCalcSize,
        // Create} gives those three in that order, with Move dropped.
        std::vector<uint32_t> kinds;
        for (const QueuedMessage& message : messages)
            if (std::find(wanted.begin(), wanted.end(), message.message) != wanted.end())
                kinds.push_back(message.message);
        return kinds;
    }

    // Copies whole messages of one kind, so tests can read wParam and lParam as well as the order.
    std::vector<QueuedMessage> Of(uint32_t kind) const {
        std::vector<QueuedMessage> found;
        for (const QueuedMessage& message : messages)
            if (message.message == kind) found.push_back(message);
        return found;
    }

    // Grows for the recorder's whole life; tests clear it to look at one step alone.
    std::vector<QueuedMessage> messages;
    // May be set or replaced after creation, as the destruction-order test does, and then applies
    // to later messages only.
    Handler handler;
};

// Default screen position and outer size for a test window.
struct Placement {
    int x = 40;
    int y = 30;
    int width = 160;
    int height = 120;
};

// A window for one test, destroyed with it. The class redraws all of itself
// on every size change, so that a resize invalidates the whole window on
// every target.
class TestWindow {
public:
    // The handler is installed before creation, so it already sees NcCreate and Create and can
    // refuse them.
    explicit TestWindow(uint32_t style = ws::kPopup, Placement place = {}, WindowHandle owner = 0,
                        Recorder::Handler handler = {}) {
        recorder.handler = std::move(handler);
        CreateParams params;
        params.owner = owner;
        params.title = L"Quillmark test";
        params.style = style;
        params.x = place.x;
        params.y = place.y;
        params.width = place.width;
        params.height = place.height;
        // Yields 0 when creation is refused; the refusal test relies on that.
        handle = CreateNativeWindow({L"QuillmarkWindowTest", cs::kHRedraw | cs::kVRedraw}, params,
                                    &recorder);
    }
    // Runs before the members are destroyed, so Destroy and NcDestroy still reach a live recorder.
    ~TestWindow() { DestroyNativeWindow(handle); }
    // The native window was given this object's recorder address, so a copy would leave the window
    // reporting to the original.
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    Recorder recorder;
    WindowHandle handle = 0;
};

// Runs the loop until done() holds. False when the guard timer of the given
// window comes first (nothing else arrived in time) or the loop ends.
bool PumpUntil(WindowHandle guard, const std::function<bool()>& done) {
    // Setting the timer again restarts it, so each call gets the full wait.
    SetWindowTimer(guard, kGuardTimer, kGuardMs);
    QueuedMessage message;
    bool reached = true;
    // done() is checked before each fetch, so a condition already true returns at once without
    // touching the queue.
    while (!done()) {
        // Looks at the message dispatched last time round. A guard tick is therefore still
        // dispatched, done() gets one more chance, and only then does the wait end as false.
        bool guardFired = message.window == guard && message.message == wm::kTimer &&
                          message.wParam == kGuardTimer;
        if (guardFired || !GetNextMessage(message)) {
            reached = false;
            break;
        }
        TranslateAndDispatch(message);
    }
    KillWindowTimer(guard, kGuardTimer);
    return reached;
}

TEST(WindowCreation, SendsCreationMessagesBeforeReturningAndShowsOnlyWhenVisible) {
    // Creation comes first; Win32 may also size and place a hidden window
    // then, so only the order of creation and whether it shows are checked.
    const std::vector<uint32_t> creation = {wm::kNcCreate, wm::kNcCalcSize, wm::kCreate};
    // Default style has no visible bit, so no show message is expected.
    TestWindow hidden;
    ASSERT_NE(hidden.handle, 0u);
    EXPECT_EQ(hidden.recorder.Only({wm::kNcCreate, wm::kNcCalcSize, wm::kCreate}), creation);
    EXPECT_TRUE(hidden.recorder.Of(wm::kShowWindow).empty());
    EXPECT_FALSE(IsWindowShown(hidden.handle));
    EXPECT_EQ(GetWindowStyle(hidden.handle) & ws::kVisible, 0u);

    TestWindow shown(ws::kPopup | ws::kVisible, {50, 60, 200, 100});
    ASSERT_NE(shown.handle, 0u);
    EXPECT_EQ(shown.recorder.Only({wm::kNcCreate, wm::kNcCalcSize, wm::kCreate}), creation);
    ASSERT_FALSE(shown.recorder.Of(wm::kShowWindow).empty());
    // wParam 1 marks the window as being shown rather than hidden.
    EXPECT_EQ(shown.recorder.Of(wm::kShowWindow).front().wParam, 1u);
    EXPECT_FALSE(shown.recorder.Of(wm::kSize).empty());
    EXPECT_EQ(shown.recorder.Of(wm::kSize).front().wParam, size::kRestored);
    // The size message packs the client width and height, here 200 by 100 from the Placement.
    EXPECT_EQ(shown.recorder.Of(wm::kSize).front().lParam, MakePoint(200, 100));
    EXPECT_EQ(shown.recorder.Of(wm::kMove).front().lParam, MakePoint(50, 60));
    EXPECT_TRUE(IsWindowShown(shown.handle));
    EXPECT_NE(GetWindowStyle(shown.handle) & ws::kVisible, 0u);
}

TEST(WindowCreation, HandleWorksWhileTheWindowCreatesItsContent) {
    // window.handle is still 0 while Create is handled, so the handler must use the handle carried
    // by the message.
    TestWindow window(ws::kPopup, {}, 0, [](const QueuedMessage& message) {
        if (message.message == wm::kCreate) {
            ResizeNativeWindow(message.window, 300, 200);
            SetWindowTitle(message.window, L"安装 Quillmark");
        }
        return std::optional<intptr_t>();
    });
    ASSERT_NE(window.handle, 0u);
    EXPECT_EQ(GetClientRectangle(window.handle), (WindowRect{0, 0, 300, 200}));
    EXPECT_EQ(GetWindowTitle(window.handle), L"安装 Quillmark");
}

TEST(WindowCreation, RefusedCreationLeavesNoWindow) {
    struct Case {
        uint32_t message;
        intptr_t answer;
    };
    // In Win32, 0 from NcCreate or -1 from Create refuses creation. Each case checks that refusal
    // ends in NcDestroy with no window left behind.
    for (Case refusal : {Case{wm::kNcCreate, 0}, Case{wm::kCreate, -1}}) {
        SCOPED_TRACE(refusal.message);
        TestWindow window(
            ws::kPopup | ws::kVisible, {}, 0, [refusal](const QueuedMessage& message) {
                return message.message == refusal.message ? std::optional<intptr_t>(refusal.answer)
                                                          : std::nullopt;
            });
        EXPECT_EQ(window.handle, 0u);
        ASSERT_FALSE(window.recorder.messages.empty());
        EXPECT_EQ(window.recorder.messages.back().message, wm::kNcDestroy);
        // The first logged message carries the handle the system briefly used, which must be dead
        // by the time creation returns.
        EXPECT_FALSE(IsWindowAlive(window.recorder.messages.front().window));
        EXPECT_TRUE(window.recorder.Of(wm::kShowWindow).empty());
    }
}

TEST(WindowMessages, PostsFromAnotherThreadArriveInOrder) {
    TestWindow window;
    constexpr int kCount = 200;
    auto start = std::chrono::steady_clock::now();
    // The handle is captured by value, so the thread never touches the TestWindow object.
    std::thread poster([handle = window.handle] {
        for (int i = 0; i < kCount; ++i)
            EXPECT_TRUE(PostWindowMessage(handle, kNotice, static_cast<uintptr_t>(i), -i));
    });
    // Pumping runs on the test thread while posts arrive, so this also checks that posts from
    // another thread wake a waiting loop.
    bool all = PumpUntil(window.handle,
                         [&] { return window.recorder.Of(kNotice).size() == size_t{kCount}; });
    poster.join();
    ASSERT_TRUE(all);
    // A loop that slept through the posts would only wake for its guard timer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kGuardMs / 2));
    std::vector<QueuedMessage> notices = window.recorder.Of(kNotice);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(notices[i].window, window.handle);
        EXPECT_EQ(notices[i].wParam, static_cast<uintptr_t>(i));
        EXPECT_EQ(notices[i].lParam, -i);
    }
}

// The installer's workers post status while message boxes open and close. A
// post that wakes the loop through a window the loop is about to destroy must
// neither end the process nor be lost.
TEST(WindowMessages, PostsWhileWindowsComeAndGoNeitherEndTheProcessNorGetLost) {
    std::atomic<int> received{0};
    TestWindow anchor(ws::kPopup, {}, 0, [&received](const QueuedMessage& message) {
        if (message.message != kNotice) return std::optional<intptr_t>();
        ++received;
        return std::optional<intptr_t>(0);
    });
    // Each iteration creates a shown window and destroys it at the end of the loop body while
    // posts keep arriving.
    constexpr int kWindows = 150;
    // The poster stays at most about eight notices ahead of the handler, so the queue cannot flood
    // while windows come and go.
    constexpr int kBacklog = 8;
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread poster([&] {
        while (!stop) {
            // Only successful posts are counted, which keeps the final comparison with received
            // exact.
            if (posted - received < kBacklog && PostWindowMessage(anchor.handle, kNotice, 0, 0))
                ++posted;
            std::this_thread::yield();
        }
    });
    bool allArrived = true;
    for (int i = 0; i < kWindows && allArrived; ++i) {
        // Shown, so that the system sends it events of its own while posts arrive.
        TestWindow passing(ws::kPopup | ws::kVisible, {10 + i % 50, 10, 120, 80});
        const int before = received;
        // Every window must get at least one fresh notice delivered during its lifetime, or the
        // loop stops.
        allArrived = passing.handle != 0 &&
                     PumpUntil(anchor.handle, [&] { return received > before; });
    }
    stop = true;
    poster.join();
    ASSERT_TRUE(allArrived);
    // After the poster stops, every post still queued must be delivered; none may be dropped with
    // a destroyed window.
    EXPECT_TRUE(PumpUntil(anchor.handle, [&] { return received == posted; }));
}

TEST(WindowMessages, PostQuitEndsTheLoopWithItsCodeAfterEarlierMessages) {
    TestWindow window;
    ASSERT_TRUE(PostWindowMessage(window.handle, kNotice, 5, 6));
    // Queued after the notice, so the loop must hand out the notice first.
    PostQuit(7);
    QueuedMessage message;
    ASSERT_TRUE(GetNextMessage(message));
    EXPECT_EQ(message.message, kNotice);
    EXPECT_EQ(message.lParam, 6);
    // A false return ends the loop but still fills in the quit message, with the exit code in
    // wParam.
    EXPECT_FALSE(GetNextMessage(message));
    EXPECT_EQ(message.message, wm::kQuit);
    EXPECT_EQ(message.wParam, 7u);
}

TEST(WindowMessages, UnknownWindowsTakeNoMessages) {
    WindowHandle gone;
    {
        TestWindow window;
        gone = window.handle;
    }
    EXPECT_FALSE(IsWindowAlive(gone));
    // Each call on a dead handle must fail quietly: posting is refused, sending yields 0 and no
    // timer is started.
    EXPECT_FALSE(PostWindowMessage(gone, kNotice, 0, 0));
    EXPECT_EQ(SendWindowMessage(gone, wm::kNcHitTest, 0, 0), 0);
    EXPECT_FALSE(SetWindowTimer(gone, 1, 10));
}

TEST(WindowTimers, FireRepeatedlyWithTheirIdUntilKilled) {
    TestWindow window;
    // Counts timer messages by id, so guard ticks on the same window are ignored.
    auto fired = [&window](uintptr_t id) {
        size_t count = 0;
        for (const QueuedMessage& message : window.recorder.Of(wm::kTimer))
            count += message.wParam == id;
        return count;
    };
    ASSERT_TRUE(SetWindowTimer(window.handle, 7, 20));
    ASSERT_TRUE(PumpUntil(window.handle, [&] { return fired(7) >= 3; }));
    EXPECT_TRUE(KillWindowTimer(window.handle, 7));
    EXPECT_FALSE(KillWindowTimer(window.handle, 7));
    size_t before = fired(7);
    // A second timer as the clock: three of its periods pass without the first.
    ASSERT_TRUE(SetWindowTimer(window.handle, 8, 30));
    ASSERT_TRUE(PumpUntil(window.handle, [&] { return fired(8) >= 3; }));
    // An unchanged count shows the killed timer stayed silent.
    EXPECT_EQ(fired(7), before);
}

TEST(WindowTimers, SettingARunningIdRestartsItWithTheNewPeriod) {
    TestWindow window;
    ASSERT_TRUE(SetWindowTimer(window.handle, 5, 3600 * 1000));
    // If this did not replace the hour-long timer, the first tick would be the guard's after 10 s,
    // and the id check below would catch it.
    ASSERT_TRUE(SetWindowTimer(window.handle, 5, 20));
    EXPECT_TRUE(PumpUntil(window.handle, [&] { return !window.recorder.Of(wm::kTimer).empty(); }));
    EXPECT_EQ(window.recorder.Of(wm::kTimer).front().wParam, 5u);
}

TEST(WindowPainting, PaintComesAfterQueuedMessagesWithTheUnionOfTheInvalidAreas) {
    std::vector<WindowRect> painted;
    TestWindow window(ws::kPopup | ws::kVisible, {20, 20, 100, 80}, 0,
                      [&painted](const QueuedMessage& message) {
                          if (message.message != wm::kPaint) return std::optional<intptr_t>();
                          // Taking the update rectangle validates the window; otherwise paint
                          // would keep coming.
                          painted.push_back(TakeUpdateRect(message.window));
                          return std::optional<intptr_t>(0);
                      });
    // Showing invalidates the whole window.
    ASSERT_TRUE(PumpUntil(window.handle, [&] { return !painted.empty(); }));
    // The first paint covers the whole 100 by 80 client area, since showing invalidated all of it.
    EXPECT_EQ(painted.front(), (WindowRect{0, 0, 100, 80}));

    struct Case {
        std::vector<WindowRect> invalid;
        WindowRect expected;
    };
    // First case: the union of {10,10,20,20} and {30,5,40,15} takes the smallest left and top and
    // the largest right and bottom, giving {10,5,40,20}. Second case: {90,70,200,200} is cut to
    // the 100 by 80 client area, giving {90,70,100,80}.
    const Case cases[] = {
        {{{10, 10, 20, 20}, {30, 5, 40, 15}}, {10, 5, 40, 20}},
        {{{90, 70, 200, 200}}, {90, 70, 100, 80}},  // cut to the client area
    };
    for (const Case& c : cases) {
        window.recorder.messages.clear();
        painted.clear();
        // Both areas are invalidated before the posts, yet paint must still come after the two
        // queued notices.
        for (const WindowRect& rect : c.invalid) InvalidateWindow(window.handle, &rect);
        PostWindowMessage(window.handle, kNotice, 1, 0);
        PostWindowMessage(window.handle, kNotice, 2, 0);
        ASSERT_TRUE(PumpUntil(window.handle, [&] { return !painted.empty(); }));
        EXPECT_EQ(window.recorder.Only({kNotice, wm::kPaint}),
                  (std::vector<uint32_t>{kNotice, kNotice, wm::kPaint}));
        EXPECT_EQ(painted.front(), c.expected);
        // After the paint handler took the area, nothing is left to repaint.
        EXPECT_EQ(TakeUpdateRect(window.handle), WindowRect{});
    }
}

TEST(WindowDestruction, CloseDestroysWithDestroyThenNcDestroy) {
    TestWindow window;
    WindowHandle handle = window.handle;
    // Sent, not posted, so the whole destruction happens before the call returns.
    SendWindowMessage(handle, wm::kClose, 0, 0);
    EXPECT_FALSE(IsWindowAlive(handle));
    // Reads the final two entries of the log; the assertions above have already shown the window
    // is gone.
    std::vector<uint32_t> last{window.recorder.messages.end()[-2].message,
                               window.recorder.messages.back().message};
    EXPECT_EQ(last, (std::vector<uint32_t>{wm::kDestroy, wm::kNcDestroy}));
    size_t seen = window.recorder.messages.size();
    // Once the window is dead, sending yields 0 and nothing more reaches its recorder.
    EXPECT_EQ(SendWindowMessage(handle, kNotice, 0, 0), 0);
    EXPECT_EQ(window.recorder.messages.size(), seen);
}

TEST(WindowDestruction, AltF4BecomesSysCommandCloseThenClose) {
    TestWindow window;
    // A separate window holds the guard timer, because the window under test is destroyed in the
    // second part.
    TestWindow clock;
    // Without Alt, F4 is just a key.
    SendWindowMessage(window.handle, wm::kSysKeyDown, vk::kF4, 1);
    PostWindowMessage(window.handle, kNotice, 0, 0);
    ASSERT_TRUE(PumpUntil(clock.handle, [&] { return !window.recorder.Of(kNotice).empty(); }));
    EXPECT_TRUE(window.recorder.Of(wm::kSysCommand).empty());

    // Default handling of Alt+F4 produces SysCommand, which leads to Close and then destruction.
    SendWindowMessage(window.handle, wm::kSysKeyDown, vk::kF4, 1 | kAltDown);
    ASSERT_TRUE(PumpUntil(clock.handle, [&] { return !IsWindowAlive(window.handle); }));
    EXPECT_EQ(window.recorder.Only({wm::kSysCommand, wm::kClose, wm::kDestroy, wm::kNcDestroy}),
              (std::vector<uint32_t>{wm::kSysCommand, wm::kClose, wm::kDestroy, wm::kNcDestroy}));
    // Win32 uses the low four bits of a system command internally, so they are masked off before
    // comparing.
    EXPECT_EQ(window.recorder.Of(wm::kSysCommand).front().wParam & 0xFFF0, sc::kClose);
}

TEST(WindowDestruction, OwnedWindowsGoBeforeTheirOwner) {
    std::vector<std::pair<WindowHandle, uint32_t>> order;
    // Held by pointer so the owner can be destroyed while the owned window is still in scope.
    auto owner = std::make_unique<TestWindow>();
    TestWindow owned(ws::kPopup, {}, owner->handle);
    EXPECT_EQ(GetWindowOwner(owned.handle), owner->handle);
    auto log = [&order](const QueuedMessage& message) {
        if (message.message == wm::kDestroy || message.message == wm::kNcDestroy)
            order.emplace_back(message.window, message.message);
        return std::optional<intptr_t>();
    };
    // Set after creation, so only destruction messages are logged.
    owner->recorder.handler = log;
    owned.recorder.handler = log;
    WindowHandle ownerHandle = owner->handle;
    // Destroying the owner takes the owned window down too, and the order must put it first.
    owner.reset();
    EXPECT_FALSE(IsWindowAlive(owned.handle));
    using Step = std::pair<WindowHandle, uint32_t>;
    EXPECT_EQ(order, (std::vector<Step>{{owned.handle, wm::kDestroy},
                                        {owned.handle, wm::kNcDestroy},
                                        {ownerHandle, wm::kDestroy},
                                        {ownerHandle, wm::kNcDestroy}}));
}

// The toolkit's window object deletes itself on its last message, in the
// middle of the backend's destruction.
class SelfDeletingProcedure : public WindowProcedure {
public:
    // The flag is held by reference, so the test can still read it after the object has deleted
    // itself.
    explicit SelfDeletingProcedure(bool& finished) : finished_(finished) {}
    intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) override {
        if (message != wm::kNcDestroy) return DefaultWindowProc(window, message, wParam, lParam);
        finished_ = true;
        // Nothing touches the object after this: the flag is already set and the return value is a
        // constant.
        delete this;
        return 0;
    }

private:
    bool& finished_;
};

TEST(WindowDestruction, ProcedureMayDeleteItselfOnItsLastMessage) {
    bool finished = false;
    CreateParams params;
    params.style = ws::kPopup | ws::kVisible;
    params.width = 50;
    params.height = 40;
    WindowHandle handle = CreateNativeWindow({L"QuillmarkSelfDeleting", 0}, params,
                                             new SelfDeletingProcedure(finished));
    ASSERT_NE(handle, 0u);
    // Leaves a timer running, so destruction also happens with a timer still pending.
    SetWindowTimer(handle, 3, 10);
    ASSERT_TRUE(PostWindowMessage(handle, wm::kClose, 0, 0));
    // The guard timer lives on this window, since the self-deleting one dies during the pump.
    TestWindow clock;
    EXPECT_TRUE(PumpUntil(clock.handle, [&] { return finished; }));
    EXPECT_FALSE(IsWindowAlive(handle));
}

TEST(WindowPixels, ReadsBackExactlyWhatWasPresented) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    TestWindow window(ws::kPopup | ws::kVisible, {30, 40, kWidth, kHeight});
    // Four coloured quadrants with a dark diagonal, then a second picture
    // presented only in part.
    auto picture = [](uint32_t tint) {
        std::vector<uint32_t> pixels(kWidth * kHeight);
        const uint32_t quadrants[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        // The quadrant index is bottom half times 2 plus right half. For example, x 40 and y 10
        // give 0 * 2 + 1 = 1; pixels with x == y form the diagonal.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[y * kWidth + x] =
                    x == y ? 0xFF101010 ^ tint
                           : quadrants[(y >= kHeight / 2) * 2 + (x >= kWidth / 2)] ^ tint;
        return pixels;
    };
    std::vector<uint32_t> first = picture(0);
    std::vector<uint32_t> second = picture(0x00336699);
    // Pixel (10,5) lies inside part, so the half-transparent value is the one presented there.
    second[5 * kWidth + 10] = 0x80402010;  // premultiplied, half transparent
    const WindowRect part{8, 4, 40, 30};
    // The whole first picture is presented, then only part of the second over it.
    PresentPixels(window.handle, first.data(), kWidth, kHeight, {0, 0, kWidth, kHeight});
    PresentPixels(window.handle, second.data(), kWidth, kHeight, part);

    int width = 0;
    int height = 0;
    std::vector<uint32_t> shown = ReadPresentedPixels(window.handle, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(shown.size(), first.size());
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inPart = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            // Part includes its left and top edges but not its right and bottom. The expected
            // value has its top byte set, so read-back is compared as fully opaque whatever alpha
            // was presented.
            uint32_t expected = (inPart ? second : first)[y * kWidth + x] | 0xFF000000;
            if (shown[y * kWidth + x] != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                              << shown[y * kWidth + x] << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WindowGeometry, ResizeAndMoveTellTheWindowAndConvertCoordinates) {
    TestWindow window(ws::kPopup | ws::kVisible, {40, 30, 120, 90});
    ASSERT_TRUE(PumpUntil(window.handle, [&] { return !window.recorder.Of(wm::kPaint).empty(); }));
    window.recorder.messages.clear();

    // The window is already painted, so the following size messages and invalid area come from the
    // resize alone.
    ResizeNativeWindow(window.handle, 200, 150);
    ASSERT_FALSE(window.recorder.Of(wm::kSize).empty());
    EXPECT_EQ(window.recorder.Of(wm::kSize).back().lParam, MakePoint(200, 150));
    EXPECT_EQ(window.recorder.Of(wm::kSize).back().wParam, size::kRestored);
    EXPECT_EQ(GetClientRectangle(window.handle), (WindowRect{0, 0, 200, 150}));
    // The class redraws on any size change, so the whole new 200 by 150 client area is invalid.
    EXPECT_EQ(TakeUpdateRect(window.handle), (WindowRect{0, 0, 200, 150}));

    MoveNativeWindow(window.handle, 300, 200);
    ASSERT_FALSE(window.recorder.Of(wm::kMove).empty());
    EXPECT_EQ(window.recorder.Of(wm::kMove).back().lParam, MakePoint(300, 200));
    // The window rectangle is its position plus its size: 300 + 200 = 500 and 200 + 150 = 350.
    EXPECT_EQ(GetWindowRectangle(window.handle), (WindowRect{300, 200, 500, 350}));

    int x = 5;
    int y = -6;
    // A popup without a frame has its client origin at the window position, so 5 + 300 = 305 and
    // -6 + 200 = 194.
    ClientToScreen(window.handle, x, y);
    EXPECT_EQ(x, 305);
    EXPECT_EQ(y, 194);
    ScreenToClient(window.handle, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, -6);

    // Asked both without a window and for this window; each must give a non-empty area.
    for (WindowHandle on : {WindowHandle{0}, window.handle}) {
        WindowRect work = GetWorkArea(on);
        EXPECT_GT(work.Width(), 0);
        EXPECT_GT(work.Height(), 0);
    }
}

TEST(WindowShowing, CommandsSetTheStateAndTellTheWindow) {
    TestWindow window(ws::kPopup, {60, 50, 100, 70});
    struct Step {
        int command;
        bool shown;
        bool minimized;
        bool maximized;
        std::optional<uintptr_t> sizeKind;  // of the WM_SIZE the command sends
        // False on the first step, because the window may already have been sized when it was
        // made.
        bool checkSize = true;
    };
    const Step steps[] = {
        // Win32 sized the window when it made it, so the first showing may
        // or may not size it again.
        {sw::kShowNormal, true, false, false, size::kRestored, false},
        {sw::kMinimize, true, true, false, size::kMinimized},
        {sw::kRestore, true, false, false, size::kRestored},
        {sw::kShowMaximized, true, false, true, size::kMaximized},
        {sw::kShowNormal, true, false, false, size::kRestored},
        {sw::kShow, true, false, false, std::nullopt},
        {sw::kHide, false, false, false, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        window.recorder.messages.clear();
        ShowNativeWindow(window.handle, step.command);
        EXPECT_EQ(IsWindowShown(window.handle), step.shown);
        EXPECT_EQ(IsWindowMinimized(window.handle), step.minimized);
        EXPECT_EQ(IsWindowMaximized(window.handle), step.maximized);
        uint32_t style = GetWindowStyle(window.handle);
        EXPECT_EQ((style & ws::kVisible) != 0, step.shown);
        EXPECT_EQ((style & ws::kMinimize) != 0, step.minimized);
        EXPECT_EQ((style & ws::kMaximize) != 0, step.maximized);
        std::vector<QueuedMessage> sizes = window.recorder.Of(wm::kSize);
        // An expected kind requires a size message of that kind; none expected requires that no
        // size message was sent.
        if (step.checkSize && step.sizeKind) {
            ASSERT_FALSE(sizes.empty());
            EXPECT_EQ(sizes.back().wParam, *step.sizeKind);
        } else if (step.checkSize) {
            EXPECT_TRUE(sizes.empty());
        }
        // Only normal showing must also activate and focus the window.
        if (step.command == sw::kShowNormal) {
            EXPECT_EQ(GetFocusedWindow(), window.handle);
            EXPECT_EQ(GetActiveNativeWindow(), window.handle);
        }
    }
    ASSERT_FALSE(window.recorder.Of(wm::kShowWindow).empty());
    // The final step hides the window, so the last show message carries 0.
    EXPECT_EQ(window.recorder.Of(wm::kShowWindow).back().wParam, 0u);
}

TEST(WindowAttributes, KeepStylesTitlesOwnersAndEnabling) {
    TestWindow owner;
    TestWindow window(ws::kPopup, {}, owner.handle);
    // Only the two added bits are checked; the system may keep or add other style bits.
    SetWindowStyle(window.handle, ws::kPopup | ws::kMinimizeBox | ws::kClipChildren);
    EXPECT_EQ(GetWindowStyle(window.handle) & (ws::kMinimizeBox | ws::kClipChildren),
              ws::kMinimizeBox | ws::kClipChildren);
    SetWindowTitle(window.handle, L"Quillmark 阅读器");
    EXPECT_EQ(GetWindowTitle(window.handle), L"Quillmark 阅读器");
    EXPECT_EQ(GetWindowOwner(window.handle), owner.handle);
    // A window made without an owner reports 0.
    EXPECT_EQ(GetWindowOwner(owner.handle), 0u);
    EXPECT_TRUE(IsWindowEnabledForInput(window.handle));
    EnableNativeWindow(window.handle, false);
    EXPECT_FALSE(IsWindowEnabledForInput(window.handle));
    EnableNativeWindow(window.handle, true);
    EXPECT_TRUE(IsWindowEnabledForInput(window.handle));
}

TEST(WindowKeys, ReturnBecomesACarriageReturnCharacter) {
    TestWindow window;
    // Dispatching a synthetic Return key press lets translation post a character message, which
    // the pump then delivers.
    TranslateAndDispatch({window.handle, wm::kKeyDown, vk::kReturn, 1});
    ASSERT_TRUE(PumpUntil(window.handle, [&] { return !window.recorder.Of(wm::kChar).empty(); }));
    // Return maps to a carriage return, not a line feed.
    EXPECT_EQ(window.recorder.Of(wm::kChar).front().wParam, static_cast<uintptr_t>('\r'));
}

}  // namespace
