#include "Watch.h"

#include <deque>
#include <string>
#include <thread>

#include "Accessible.h"
#include "Output.h"

namespace a11y_client {

namespace {

struct Event {
    DWORD kind;
    HWND window;
    LONG object;
    LONG child;
};

// The events not reported yet. Describing an element calls into the other
// process, and while such a call waits the next event can come in: it is
// queued behind the one being reported, so that the lines keep their order.
std::deque<Event> pending;
bool reporting = false;

const char* KindWord(DWORD kind) {
    switch (kind) {
        case EVENT_OBJECT_FOCUS:
            return "focus";
        case EVENT_OBJECT_VALUECHANGE:
            return "value";
        case EVENT_OBJECT_NAMECHANGE:
            return "name";
        case EVENT_OBJECT_STATECHANGE:
            return "state";
        case EVENT_OBJECT_SHOW:
            return "show";
        case EVENT_OBJECT_HIDE:
            return "hide";
        case EVENT_SYSTEM_DIALOGSTART:
            return "dialogstart";
        case EVENT_SYSTEM_DIALOGEND:
            return "dialogend";
        default:
            return nullptr;
    }
}

// A dialog that opens is read out whole: its element, then the elements of
// its client area.
void ReportEvent(const Event& event) {
    const std::string prefix = std::string("event ") + KindWord(event.kind) + " ";
    ComRef<IAccessible> object;
    ReceivedVariant child;
    if (FAILED(AccessibleObjectFromEvent(event.window, static_cast<DWORD>(event.object),
                                         static_cast<DWORD>(event.child), object.Out(),
                                         &child.value)) ||
        !object) {
        Print(prefix + "gone");
        return;
    }
    const long id = child.value.vt == VT_I4 ? child.value.lVal : CHILDID_SELF;
    Print(prefix + ElementText(Describe(*object.Get(), id, event.window)));
    if (event.kind != EVENT_SYSTEM_DIALOGSTART) return;
    try {
        PrintDescendants(*ClientObject(event.window).Get(), event.window);
    } catch (const CallFailed& failure) {
        Report(failure);
    }
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    if (!KindWord(kind) || (object != OBJID_CLIENT && object != OBJID_WINDOW)) return;
    pending.push_back({kind, window, object, child});
    if (reporting) return;
    reporting = true;
    while (!pending.empty()) {
        const Event next = pending.front();
        pending.pop_front();
        ReportEvent(next);
    }
    reporting = false;
}

// Ends the message loop of thread once standard input ends or says "quit".
void StopAtEndOfInput(DWORD thread) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string line;
    char byte = 0;
    DWORD read = 0;
    while (ReadFile(input, &byte, 1, &read, nullptr) && read == 1) {
        if (byte != '\n') {
            line += byte;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "quit") break;
        line.clear();
    }
    PostThreadMessageW(thread, WM_QUIT, 0, 0);
}

}  // namespace

int Watch(DWORD process) {
    // The thread's message queue, before anything can be posted to it.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) return Report({"SetWinEventHook", HRESULT_FROM_WIN32(GetLastError())});
    Print("ready");
    std::thread reader(StopAtEndOfInput, GetCurrentThreadId());
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    reader.join();
    UnhookWinEvent(hook);
    return 0;
}

}  // namespace a11y_client
