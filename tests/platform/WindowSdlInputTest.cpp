// The SDL backend's translation of input: SDL events pushed into SDL's queue
// come out of the loop as the messages Win32 sends for the same action.
#if !defined(_WIN32)

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace {

using namespace platform;

// Headless, unless the run names a driver itself (SDL_VIDEODRIVER=x11 under
// Xvfb tries the same tests on real windows).
[[maybe_unused]] const bool kHeadless =
    !EnvironmentValue(L"SDL_VIDEODRIVER") &&
    SetEnvironmentValue(L"SDL_VIDEODRIVER", std::wstring(L"offscreen"));

// If the sentinel's close request never arrives, this timer's message for the sentinel ends the
// loop in Translate after kGuardMs milliseconds, and the expectation there reports it instead of
// the test hanging.
constexpr uintptr_t kGuardTimer = 0x6A7D;
constexpr uint32_t kGuardMs = 10000;
// Every Window starts at this screen position, so wheel cases expect points offset by it, and
// "moved nowhere" moves a window to where it already is.
constexpr int kLeft = 100;
constexpr int kTop = 50;

// Each window records, in order, every message its procedure receives in sent, then hands it to
// DefaultWindowProc so default handling still runs. Translate never dispatches, so sent holds only
// what the backend calls the procedure with directly, such as capture and activation messages.
class Window : public WindowProcedure {
public:
    explicit Window(uint32_t classStyle = 0, WindowHandle owner = 0, uint32_t style = ws::kPopup) {
        CreateParams params;
        params.owner = owner;
        params.style = style;
        params.x = kLeft;
        params.y = kTop;
        params.width = 200;
        params.height = 100;
        // A nonzero class style gets a class name of its own, apart from windows created with no
        // class style.
        std::wstring className = classStyle ? L"QuillmarkSdlDouble" : L"QuillmarkSdlSingle";
        handle = CreateNativeWindow({className, classStyle}, params, this);
        // Push writes this id into each SDL event so the backend routes the event to this window.
        sdlId = SDL_GetWindowID(sdl::SdlWindowOf(handle));
    }
    // Each test keeps its windows in scope, so every window is destroyed when its case or test
    // ends.
    ~Window() override { DestroyNativeWindow(handle); }

    intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) override {
        sent.push_back({window, message, wParam, lParam});
        return DefaultWindowProc(window, message, wParam, lParam);
    }

    WindowHandle handle = 0;
    uint32_t sdlId = 0;
    std::vector<QueuedMessage> sent;
};

// Each SDL event kind keeps its window id in a different union member, so the id goes into the
// member that matches the type. Types not listed are pushed unchanged. A failed ASSERT here
// returns from Push only, and the caller carries on.
void Push(SDL_Event event, uint32_t windowId) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            event.motion.windowID = windowId;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.windowID = windowId;
            break;
        case SDL_MOUSEWHEEL:
            event.wheel.windowID = windowId;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.key.windowID = windowId;
            break;
        case SDL_TEXTINPUT:
            event.text.windowID = windowId;
            break;
        case SDL_WINDOWEVENT:
            event.window.windowID = windowId;
            break;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// For SDL_WINDOWEVENT_MOVED, data1 and data2 are the new position. For
// SDL_WINDOWEVENT_SIZE_CHANGED they are the new client size, as the window event cases use them.
SDL_Event WindowEvent(SDL_WindowEventID kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<uint8_t>(kind);
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Pushes the event for the window, then a close request for the sentinel,
// and returns what the loop gives for the window before the sentinel's
// message: SDL keeps its events in order. Nothing is dispatched.
std::vector<QueuedMessage> Translate(const SDL_Event& event, const Window& window,
                                     const Window& sentinel) {
    // Order matters: the event goes first, so everything it produces comes out before the
    // sentinel's close.
    Push(event, window.sdlId);
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE), sentinel.sdlId);
    SetWindowTimer(sentinel.handle, kGuardTimer, kGuardMs);
    std::vector<QueuedMessage> messages;
    QueuedMessage message;
    while (GetNextMessage(message)) {
        // Any message for the sentinel ends the collection. The close's kSysCommand is expected;
        // anything else, such as the guard timer, means the close never came through.
        if (message.window == sentinel.handle) {
            EXPECT_EQ(message.message, wm::kSysCommand) << "the sentinel never came";
            break;
        }
        // Mouse events also produce kSetCursor, which has its own test. It is dropped here, as are
        // messages for other windows, so the expected lists hold only the translated input.
        if (message.window == window.handle && message.message != wm::kSetCursor)
            messages.push_back(message);
    }
    // Killing the timer stops a late guard message from ending a later Translate early.
    KillWindowTimer(sentinel.handle, kGuardTimer);
    return messages;
}

// buttons is an SDL button mask. SDL_BUTTON_LMASK becomes kMouseLeftButton in wParam, as the
// "drag" case shows.
SDL_Event Motion(int x, int y, uint32_t buttons = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = buttons;
    return event;
}

// clicks is 2 for a double click. It becomes kLButtonDblClk only when the window's class has
// cs::kDblClks, and 3 clicks becomes a plain down.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Each notch is 120 in the high word of wParam, and SDL_MOUSEWHEEL_FLIPPED negates it. mouseX and
// mouseY are window coordinates, but lParam carries screen points. For example, Wheel(1, 3, 4)
// gives WheelDelta(120) and MakePoint(103, 54).
SDL_Event Wheel(int notches, int x, int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    event.wheel.direction = direction;
    return event;
}

// repeat turns lParam into kRepeat, and an Alt modifier turns the message into its kSys form with
// kAlt set.
SDL_Event Key(uint32_t type, SDL_Keycode key, uint16_t modifiers = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
}

// SDL_strlcpy cuts the UTF-8 text to the event's fixed buffer and always terminates it.
SDL_Event Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    return event;
}

struct Expected {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// classStyle defaults to 0, so a case gets double-click messages only when it asks for
// cs::kDblClks.
struct InputCase {
    const char* name;
    SDL_Event event;
    std::vector<Expected> expected;
    uint32_t classStyle = 0;
};

// These follow the Win32 keystroke lParam layout: a repeat count of 1 in the low word, bit 29 set
// when Alt is held, bit 30 for the previous key state and bit 31 for a release. So kUp is
// 0xC0000001.
constexpr intptr_t kDown = 1;
constexpr intptr_t kRepeat = 1 | (intptr_t{1} << 30);
constexpr intptr_t kUp = 1 | (intptr_t{3} << 30);
constexpr intptr_t kAlt = intptr_t{1} << 29;
constexpr uintptr_t kRight = 0x0002;  // MK_RBUTTON
// Key codes for keys without a vk:: name, compared against wParam as they are.
constexpr uint32_t kUpArrow = 0x26;
constexpr uint32_t kDownArrow = 0x28;
constexpr uint32_t kF1 = 0x70;
constexpr uint32_t kF12 = 0x7B;

// The cast keeps the low 16 bits in two's complement before the shift into the high word. For
// example, -120 becomes 0xFF88, so the result is 0xFF880000.
uintptr_t WheelDelta(int delta) {
    return uintptr_t{static_cast<uint16_t>(delta)} << 16;
}

// An empty expected list means the event produces no message at all, as with the middle button.
std::vector<InputCase> InputCases() {
    return {
        {"move", Motion(10, 20), {{wm::kMouseMove, 0, MakePoint(10, 20)}}},
        {"drag",
         Motion(11, 21, SDL_BUTTON_LMASK),
         {{wm::kMouseMove, kMouseLeftButton, MakePoint(11, 21)}}},
        {"move left of the window", Motion(-5, -7), {{wm::kMouseMove, 0, MakePoint(-5, -7)}}},
        {"left down",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 3, 4),
         {{wm::kLButtonDown, kMouseLeftButton, MakePoint(3, 4)}}},
        {"double click",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 3, 4),
         {{wm::kLButtonDblClk, kMouseLeftButton, MakePoint(3, 4)}},
         cs::kDblClks},
        {"double click without CS_DBLCLKS",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 3, 4),
         {{wm::kLButtonDown, kMouseLeftButton, MakePoint(3, 4)}}},
        {"third click",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3, 4),
         {{wm::kLButtonDown, kMouseLeftButton, MakePoint(3, 4)}},
         cs::kDblClks},
        {"left up",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 6),
         {{wm::kLButtonUp, 0, MakePoint(5, 6)}}},
        {"right down",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 7, 8),
         {{wm::kRButtonDown, kRight, MakePoint(7, 8)}}},
        {"right up",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 7, 8),
         {{wm::kRButtonUp, 0, MakePoint(7, 8)}}},
        {"middle button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 7, 8), {}},
        {"wheel away, screen point",
         Wheel(1, 3, 4),
         {{wm::kMouseWheel, WheelDelta(120), MakePoint(kLeft + 3, kTop + 4)}}},
        {"wheel towards",
         Wheel(-2, 0, 0),
         {{wm::kMouseWheel, WheelDelta(-240), MakePoint(kLeft, kTop)}}},
        {"wheel flipped",
         Wheel(1, 0, 0, SDL_MOUSEWHEEL_FLIPPED),
         {{wm::kMouseWheel, WheelDelta(-120), MakePoint(kLeft, kTop)}}},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), {{wm::kKeyDown, vk::kEscape, kDown}}},
        {"return", Key(SDL_KEYDOWN, SDLK_RETURN), {{wm::kKeyDown, vk::kReturn, kDown}}},
        {"space", Key(SDL_KEYDOWN, SDLK_SPACE), {{wm::kKeyDown, vk::kSpace, kDown}}},
        {"tab", Key(SDL_KEYDOWN, SDLK_TAB), {{wm::kKeyDown, vk::kTab, kDown}}},
        {"backspace", Key(SDL_KEYDOWN, SDLK_BACKSPACE), {{wm::kKeyDown, vk::kBack, kDown}}},
        {"delete", Key(SDL_KEYDOWN, SDLK_DELETE), {{wm::kKeyDown, vk::kDelete, kDown}}},
        {"home", Key(SDL_KEYDOWN, SDLK_HOME), {{wm::kKeyDown, vk::kHome, kDown}}},
        {"end", Key(SDL_KEYDOWN, SDLK_END), {{wm::kKeyDown, vk::kEnd, kDown}}},
        {"left", Key(SDL_KEYDOWN, SDLK_LEFT), {{wm::kKeyDown, vk::kLeft, kDown}}},
        {"right", Key(SDL_KEYDOWN, SDLK_RIGHT), {{wm::kKeyDown, vk::kRight, kDown}}},
        {"up", Key(SDL_KEYDOWN, SDLK_UP), {{wm::kKeyDown, kUpArrow, kDown}}},
        {"down", Key(SDL_KEYDOWN, SDLK_DOWN), {{wm::kKeyDown, kDownArrow, kDown}}},
        {"F1", Key(SDL_KEYDOWN, SDLK_F1), {{wm::kKeyDown, kF1, kDown}}},
        {"F12", Key(SDL_KEYDOWN, SDLK_F12), {{wm::kKeyDown, kF12, kDown}}},
        {"letter up", Key(SDL_KEYUP, SDLK_a), {{wm::kKeyUp, 'A', kUp}}},
        {"last letter", Key(SDL_KEYDOWN, SDLK_z), {{wm::kKeyDown, 'Z', kDown}}},
        {"digit held", Key(SDL_KEYDOWN, SDLK_7, KMOD_NONE, true), {{wm::kKeyDown, '7', kRepeat}}},
        {"Alt+F4",
         Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT),
         {{wm::kSysKeyDown, vk::kF4, kDown | kAlt}}},
        {"Alt+X up", Key(SDL_KEYUP, SDLK_x, KMOD_RALT), {{wm::kSysKeyUp, 'X', kUp | kAlt}}},
        {"text", Text("a\xC3\xA9"), {{wm::kChar, 'a', 1}, {wm::kChar, 0xE9, 1}}},
        {"text beyond 16 bits",
         Text("\xF0\x9F\x98\x80"),
         {{wm::kChar, 0xD83D, 1}, {wm::kChar, 0xDE00, 1}}},
        {"mouse leaves", WindowEvent(SDL_WINDOWEVENT_LEAVE), {{wm::kMouseLeave, 0, 0}}},
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{wm::kSysCommand, sc::kClose, 0}}},
    };
}

// The size is asserted first, so a length mismatch returns before the loop can index past either
// vector.
void ExpectMessages(const std::vector<QueuedMessage>& got, const std::vector<Expected>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << "message " << i;
        EXPECT_EQ(got[i].lParam, expected[i].lParam) << "message " << i;
    }
}

// A fresh window per case keeps position, capture and click state from carrying over. Only the
// sentinel is shared.
TEST(WindowSdlInput, EventsBecomeWin32Messages) {
    Window sentinel;
    for (const InputCase& c : InputCases()) {
        SCOPED_TRACE(c.name);
        Window window(c.classStyle);
        ExpectMessages(Translate(c.event, window, sentinel), c.expected);
    }
}

// Every case, including the close button, must yield nothing once the window is disabled.
TEST(WindowSdlInput, DisabledWindowGetsNoInput) {
    Window sentinel;
    Window window(cs::kDblClks);
    EnableNativeWindow(window.handle, false);
    for (const InputCase& c : InputCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Translate(c.event, window, sentinel).empty());
    }
}

// No Translate here, because kSetCursor is the subject. The loop stops at the first message not
// for the window, which is the sentinel's close. A kSetCursor lParam holds the hit-test code in
// its low word and the mouse message that caused it in its high word.
TEST(WindowSdlInput, MouseMessagesComeAfterSetCursor) {
    Window window;
    Window sentinel;
    Push(Motion(10, 20), window.sdlId);
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20), window.sdlId);
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE), sentinel.sdlId);
    std::vector<std::pair<uint32_t, intptr_t>> got;
    QueuedMessage message;
    while (GetNextMessage(message) && message.window == window.handle) {
        got.emplace_back(message.message, message.lParam);
        if (message.message == wm::kSetCursor) {
            EXPECT_EQ(message.wParam, window.handle);
        }
    }
    using Step = std::pair<uint32_t, intptr_t>;
    EXPECT_EQ(got, (std::vector<Step>{{wm::kSetCursor, ht::kClient | (wm::kMouseMove << 16)},
                                      {wm::kMouseMove, MakePoint(10, 20)},
                                      {wm::kSetCursor, ht::kClient | (wm::kLButtonDown << 16)},
                                      {wm::kLButtonDown, MakePoint(10, 20)}}));
}

// The other window sits at (400, 60). Its motion at (5, 6) is screen (405, 66), which is (305, 16)
// to the captured window at (100, 50).
TEST(WindowSdlInput, CaptureTakesTheMouseInItsOwnCoordinates) {
    Window window;
    Window other;
    Window sentinel;
    MoveNativeWindow(other.handle, kLeft + 300, kTop + 10);
    CaptureMouse(window.handle);
    // This Translate collects only messages for other and must find none. The captured message it
    // discards goes to window, so the same motion is queued again below to be collected together
    // with the window's own.
    std::vector<QueuedMessage> got = Translate(Motion(5, 6), other, sentinel);
    EXPECT_TRUE(got.empty());
    Push(Motion(5, 6), other.sdlId);
    std::vector<QueuedMessage> captured = Translate(Motion(7, 8), window, sentinel);
    ReleaseMouse();
    ExpectMessages(captured,
                   {{wm::kMouseMove, 0, MakePoint(305, 16)}, {wm::kMouseMove, 0, MakePoint(7, 8)}});
    ASSERT_FALSE(window.sent.empty());
    // Releasing the mouse tells the window that held capture by calling its procedure directly, so
    // the message shows up in sent.
    EXPECT_EQ(window.sent.back().message, wm::kCaptureChanged);
}

TEST(WindowSdlInput, WindowEventsKeepTheStateAndTellTheWindow) {
    Window sentinel;
    struct Case {
        const char* name;
        SDL_WindowEventID kind;
        int data1;
        int data2;
        std::vector<Expected> expected;
    };
    // A move to the current position and a restore while already normal produce no message.
    // Minimising and maximising report the size the window already has, 200 by 100.
    const Case cases[] = {
        {"moved", SDL_WINDOWEVENT_MOVED, 300, 200, {{wm::kMove, 0, MakePoint(300, 200)}}},
        {"moved nowhere", SDL_WINDOWEVENT_MOVED, kLeft, kTop, {}},
        {"resized",
         SDL_WINDOWEVENT_SIZE_CHANGED,
         320,
         240,
         {{wm::kSize, size::kRestored, MakePoint(320, 240)}}},
        {"minimised",
         SDL_WINDOWEVENT_MINIMIZED,
         0,
         0,
         {{wm::kSize, size::kMinimized, MakePoint(200, 100)}}},
        {"maximised",
         SDL_WINDOWEVENT_MAXIMIZED,
         0,
         0,
         {{wm::kSize, size::kMaximized, MakePoint(200, 100)}}},
        {"restored while normal", SDL_WINDOWEVENT_RESTORED, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        ExpectMessages(Translate(WindowEvent(c.kind, c.data1, c.data2), window, sentinel),
                       c.expected);
        // The window rectangle is in screen coordinates, so right and bottom are the new position
        // plus the fixed 200 by 100 size.
        WindowRect rect = GetWindowRectangle(window.handle);
        if (c.kind == SDL_WINDOWEVENT_MOVED) {
            EXPECT_EQ(rect, (WindowRect{c.data1, c.data2, c.data1 + 200, c.data2 + 100}));
        }
        if (c.kind == SDL_WINDOWEVENT_SIZE_CHANGED) {
            EXPECT_EQ(GetClientRectangle(window.handle), (WindowRect{0, 0, c.data1, c.data2}));
        }
        // Only the case that minimises or maximises may leave that flag set.
        EXPECT_EQ(IsWindowMinimized(window.handle), c.kind == SDL_WINDOWEVENT_MINIMIZED);
        EXPECT_EQ(IsWindowMaximized(window.handle), c.kind == SDL_WINDOWEVENT_MAXIMIZED);
    }
}

TEST(WindowSdlInput, FocusEventsActivateAndDeactivate) {
    Window window;
    Window sentinel;
    // kShowNa shows the window without activating it, so focus is still empty until the focus
    // event.
    ShowNativeWindow(window.handle, sw::kShowNa);
    ASSERT_EQ(GetFocusedWindow(), 0u);
    Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), window, sentinel);
    EXPECT_EQ(GetFocusedWindow(), window.handle);
    Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), window, sentinel);
    EXPECT_EQ(GetFocusedWindow(), 0u);
    std::vector<Expected> expected{{wm::kActivate, 1, 0},
                                   {wm::kSetFocus, 0, 0},
                                   {wm::kActivate, 0, 0},
                                   {wm::kKillFocus, 0, 0}};
    std::vector<QueuedMessage> focus;
    // Activation and focus messages are sent straight to the procedure, so they are found in sent
    // rather than in what Translate returns.
    for (const QueuedMessage& message : window.sent)
        if (message.message == wm::kActivate || message.message == wm::kSetFocus ||
            message.message == wm::kKillFocus)
            focus.push_back(message);
    ExpectMessages(focus, expected);
}

TEST(WindowSdlInput, DisabledOwnerPassesActivationToItsModalBox) {
    Window owner(0, 0, ws::kPopup | ws::kVisible);
    Window box(0, owner.handle, ws::kPopup | ws::kVisible);
    Window sentinel;
    EnableNativeWindow(owner.handle, false);
    // Focus starts on the sentinel, so the check below can pass only because the event moved
    // activation on to the box.
    FocusWindow(sentinel.handle);
    Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), owner, sentinel);
    EXPECT_EQ(GetFocusedWindow(), box.handle);
    // Closing the box hands activation back to the owner, enabled again.
    EnableNativeWindow(owner.handle, true);
    DestroyNativeWindow(box.handle);
    EXPECT_EQ(GetFocusedWindow(), owner.handle);
}

TEST(WindowSdlInput, KeysMakeOnlyTheCharactersTextInputLacks) {
    // Printable characters come from SDL's text input alone: a second copy
    // from the key would type every letter twice.
    struct Case {
        const char* name;
        uint32_t key;
        SDL_Keymod modifiers;
        uintptr_t character;  // 0: none
    };
    // Ctrl with a letter yields its control character, the letter minus 0x40. For example, V
    // (0x56) gives 0x16. Ctrl with a digit yields nothing.
    const Case cases[] = {
        {"letter", 'A', KMOD_NONE, 0},      {"space", vk::kSpace, KMOD_NONE, 0},
        {"digit", '4', KMOD_NONE, 0},       {"backspace", vk::kBack, KMOD_NONE, '\b'},
        {"tab", vk::kTab, KMOD_NONE, '\t'}, {"escape", vk::kEscape, KMOD_NONE, 0x1B},
        {"Ctrl+V", 'V', KMOD_LCTRL, 0x16},  {"Ctrl+A", 'A', KMOD_RCTRL, 0x01},
        {"Ctrl+digit", '4', KMOD_LCTRL, 0},
    };
    Window window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The translation reads SDL's current modifier state. It is set before the key and cleared
        // afterwards so that later cases and tests see no modifiers.
        SDL_SetModState(c.modifiers);
        TranslateAndDispatch({window.handle, wm::kKeyDown, c.key, 1});
        SDL_SetModState(KMOD_NONE);
        // After the quit is posted, GetNextMessage returns false once the queue is drained, so a
        // character beyond the expected one fails the last check instead of blocking.
        PostQuit(0);
        QueuedMessage message;
        if (c.character) {
            ASSERT_TRUE(GetNextMessage(message));
            EXPECT_EQ(message.message, wm::kChar);
            EXPECT_EQ(message.wParam, c.character);
        }
        EXPECT_FALSE(GetNextMessage(message)) << "an unexpected " << message.message;
    }
}

// Layered popups are not made on this backend: creation returns 0 and an update fails.
TEST(WindowSdlInput, NoShadowWindowsOnSdl) {
    Window window;
    EXPECT_EQ(CreateLayeredPopup(window.handle), 0u);
    uint32_t pixel = 0;
    EXPECT_FALSE(UpdateLayeredPopup(0, 0, 0, &pixel, 1, 1));
}

}  // namespace

#endif  // !_WIN32
