// Windows asks a window for its accessible object with WM_GETOBJECT; one
// object per window answers for its whole life, and is cut off from the
// content when the window goes, whoever still holds it.
#include "platform/Accessibility.h"

#include <map>

#include "platform/Com.h"
#include "platform/win32/AccessibleObject.h"
#include "platform/win32/WindowHandles.h"

namespace platform {

namespace {

// The windows of the calling thread that have handed out their object.
std::map<HWND, win32::AccessibleObject*>& Objects() {
    thread_local std::map<HWND, win32::AccessibleObject*> objects;
    return objects;
}

LONG EventObject(AccessibleEvent event) {
    return event == AccessibleEvent::kDialogStart || event == AccessibleEvent::kDialogEnd
               ? OBJID_WINDOW
               : OBJID_CLIENT;
}

DWORD SystemEvent(AccessibleEvent event) {
    switch (event) {
        case AccessibleEvent::kFocus:
            return EVENT_OBJECT_FOCUS;
        case AccessibleEvent::kValueChange:
            return EVENT_OBJECT_VALUECHANGE;
        case AccessibleEvent::kNameChange:
            return EVENT_OBJECT_NAMECHANGE;
        case AccessibleEvent::kStateChange:
            return EVENT_OBJECT_STATECHANGE;
        case AccessibleEvent::kShow:
            return EVENT_OBJECT_SHOW;
        case AccessibleEvent::kHide:
            return EVENT_OBJECT_HIDE;
        case AccessibleEvent::kDialogStart:
            return EVENT_SYSTEM_DIALOGSTART;
        case AccessibleEvent::kDialogEnd:
            return EVENT_SYSTEM_DIALOGEND;
    }
    return 0;
}

}  // namespace

bool AnswerAccessibleRequest(WindowHandle window, uintptr_t wParam, intptr_t lParam,
                             AccessibleContent& content, intptr_t& result) {
    // The object id travels in the low 32 bits, whatever the width of lParam.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    // Handing the object to another process marshals it, which needs COM on
    // this thread; it stays for the thread's life, as the object may.
    thread_local const ComApartment apartment;
    HWND hwnd = win32::ToHwnd(window);
    win32::AccessibleObject*& object = Objects()[hwnd];
    if (!object) object = new win32::AccessibleObject(hwnd, content);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, object);
    if (FAILED(answer)) return false;
    result = answer;
    return true;
}

void DisconnectAccessible(WindowHandle window) {
    auto& objects = Objects();
    const auto found = objects.find(win32::ToHwnd(window));
    if (found == objects.end()) return;
    found->second->Disconnect();
    found->second->Release();
    objects.erase(found);
}

void NotifyAccessible(WindowHandle window, AccessibleEvent event, int element) {
    NotifyWinEvent(SystemEvent(event), win32::ToHwnd(window), EventObject(event),
                   element == 0 ? CHILDID_SELF : element);
}

}  // namespace platform
