#include <windows.h>

#include "platform/Contrast.h"
#include "platform/Environment.h"

namespace platform {

namespace {

uint32_t SystemColor(int index) {
    const COLORREF color = GetSysColor(index);
    return 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) |
           GetBValue(color);
}

bool SystemHighContrastOn() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof(setting);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(setting), &setting, 0) &&
           (setting.dwFlags & HCF_HIGHCONTRASTON);
}

}  // namespace

std::optional<ContrastColors> HighContrastColors() {
    // QUILLMARK_HIGH_CONTRAST=1 draws with the system's colours as a theme
    // would, where the system's own switch is out of reach (Wine keeps it off).
    const bool forced = EnvironmentValue(L"QUILLMARK_HIGH_CONTRAST") == L"1";
    if (!forced && !SystemHighContrastOn()) return std::nullopt;
    ContrastColors colors;
    colors.window = SystemColor(COLOR_WINDOW);
    colors.windowText = SystemColor(COLOR_WINDOWTEXT);
    colors.highlight = SystemColor(COLOR_HIGHLIGHT);
    colors.highlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
    colors.buttonFace = SystemColor(COLOR_BTNFACE);
    colors.grayText = SystemColor(COLOR_GRAYTEXT);
    return colors;
}

}  // namespace platform
