#pragma once
// The X display the installer's windows appear on, seen and worked as a
// person would: windows found by their titles, clicks at points on the
// screen, keys, the colour of one pixel and a picture of the whole screen.
//
// Every action runs the X tools (xdotool, ImageMagick's import) through
// /bin/sh. They are Linux programs; a test built for Windows runs under Wine,
// which starts a Linux program as it starts a Windows one but hands it neither
// our pipes nor a process handle. So each command writes its output and then
// its exit status into files of a work folder, and the test waits for the
// status file.
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Generous upper bound for anything the installer is waited for.
constexpr int kWaitMs = 60000;

struct ShellResult {
    int status = -1;  // -1: no status within the time limit
    std::string output;
};

// Runs a command line of /bin/sh and waits for its end.
ShellResult RunShell(const std::string& command, int timeoutMs = kWaitMs + 30000);
// Text in single quotes for /bin/sh.
std::string ShellQuote(const std::string& text);
// A path as Linux programs name it (Wine maps Linux's root to drive Z:).
std::string UnixPath(const std::filesystem::path& path);

// Makes sure that an X display is there: the one in DISPLAY, else an Xvfb
// started for this test program, which ends with the program.
void EnsureDisplay();

struct Point {
    int x = 0, y = 0;
};

struct WindowPlace {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

// The visible top-level windows whose title is exactly title.
std::vector<WindowPlace> FindWindows(const std::string& title);
// Waits until a window with the title is visible; false when none came.
bool WaitForWindow(const std::string& title, WindowPlace& place, int timeoutMs = kWaitMs);
// Waits until a window with the title is visible where it stays and drawn:
// the pixel at offset from its top left corner has one of the colours
// ("#RRGGBB"). A window may be shown before it is moved to its place.
bool WaitForDrawnWindow(const std::string& title, Point offset,
                        const std::vector<std::string>& colours, WindowPlace& place,
                        int timeoutMs = kWaitMs);
// Waits until the window with this id has gone.
bool WaitWindowGone(const std::string& id, int timeoutMs = kWaitMs);

// Moves the pointer there and clicks the left button.
void ClickAt(Point point);
// Gives the window the keyboard and presses the keys (xdotool key names,
// e.g. "ctrl+a", "alt+F4").
void PressKeys(const WindowPlace& window, const std::string& keys);
// Types the text into the window that has the keyboard.
void TypeText(const WindowPlace& window, const std::string& text);
// The colour of the pixel at point now, "#RRGGBB".
std::string PixelColour(Point point);
// Waits until the pixel at point has one of the colours.
bool WaitForColour(Point point, const std::vector<std::string>& colours, int timeoutMs = kWaitMs);
// Writes a picture of the whole screen.
void SaveScreenshot(const std::filesystem::path& file);

}  // namespace e2e
