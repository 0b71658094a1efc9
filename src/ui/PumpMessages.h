#pragma once
#include "platform/Window.h"

// Runs the thread's window messages for a moment: until one has been
// dispatched more than 100 ms after the call began. Returns true then; false
// at once when the window is given but gone, and when the loop ends (a
// WM_QUIT met here is posted again for the loop outside).
bool PumpMessages(platform::WindowHandle window);
