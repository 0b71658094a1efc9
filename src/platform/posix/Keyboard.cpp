/*
 * Reads the Shift state and the clipboard text through SDL.
 */
#include <SDL2/SDL.h>

#include "platform/Keyboard.h"
#include "platform/Text.h"

namespace platform {

bool IsShiftKeyDown() {
    return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

std::wstring ClipboardText() {
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return {};
    std::wstring text = FromUtf8(utf8);
    // SDL allocates the clipboard text; it is freed only after it has been copied into the wide
    // string.
    SDL_free(utf8);
    return text;
}

}  // namespace platform
