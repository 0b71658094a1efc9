#pragma once
// X reports errors asynchronously and, by default, ends the process on any.

namespace platform::sdl {

// Under SDL's X11 driver: a wake-up that a posting thread sent to a window the
// UI thread destroyed meanwhile (X may take the destruction first, as the two
// arrive on different connections) is dropped instead of ending the process;
// every other error goes on to the handler installed before.
void DropWakeUpsToGoneWindows();

}  // namespace platform::sdl
