/*
 * Gathers Win32's window-model numbers by where each one goes: wm for messages, vk for key codes
 * in wParam, ws and cs for window and class styles, sw for show commands, size for WM_SIZE's
 * wParam, ht for WM_NCHITTEST results and sc for WM_SYSCOMMAND's wParam. MakePoint, PointX and
 * PointY pack and unpack the coordinate pairs that mouse messages carry in lParam, so both
 * backends encode positions the same way.
 */
#pragma once
// The numbers of the Win32 window model that the toolkit uses, for code that
// must not include the system headers: messages, key codes, styles, show
// commands, hit-test and system-command codes. They are Win32's own values,
// so that the Win32 backend passes them through unchanged.
#include <cstdint>

namespace platform {

// Under C++20's modular conversion this is the most negative int; CreateParams uses it as the
// default for position and size.
constexpr int kUseDefault = static_cast<int>(0x80000000);  // CW_USEDEFAULT

namespace wm {
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kMove = 0x0003;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kActivate = 0x0006;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kKillFocus = 0x0008;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;
constexpr uint32_t kShowWindow = 0x0018;
constexpr uint32_t kSettingChange = 0x001A;
constexpr uint32_t kSetCursor = 0x0020;
constexpr uint32_t kMouseActivate = 0x0021;
constexpr uint32_t kGetMinMaxInfo = 0x0024;
constexpr uint32_t kGetObject = 0x003D;
constexpr uint32_t kSetIcon = 0x0080;
constexpr uint32_t kNcCreate = 0x0081;
constexpr uint32_t kNcDestroy = 0x0082;
constexpr uint32_t kNcCalcSize = 0x0083;
constexpr uint32_t kNcHitTest = 0x0084;
constexpr uint32_t kNcPaint = 0x0085;
constexpr uint32_t kNcActivate = 0x0086;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kSysKeyUp = 0x0105;
constexpr uint32_t kSysCommand = 0x0112;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kCaptureChanged = 0x0215;
constexpr uint32_t kExitSizeMove = 0x0232;
constexpr uint32_t kMouseHover = 0x02A1;
constexpr uint32_t kMouseLeave = 0x02A3;
// Message numbers from kUser up, and from kApp up, are free for the program's own messages.
constexpr uint32_t kUser = 0x0400;
constexpr uint32_t kApp = 0x8000;
}  // namespace wm

namespace vk {
constexpr uint32_t kBack = 0x08;
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kReturn = 0x0D;
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kEnd = 0x23;
constexpr uint32_t kHome = 0x24;
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDelete = 0x2E;
constexpr uint32_t kF4 = 0x73;
}  // namespace vk

namespace ws {
constexpr uint32_t kMaximizeBox = 0x00010000;
constexpr uint32_t kMinimizeBox = 0x00020000;
constexpr uint32_t kThickFrame = 0x00040000;
constexpr uint32_t kSysMenu = 0x00080000;
// This value spans two bits, so a test for a caption needs (style & kCaption) == kCaption; a
// nonzero AND alone also matches either bit by itself.
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kMaximize = 0x01000000;
constexpr uint32_t kClipChildren = 0x02000000;
constexpr uint32_t kClipSiblings = 0x04000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kMinimize = 0x20000000;
constexpr uint32_t kPopup = 0x80000000;
constexpr uint32_t kOverlappedWindow =
    kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox;
}  // namespace ws

namespace cs {
constexpr uint32_t kVRedraw = 0x0001;
constexpr uint32_t kHRedraw = 0x0002;
constexpr uint32_t kDblClks = 0x0008;
}  // namespace cs

namespace sw {
constexpr int kHide = 0;
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kShowNoActivate = 4;
constexpr int kShow = 5;
// This is a show command, unlike ws::kMinimize, which is a style bit; the two namespaces use the
// same names for different kinds of value.
constexpr int kMinimize = 6;
constexpr int kShowNa = 8;
constexpr int kRestore = 9;
}  // namespace sw

// WM_SIZE kinds.
namespace size {
constexpr uintptr_t kRestored = 0;
constexpr uintptr_t kMinimized = 1;
constexpr uintptr_t kMaximized = 2;
}  // namespace size

namespace ht {
// A window procedure returns these from WM_NCHITTEST to say which part of the window lies under
// the pointer.
constexpr intptr_t kClient = 1;
constexpr intptr_t kCaption = 2;
constexpr intptr_t kLeft = 10;
constexpr intptr_t kRight = 11;
constexpr intptr_t kTop = 12;
constexpr intptr_t kTopLeft = 13;
constexpr intptr_t kTopRight = 14;
constexpr intptr_t kBottom = 15;
constexpr intptr_t kBottomLeft = 16;
constexpr intptr_t kBottomRight = 17;
}  // namespace ht

namespace sc {
constexpr uintptr_t kMinimize = 0xF020;
constexpr uintptr_t kMaximize = 0xF030;
constexpr uintptr_t kClose = 0xF060;
constexpr uintptr_t kRestore = 0xF120;
}  // namespace sc

constexpr uintptr_t kMouseLeftButton = 0x0001;  // MK_LBUTTON in mouse messages' wParam
// WM_NCCALCSIZE returns this value, while WM_MOUSEACTIVATE returns kMouseActivateNoActivate.
constexpr intptr_t kWvrRedraw = 0x0300;         // WVR_REDRAW
constexpr int kMouseActivateNoActivate = 3;     // MA_NOACTIVATE

// lParam of mouse messages: x in the low, y in the high signed 16 bits.
constexpr intptr_t MakePoint(int x, int y) {
    // Each coordinate keeps only its low 16 bits: MakePoint(-1, 5) gives 0xFFFF | 0x50000 =
    // 0x0005FFFF, and values outside -32768..32767 do not survive the round trip.
    return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int PointX(intptr_t lParam) {
    // The cast to int16_t sign-extends, so PointX(0x0005FFFF) is -1; points left of or above the
    // client area, as a captured mouse reports them, come back negative.
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}
constexpr int PointY(intptr_t lParam) {
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

}  // namespace platform
