#include "platform/posix/X11Errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace platform::sdl {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previousHandler = nullptr;

int DropGoneWindowWakeUps(Display* display, XErrorEvent* error) {
    // The loop is awake anyway: it is the one that destroyed the window.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void DropWakeUpsToGoneWindows() {
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
    // SDL loads Xlib itself; this only looks it up, without linking to it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (setErrorHandler) previousHandler = setErrorHandler(DropGoneWindowWakeUps);
    dlclose(xlib);
}

}  // namespace platform::sdl
