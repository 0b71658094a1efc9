#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace a11y_client {

// The visible top-level windows of a process (0: of every process), front to
// back; with a title, only those with exactly that title.
std::vector<HWND> TopLevelWindows(DWORD process, const std::optional<std::wstring>& title);

std::wstring WindowTitle(HWND window);

}  // namespace a11y_client
