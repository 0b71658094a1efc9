#pragma once
// The commands of the client. They throw CallFailed when a call fails.
#include <windows.h>

#include <optional>
#include <string>

namespace a11y_client {

// The top-level windows a command looks at.
struct Target {
    DWORD process = 0;  // 0: every process
    std::optional<std::wstring> title;
};

// Prints the tree of every target window; 1 when there is none.
int Tree(const Target& target);

// Prints the element at a point of the first target window's client area; 1
// when there is no such window or no window at all at the point.
int Point(const Target& target, POINT point);

enum class Action { kDefault, kFocus };

// Does the action on the first element with that name; 1 when there is none.
int Act(const Target& target, const std::wstring& name, Action action);

}  // namespace a11y_client
