#pragma once
// What a screen reader does with the installer's windows, through a client
// of tools/ on Windows (a11y-client.exe, or a11y-client64.exe, the same
// built for 64 bits): it reads a window's elements, finds the one at a
// point, presses one by its name, and listens to what the installer
// announces.
#ifdef _WIN32
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "platform/Process.h"

namespace e2e {

struct Element {
    std::string name;
    std::string role;
    std::string states;
    std::string value;
    int x = 0, y = 0, width = 0, height = 0;  // in the window's client area

    // What is read out: "NAME" "ROLE" STATES "VALUE".
    std::string Said() const;
    bool Shown() const { return states.find("invisible") == std::string::npos; }
};

// The elements of the installer's window with that title: the window first,
// then its parts in reading order.
std::vector<Element> ReadWindow(const std::string& client, uint32_t processId,
                                const std::string& title);
// What is said of the shown parts, in order.
std::vector<std::string> SaidOfShownParts(const std::vector<Element>& elements);
// The element at a client point of the window.
std::optional<Element> ElementAt(const std::string& client, uint32_t processId,
                                 const std::string& title, int x, int y);
// The default action of the part with that name, as a screen reader's user
// asks for it; false when there is no such part.
bool Press(const std::string& client, uint32_t processId, const std::string& title,
           const std::string& name);
// Gives the part with that name the keyboard focus, as a screen reader's
// user asks for it; false when there is no such part.
bool Focus(const std::string& client, uint32_t processId, const std::string& title,
           const std::string& name);

// Listens to the events of one process while it lives: one line a event,
// "event KIND "NAME" "ROLE" STATES "VALUE"", and after a dialog's start the
// a11y lines of what the dialog shows.
class Listener {
public:
    Listener(const std::string& client, uint32_t processId);  // returns once it listens
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Waits until a line holding the text has come, after line from; its
    // index. Throws when none comes in time.
    size_t WaitFor(const std::string& text, size_t from = 0, int timeoutMs = kWaitMs);
    std::vector<std::string> Lines() const;

private:
    void Read();

    platform::Process process_;
    platform::NativeHandle input_ = platform::kNoHandle;
    platform::NativeHandle output_ = platform::kNoHandle;
    std::thread reader_;
    mutable std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
    bool ended_ = false;
};

}  // namespace e2e
#endif
