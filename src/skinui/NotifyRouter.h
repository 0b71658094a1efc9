#pragma once
// Routes notifications to the handlers a window class declares: one table per
// class, linked to the table of its base class. An entry matches a type
// (compared without case) and a control name, or any control when the name is
// empty; within one table the entry naming the sender wins over one for any
// control, and the first table (from the class towards its bases) with a
// match decides.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "skinui/Notify.h"

namespace SkinUI {

class CNotifyRouter;

struct TNotifyMapEntry {
    std::wstring type;
    std::wstring controlName;  // empty: any control
    std::function<void(CNotifyRouter& window, TNotifyMsg& msg)> handler;
};

struct TNotifyMap {
    const TNotifyMap* base = nullptr;
    std::vector<TNotifyMapEntry> entries;
};

// An entry whose handler takes the whole notification.
template <class Window>
TNotifyMapEntry OnNotify(std::wstring type, std::wstring controlName,
                         void (Window::*handler)(TNotifyMsg&)) {
    return {std::move(type), std::move(controlName),
            [handler](CNotifyRouter& w, TNotifyMsg& m) { (static_cast<Window&>(w).*handler)(m); }};
}

// An entry whose handler takes the notification's two parameters.
template <class Window>
TNotifyMapEntry OnNotifyParams(std::wstring type, std::wstring controlName,
                               void (Window::*handler)(uint32_t wParam, int32_t lParam)) {
    return {std::move(type), std::move(controlName), [handler](CNotifyRouter& w, TNotifyMsg& m) {
                (static_cast<Window&>(w).*handler)(m.wParam, m.lParam);
            }};
}

class CNotifyRouter {
public:
    virtual ~CNotifyRouter() = default;

    // Dispatches through the maps; false when no entry matched.
    bool NotifyPump(TNotifyMsg& msg);
    // A notification carrying this virtual window name goes to router.
    void AddVirtualWnd(const std::wstring& name, CNotifyRouter* router);

protected:
    // The class's own table; null for none.
    virtual const TNotifyMap* GetNotifyMap() const { return nullptr; }

private:
    bool DispatchByMaps(TNotifyMsg& msg);

    std::map<std::wstring, CNotifyRouter*> virtualWnds_;
};

}  // namespace SkinUI
