// The SDL backend and X: errors X reports for a wake-up that reached a window
// after it was gone must not end the installer, and a display that does not
// answer must not leave it running with windows nobody sees.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/Window.h"

// Last: Xlib's macros (None, Bool, Status) would rename what comes after.
#include <X11/Xlib.h>

namespace {

using namespace platform;

bool OnX11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "x11") == 0;
}

// An X window that existed and is gone: what a wake-up picked just before
// its window was destroyed is left with.
Window GoneWindow(Display* display) {
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, window);
    return window;
}

class Silent : public WindowProcedure {
public:
    intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) override {
        return DefaultWindowProc(window, message, wParam, lParam);
    }
};

TEST(WindowX11, AWakeUpToAGoneWindowIsDroppedWhileOtherErrorsStillEndTheProcess) {
    if (!OnX11()) GTEST_SKIP() << "runs with SDL_VIDEODRIVER=x11 on an X display";
    Silent procedure;
    WindowHandle window = CreateNativeWindow({L"QuillmarkX11Test", 0}, {}, &procedure);
    ASSERT_NE(window, 0u) << "no X display?";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent wakeUp{};
    wakeUp.xclient.type = ClientMessage;
    wakeUp.xclient.format = 8;
    Window gone = GoneWindow(display);
    XSendEvent(display, gone, False, NoEventMask, &wakeUp);
    XSync(display, False);  // the error comes back here, to the process's handler
    XCloseDisplay(display);

    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            Display* other = XOpenDisplay(nullptr);
            XMapWindow(other, GoneWindow(other));
            XSync(other, False);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "BadWindow");
    DestroyNativeWindow(window);
}

// Each case in a process of its own: the video driver is chosen once.
TEST(WindowX11, ANamedDisplayThatDoesNotAnswerGivesNoWindow) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            setenv("DISPLAY", ":64999", 1);  // no server has this number
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            Silent procedure;
            const WindowHandle window =
                CreateNativeWindow({L"QuillmarkX11Test", 0}, {}, &procedure);
            // _exit: SDL's session-bus buffer would otherwise fail the leak check.
            _exit(window == 0 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

#endif
