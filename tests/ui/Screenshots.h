#pragma once
// The installer's windows as skin-view shows them, shot to PNG files kept in
// ../screens/<target>/ for a person to look at, with where their texts are.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "skinui/Image.h"

namespace ui_screens {

namespace fs = std::filesystem;

extern const char kTarget[];
extern const char kOtherTarget[];

// Relative to the tests' working folder (<build>/tests), which means the same
// to a Windows program under Wine.
fs::path OwnScreens();
// The other target's screenshots: QM_OTHER_SCREENS, or where its build sits
// beside this one (build/linux and build/win32).
fs::path OtherScreens();

struct Screen {
    const char* name;
    // skin-view's arguments besides the script.
    std::vector<std::wstring> arguments;
    // Actions before the shot, and the one that closes the window after it.
    const char* prepare;
    const char* close;
};

void PrintTo(const Screen& screen, std::ostream* out);

// The six windows, the main window once a page.
extern const std::vector<Screen> kScreens;

struct Rect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Shot {
    SkinUI::ImagePtr image;
    std::vector<Rect> textRects;
    // Where the control with the keyboard focus is, when one has it.
    std::vector<Rect> focused;
    // The window's round corners (cx by cy).
    int cornerWidth = 0, cornerHeight = 0;

    // Where the system shapes windows (Win32 regions) the screen shows
    // what is behind the window at its round corners; elsewhere the window
    // stays a rectangle. Neither is the toolkit's painting.
    bool InCorner(int x, int y) const {
        const int w = image->width, h = image->height;
        const bool left = x < cornerWidth / 2, right = x >= w - cornerWidth / 2;
        const bool top = y < cornerHeight / 2, bottom = y >= h - cornerHeight / 2;
        return (left || right) && (top || bottom);
    }
};

SkinUI::ImagePtr ReadPng(const fs::path& file);

// Opens the window in skin-view, runs the screen's actions and then the
// extra ones, notes where its texts are and writes its screenshot to
// OwnScreens()/<file>.png.
Shot TakeShot(const Screen& screen, const std::string& file, const std::string& actions = "");

}  // namespace ui_screens
