#pragma once
// SDL's key codes as the Win32 virtual-key codes the toolkit expects.
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// 0 for a key the toolkit has no use for.
uint32_t VirtualKeyOf(SDL_Keycode key);

}  // namespace platform::sdl
