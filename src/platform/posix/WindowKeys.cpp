/*
 * Turns SDL key codes into Win32 virtual-key codes. Ranges come first, then a switch for single
 * keys. Letters, digits and F1 to F12 are found by range. The left and right modifier keys share
 * one code each. Any other key gives 0.
 */
#include "platform/posix/WindowKeys.h"

#include "platform/WindowMessages.h"

namespace platform::sdl {
namespace {

// Win32's codes for the keys WindowMessages.h does not name.
constexpr uint32_t kShift = 0x10;
constexpr uint32_t kControl = 0x11;
constexpr uint32_t kMenu = 0x12;  // Alt
constexpr uint32_t kPageUp = 0x21;
constexpr uint32_t kPageDown = 0x22;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kInsert = 0x2D;
constexpr uint32_t kF1 = 0x70;

}  // namespace

uint32_t VirtualKeyOf(SDL_Keycode key) {
    // Letters and digits: Win32 codes them as their upper-case characters.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    // SDL's digit key codes are the ASCII digits, which are also Win32's codes, so they pass
    // through unchanged.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>(key);
    // F1 to F12 are consecutive in both schemes: SDLK_F3 gives 0x70 + 2 = 0x72.
    if (key >= SDLK_F1 && key <= SDLK_F12) return kF1 + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
        case SDLK_BACKSPACE:
            return vk::kBack;
        case SDLK_TAB:
            return vk::kTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return vk::kReturn;
        case SDLK_ESCAPE:
            return vk::kEscape;
        case SDLK_SPACE:
            return vk::kSpace;
        case SDLK_PAGEUP:
            return kPageUp;
        case SDLK_PAGEDOWN:
            return kPageDown;
        case SDLK_END:
            return vk::kEnd;
        case SDLK_HOME:
            return vk::kHome;
        case SDLK_LEFT:
            return vk::kLeft;
        case SDLK_UP:
            return kUp;
        case SDLK_RIGHT:
            return vk::kRight;
        case SDLK_DOWN:
            return kDown;
        case SDLK_INSERT:
            return kInsert;
        case SDLK_DELETE:
            return vk::kDelete;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return kShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return kControl;
        case SDLK_LALT:
        case SDLK_RALT:
            return kMenu;
        default:
            return 0;
    }
}

}  // namespace platform::sdl
