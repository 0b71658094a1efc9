#pragma once
// Real windows for the toolkit's tests: an installer frame built from markup
// text, that records the notifications and closes it receives, and a pump
// that runs the thread's messages until all those posted so far are handled.
#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "skinui/SkinFrame.h"

namespace skinui_test {

struct Recorded {
    std::wstring type;
    std::wstring sender;
    uint32_t wParam;
    int32_t lParam;
    bool operator==(const Recorded&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Recorded& r);

class TestFrame : public SkinUI::CSkinFrame {
public:
    // markup: the whole window description.
    explicit TestFrame(std::wstring markup);
    ~TestFrame() override;

    // Creates the window, shows it, and waits until it has been laid out
    // and painted once (the root must be named "root").
    bool Open(platform::WindowHandle owner = 0);
    void Notify(SkinUI::TNotifyMsg& msg) override;
    SkinUI::CControlUI* Find(const std::wstring& name) { return pm_.FindControl(name); }
    SkinUI::CPaintManager& Manager() { return pm_; }

    std::vector<Recorded> notes;
    std::vector<uintptr_t> closes;    // the wParam of every WM_CLOSE
    std::vector<uintptr_t> keysSeen;  // what reached ResponseDefaultKeyEvent
    std::function<void(SkinUI::TNotifyMsg&)> onNotify;
    std::function<intptr_t(uint32_t, uintptr_t, intptr_t, bool&)> onMessage;

protected:
    intptr_t OnClose(uintptr_t wParam, intptr_t lParam, bool& handled) override;
    bool ResponseDefaultKeyEvent(uintptr_t key) override;
    intptr_t HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 bool& handled) override;
};

// Runs messages until every message posted before the call has been handled
// (a marker posted last comes back), or the window is gone. False when the
// marker did not come back within a generous time.
bool Pump(platform::WindowHandle window);
// Runs messages until done() holds; false when it did not within ten seconds
// (a timer wakes the loop meanwhile).
bool PumpUntil(platform::WindowHandle window, const std::function<bool()>& done);

// Posts the pointer and the left button as a person would click at (x, y).
void PostClick(platform::WindowHandle window, int x, int y);
// The centre of a control.
int CentreX(SkinUI::CControlUI* control);
int CentreY(SkinUI::CControlUI* control);

}  // namespace skinui_test
