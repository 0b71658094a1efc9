// What only the Win32 backend promises, checked against real windows: the
// object behind a window, message parameters at their full width, pixels on
// the screen, regions, the system's Alt+F4 path and the layered shadow popup.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "platform/Window.h"

namespace {

using platform::QueuedMessage;
using platform::WindowHandle;
using platform::WindowRect;

// Treats a platform window handle's value as the HWND, so the tests can call the Win32 API
// directly on windows the backend made.
HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// Keeps every message that reaches it and leaves its handling to the system,
// except WM_CLOSE when asked to keep the window.
class RecordingProcedure : public platform::WindowProcedure {
public:
    // Records the message before deciding how to handle it, so even a WM_CLOSE that is kept
    // appears in the record.
    intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) override {
        received.push_back(QueuedMessage{window, message, wParam, lParam});
        // Returning 0 skips the default handling, which would destroy the window, so the Alt+F4
        // test can check the window is still alive after the close arrives.
        if (message == WM_CLOSE && keepOnClose) return 0;
        return platform::DefaultWindowProc(window, message, wParam, lParam);
    }

    // Where the first such message is in what arrived; -1 when it never came.
    int IndexOf(uint32_t message) const {
        // Linear scan from the start. Because -1 is below any real index, a comparison such as
        // IndexOf(a) < IndexOf(b) also passes when a never arrived. Tests that rely on the order
        // have to check presence separately.
        for (size_t i = 0; i < received.size(); ++i) {
            if (received[i].message == message) return static_cast<int>(i);
        }
        return -1;
    }

    // Every message in delivery order, from window creation onward, whether sent or dispatched
    // from the queue.
    std::vector<QueuedMessage> received;
    bool keepOnClose = false;
};

// Timer id PumpUntil reserves for its watchdog on the target window. The tests' own timers use
// other ids so their ticks are not taken for the watchdog.
constexpr uintptr_t kWatchdogTimer = 0x5EED;
// Ten seconds before PumpUntil gives up.
constexpr uint32_t kWatchdogMs = 10000;

class Win32Window : public testing::Test {
protected:
    // The reference stays valid for the fixture's lifetime because the procedures live in a deque,
    // and emplace_back on a deque never moves existing elements.
    struct Opened {
        WindowHandle window;
        RecordingProcedure& procedure;
    };

    // Style defaults to a visible popup; every other creation parameter keeps its default.
    Opened Open(int x, int y, int width, int height, uint32_t style = WS_POPUP | WS_VISIBLE) {
        platform::CreateParams params;
        params.style = style;
        params.x = x;
        params.y = y;
        params.width = width;
        params.height = height;
        return Open(params);
    }

    Opened Open(const platform::CreateParams& params) {
        // A deque rather than a vector, so the reference handed back is not invalidated by later
        // Open calls.
        RecordingProcedure& procedure = procedures_.emplace_back();
        // Every window made through the fixture shares this one class name.
        const WindowHandle window =
            platform::CreateNativeWindow({L"QmWin32TestWindow", 0}, params, &procedure);
        // Remembered so TearDown can destroy it even when an assertion ends the test early.
        windows_.push_back(window);
        return Opened{window, procedure};
    }

    // The procedures outlive the windows, which die here rather than after
    // the test body's locals.
    void TearDown() override {
        // Destroys in reverse order of creation. Windows a test already destroyed are skipped by
        // the liveness check.
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            if (platform::IsWindowAlive(*it)) platform::DestroyNativeWindow(*it);
        }
    }

    // Runs the loop until done accepts a message it has dispatched; false
    // when the watchdog on window fires first.
    static bool PumpUntil(WindowHandle window,
                          const std::function<bool(const QueuedMessage&)>& done) {
        // The watchdog is set on the given window only, so a test must pump on a window that is
        // alive.
        platform::SetWindowTimer(window, kWatchdogTimer, kWatchdogMs);
        QueuedMessage message;
        bool finished = false;
        // GetNextMessage returning false also ends the loop. Since finished is still false then,
        // the call reports failure.
        while (!finished && platform::GetNextMessage(message)) {
            // The watchdog tick is not dispatched, so the procedure never records it.
            if (message.message == WM_TIMER && message.window == window &&
                message.wParam == kWatchdogTimer) {
                break;
            }
            // Dispatch happens before done is asked, so a predicate that looks at the procedure's
            // record already sees this message.
            platform::TranslateAndDispatch(message);
            finished = done(message);
        }
        // Killed on every exit, success or watchdog, so the timer does not keep firing after the
        // call.
        platform::KillWindowTimer(window, kWatchdogTimer);
        return finished;
    }

private:
    std::deque<RecordingProcedure> procedures_;
    std::vector<WindowHandle> windows_;
};

TEST_F(Win32Window, ProcedureHearsFromNcCreateToNcDestroyAndNothingAfter) {
    auto [window, procedure] = Open(10, 10, 50, 40, WS_POPUP);
    ASSERT_NE(window, 0u);
    ASSERT_FALSE(procedure.received.empty());
    EXPECT_EQ(procedure.received.front().message, static_cast<uint32_t>(WM_NCCREATE));
    EXPECT_EQ(procedure.received.front().window, window);
    // A missing WM_NCCALCSIZE gives -1, which would pass this comparison. The next line therefore
    // requires it to come after the first message.
    EXPECT_LT(procedure.IndexOf(WM_NCCALCSIZE), procedure.IndexOf(WM_CREATE));
    EXPECT_GT(procedure.IndexOf(WM_NCCALCSIZE), 0);

    platform::DestroyNativeWindow(window);
    EXPECT_FALSE(platform::IsWindowAlive(window));
    ASSERT_GT(procedure.IndexOf(WM_DESTROY), procedure.IndexOf(WM_CREATE));
    EXPECT_EQ(procedure.received.back().message, static_cast<uint32_t>(WM_NCDESTROY));

    // After destruction, neither a send nor a post may reach the procedure, and the post must
    // report failure.
    const size_t count = procedure.received.size();
    platform::SendWindowMessage(window, WM_USER, 1, 2);
    EXPECT_FALSE(platform::PostWindowMessage(window, WM_USER, 3, 4));
    EXPECT_EQ(procedure.received.size(), count);
}

TEST_F(Win32Window, WindowWithoutProcedureGetsTheSystemsHandling) {
    platform::CreateParams params;
    params.style = WS_POPUP;
    params.width = 30;
    params.height = 20;
    // This window is not registered with the fixture, so the test relies on the default WM_CLOSE
    // handling to destroy it.
    const WindowHandle window =
        platform::CreateNativeWindow({L"QmWin32BareWindow", 0}, params, nullptr);
    ASSERT_NE(window, 0u);
    // With no procedure, the system's default hit test reports a point inside a frameless popup as
    // client area.
    EXPECT_EQ(platform::SendWindowMessage(window, WM_NCHITTEST, 0, platform::MakePoint(5, 5)),
              HTCLIENT);
    platform::SendWindowMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::IsWindowAlive(window));
}

TEST_F(Win32Window, PostedParametersCrossThreadsAtFullWidth) {
    struct Case {
        uintptr_t wParam;
        intptr_t lParam;
    };
    // Zero, the 32-bit extremes and the sign bit, then values that need the full pointer width. On
    // a 64-bit build, the last two change if either parameter is cut to 32 bits on the way.
    const Case cases[] = {
        {0, 0},
        {0xFFFFFFFFu, -1},
        {0x80000000u, INT32_MIN},
        {0x7FFFFFFFu, INT32_MAX},
        {UINTPTR_MAX, INTPTR_MIN},
        {UINTPTR_MAX - 1, INTPTR_MAX},
    };
    // Each case gets its own message number, so arrival order and identity can be checked against
    // the table.
    constexpr uint32_t kFirst = WM_APP + 40;
    auto [window, procedure] = Open(10, 10, 50, 40, WS_POPUP);
    // Posts from a second thread while this thread pumps, so the messages cross into the window's
    // queue.
    std::thread poster([&, window = window] {
        for (size_t i = 0; i < std::size(cases); ++i) {
            platform::PostWindowMessage(window, kFirst + static_cast<uint32_t>(i), cases[i].wParam,
                                        cases[i].lParam);
        }
    });
    std::vector<QueuedMessage> arrived;
    const bool all = PumpUntil(window, [&](const QueuedMessage& message) {
        // Only the test's own message numbers are collected; everything else passing through the
        // loop is ignored.
        if (message.message >= kFirst && message.message < kFirst + std::size(cases)) {
            arrived.push_back(message);
        }
        return arrived.size() == std::size(cases);
    });
    // Joined before any assertion can return, so the thread never outlives the test's locals.
    poster.join();
    ASSERT_TRUE(all) << arrived.size() << " of " << std::size(cases) << " arrived";
    for (size_t i = 0; i < arrived.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrived[i].window, window);
        // Messages posted from one thread arrive in the order they were posted, so index i must
        // hold case i.
        EXPECT_EQ(arrived[i].message, kFirst + i);
        EXPECT_EQ(arrived[i].wParam, cases[i].wParam);
        EXPECT_EQ(arrived[i].lParam, cases[i].lParam);
    }
}

TEST_F(Win32Window, PopupsLeftToTheDefaultGetTheFallbackSize) {
    struct Case {
        uint32_t style;
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // A popup whose size is left to the default falls back to 640 by 480, one dimension at a time.
    // An overlapped window given a width but no height also gets the fallback height.
    const int d = platform::kUseDefault;
    const Case cases[] = {
        {WS_POPUP, d, d, 640, 480},
        {WS_POPUP, 200, d, 200, 480},
        {WS_OVERLAPPEDWINDOW, 300, d, 300, 480},
    };
    for (const Case& c : cases) {
        auto [window, procedure] = Open(d, d, c.width, c.height, c.style);
        ASSERT_NE(window, 0u);
        const WindowRect rect = platform::GetWindowRectangle(window);
        EXPECT_EQ(rect.Width(), c.expectedWidth) << std::hex << c.style;
        EXPECT_EQ(rect.Height(), c.expectedHeight) << std::hex << c.style;
    }
    // An overlapped window left entirely to the system gets its size.
    auto [window, procedure] = Open(d, d, d, d, WS_OVERLAPPEDWINDOW);
    const WindowRect rect = platform::GetWindowRectangle(window);
    EXPECT_GT(rect.Width(), 0);
    EXPECT_GT(rect.Height(), 0);
}

// Opaque and different from pixel to pixel in each channel. For example, (1, 2) gives red 3, green
// 10 and blue 7 + 22 = 29, that is 0xFF030A1D.
uint32_t PatternPixel(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>((x * 3) & 0xFF) << 16 |
           static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
           static_cast<uint32_t>((x * 7 + y * 11) & 0xFF);
}

TEST_F(Win32Window, PresentedAreaIsWhatTheScreenShows) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    struct Case {
        WindowRect area;
        WindowRect shown;  // the area cut to the pixels
    };
    // A full area, an inner area, an area starting off the top-left that clips to 0, and one
    // overhanging the bottom-right that clips to the window's size.
    const Case cases[] = {
        {{0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}},
        {{5, 7, 40, 30}, {5, 7, 40, 30}},
        {{-10, -10, 20, 15}, {0, 0, 20, 15}},
        {{kWidth - 8, kHeight - 6, kWidth + 30, kHeight + 30},
         {kWidth - 8, kHeight - 6, kWidth, kHeight}},
    };
    auto [window, procedure] = Open(60, 60, kWidth, kHeight);
    // Waits for the window's first WM_PAINT before presenting anything.
    ASSERT_TRUE(PumpUntil(window, [](const QueuedMessage& m) { return m.message == WM_PAINT; }));

    std::vector<uint32_t> black(kWidth * kHeight, 0xFF000000u);
    std::vector<uint32_t> pattern(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) pattern[y * kWidth + x] = PatternPixel(x, y);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area.left << "," << c.area.top << " "
                                        << c.area.right << "," << c.area.bottom);
        // Each case first blacks out the whole window, so pattern left over from an earlier case
        // cannot show outside the current area.
        platform::PresentPixels(window, black.data(), kWidth, kHeight, {0, 0, kWidth, kHeight});
        platform::PresentPixels(window, pattern.data(), kWidth, kHeight, c.area);
        int width = 0;
        int height = 0;
        // The presented size comes back through the out parameters and must match the window's
        // client size before indexing the pixels.
        const std::vector<uint32_t> shown = platform::ReadPresentedPixels(window, width, height);
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= c.shown.left && x < c.shown.right && y >= c.shown.top &&
                                    y < c.shown.bottom;
                const uint32_t expected = inside ? PatternPixel(x, y) : 0xFF000000u;
                // Every mismatch is counted, but only the first three are reported, to keep the
                // output short.
                if (shown[y * kWidth + x] != expected && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << shown[y * kWidth + x] << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Win32Window, RoundRegionLeavesTheCornersOutside) {
    auto [window, procedure] = Open(20, 20, 100, 80);
    platform::SetRoundRegion(window, 100, 80, 20, 20);
    // An empty region that GetWindowRgn copies the window's region into.
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(ToHwnd(window), region), ERROR);
    struct Case {
        int x;
        int y;
        bool inside;
    };
    // The +1 makes the region reach the window's last column and row.
    const Case cases[] = {
        {0, 0, false}, {99, 0, false}, {0, 79, false}, {99, 79, false}, {50, 40, true},
        {0, 40, true}, {99, 40, true}, {50, 0, true},  {50, 79, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PtInRegion(region, c.x, c.y) != FALSE, c.inside) << c.x << "," << c.y;
    }
    // Zero ellipse sizes remove the region altogether, so the window has none left to copy.
    platform::SetRoundRegion(window, 100, 80, 0, 0);
    EXPECT_EQ(GetWindowRgn(ToHwnd(window), region), ERROR);
    DeleteObject(region);
}

TEST_F(Win32Window, AltF4ReachesTheProcedureAsCloseThroughTheSystem) {
    auto [window, procedure] = Open(20, 20, 80, 60, WS_POPUP | WS_VISIBLE | WS_SYSMENU);
    // Set before posting, so the close produced by the keystroke is recorded but does not destroy
    // the window.
    procedure.keepOnClose = true;
    constexpr intptr_t kAltDown = 1 << 29;
    constexpr intptr_t kF4ScanCode = 0x3E << 16;
    ASSERT_TRUE(
        platform::PostWindowMessage(window, WM_SYSKEYDOWN, VK_F4, kAltDown | kF4ScanCode | 1));
    ASSERT_TRUE(
        PumpUntil(window, [&](const QueuedMessage&) { return procedure.IndexOf(WM_CLOSE) >= 0; }));
    const int command = procedure.IndexOf(WM_SYSCOMMAND);
    ASSERT_GE(command, 0);
    // The system uses the four low bits of a WM_SYSCOMMAND wParam internally, so they are masked
    // off before comparing with SC_CLOSE.
    EXPECT_EQ(procedure.received[command].wParam & 0xFFF0, static_cast<uintptr_t>(SC_CLOSE));
    EXPECT_LT(command, procedure.IndexOf(WM_CLOSE));
    EXPECT_TRUE(platform::IsWindowAlive(window));
}

TEST_F(Win32Window, LayeredPopupIsAnOwnedShadowThatLetsTheMouseThrough) {
    auto [owner, procedure] = Open(20, 20, 80, 60);
    // The popup is not registered with the fixture; destroying its owner is what removes it.
    const WindowHandle popup = platform::CreateLayeredPopup(owner);
    ASSERT_NE(popup, 0u);
    EXPECT_EQ(platform::GetWindowOwner(popup), owner);
    const LONG exStyle = GetWindowLongW(ToHwnd(popup), GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT);
    // Clicks on the shadow must not activate it.
    EXPECT_EQ(platform::SendWindowMessage(popup, WM_MOUSEACTIVATE, owner, HTCLIENT),
              platform::kMouseActivateNoActivate);
    EXPECT_FALSE(platform::IsWindowShown(popup));

    constexpr int kWidth = 30;
    constexpr int kHeight = 20;
    const std::vector<uint32_t> pixels(kWidth * kHeight, 0x80102060u);
    struct Case {
        int x;
        int y;
    };
    // Two places, so the second update must move the popup rather than only show it.
    const Case places[] = {{300, 200}, {340, 260}};
    for (const Case& place : places) {
        ASSERT_TRUE(
            platform::UpdateLayeredPopup(popup, place.x, place.y, pixels.data(), kWidth, kHeight));
        EXPECT_TRUE(platform::IsWindowShown(popup));
        EXPECT_EQ(platform::GetWindowRectangle(popup),
                  (WindowRect{place.x, place.y, place.x + kWidth, place.y + kHeight}));
    }
    // A zero-width image is refused.
    EXPECT_FALSE(platform::UpdateLayeredPopup(popup, 0, 0, pixels.data(), 0, kHeight));
    // Destroying an owner window destroys the windows it owns, the popup among them.
    platform::DestroyNativeWindow(owner);
    EXPECT_FALSE(platform::IsWindowAlive(popup));
}

TEST_F(Win32Window, TimerTicksUntilKilled) {
    constexpr uintptr_t kFast = 5;
    constexpr uintptr_t kSlow = 6;
    auto [window, procedure] = Open(20, 20, 40, 30, WS_POPUP);
    // Makes a predicate that ignores the message it is given and searches the procedure's whole
    // record for a tick of that timer. That is why it can be called with an empty message.
    const auto ticked = [&](uintptr_t id) {
        return [&procedure, id](const QueuedMessage&) {
            return std::any_of(
                procedure.received.begin(), procedure.received.end(),
                [id](const QueuedMessage& m) { return m.message == WM_TIMER && m.wParam == id; });
        };
    };
    ASSERT_TRUE(platform::SetWindowTimer(window, kFast, 10));
    ASSERT_TRUE(PumpUntil(window, ticked(kFast)));
    EXPECT_TRUE(platform::KillWindowTimer(window, kFast));
    // The second kill fails because the timer is already gone.
    EXPECT_FALSE(platform::KillWindowTimer(window, kFast));

    // A slower timer gives the killed one ten periods to show up.
    procedure.received.clear();
    ASSERT_TRUE(platform::SetWindowTimer(window, kSlow, 100));
    ASSERT_TRUE(PumpUntil(window, ticked(kSlow)));
    // The record was cleared before the slow timer started, so any tick of the killed timer since
    // then would be found.
    EXPECT_FALSE(ticked(kFast)(QueuedMessage{}));
}

}  // namespace

#endif  // _WIN32
