#pragma once
// Input that the manager hands to one control: the window's mouse, keyboard,
// focus and timer messages, turned into events of the control they concern.
#include <cstdint>

namespace SkinUI {

class CControlUI;

enum class EventType {
    MouseEnter,
    MouseLeave,
    MouseMove,
    ButtonDown,
    DoubleClick,
    ButtonUp,
    KeyDown,
    Char,
    SetFocus,
    KillFocus,
    Timer,
    SetCursor,
    ContextMenu,
};

struct TEventUI {
    EventType type = EventType::MouseMove;
    CControlUI* sender = nullptr;
    uint32_t timestamp = 0;
    int x = 0;  // mouse point, client coordinates
    int y = 0;
    wchar_t key = 0;       // the virtual key of KeyDown, the character of Char
    uintptr_t wParam = 0;  // the timer id of Timer
    intptr_t lParam = 0;
};

}  // namespace SkinUI
