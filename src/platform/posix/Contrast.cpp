#include "platform/Contrast.h"

#include "platform/Environment.h"

namespace platform {

std::optional<ContrastColors> HighContrastColors() {
    const auto on = EnvironmentValue(L"QUILLMARK_HIGH_CONTRAST");
    if (!on || *on != L"1") return std::nullopt;
    // White on black; what is pointed at or pressed turns black on white.
    ContrastColors colors;
    colors.window = 0xFF000000;
    colors.windowText = 0xFFFFFFFF;
    colors.highlight = 0xFFFFFFFF;
    colors.highlightText = 0xFF000000;
    colors.buttonFace = 0xFF000000;
    colors.grayText = 0xFFC0C0C0;
    return colors;
}

}  // namespace platform
