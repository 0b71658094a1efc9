#pragma once
// A high-contrast theme: when the person runs one, windows draw with its few
// colours instead of their own artwork.
#include <cstdint>
#include <optional>

namespace platform {

// Colours as 0xAARRGGBB, alpha 255.
struct ContrastColors {
    uint32_t window = 0;
    uint32_t windowText = 0;
    uint32_t highlight = 0;
    uint32_t highlightText = 0;
    uint32_t buttonFace = 0;
    uint32_t grayText = 0;
};

// The theme's colours while one is on, nothing otherwise. Win32: the
// system's colours while its high-contrast setting is on, or while
// QUILLMARK_HIGH_CONTRAST=1; elsewhere QUILLMARK_HIGH_CONTRAST=1 gives a
// fixed black-and-white set.
std::optional<ContrastColors> HighContrastColors();

}  // namespace platform
