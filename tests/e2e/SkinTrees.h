#pragma once
// Where the installer's controls are: the control trees dumped from the real
// skins (beside the test program in skin-expected/), one line a control,
// 'Class "name" left,top,right,bottom' relative to its window.
#include <string>

#include "Desktop.h"

namespace e2e {

// The main window's tree for one page (0 start, 1 custom, 2 progress, 3 finish).
std::string PageTree(int page);
// The box trees by skin.
constexpr char kExitTipTree[] = "exitTipWnd.txt";
constexpr char kNetworkTipTree[] = "NetworkTipWnd.txt";
constexpr char kInstalledTipTree[] = "InstalledPathTipWnd.txt";
constexpr char kMessageBox1Tree[] = "MessageBox1Wnd.txt";
constexpr char kMessageBox2Tree[] = "MessageBox2Wnd.txt";

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The named control's rectangle in the tree where it is shown; throws when
// the tree has no visible control of that name.
Rect ControlRect(const std::string& tree, const std::string& name);
// The middle of the control, on the screen, for a window at origin.
Point ControlCentre(const WindowPlace& window, const std::string& tree, const std::string& name);
// A point just inside the control's top left corner, clear of its text.
Point ControlCorner(const WindowPlace& window, const std::string& tree, const std::string& name);

}  // namespace e2e
