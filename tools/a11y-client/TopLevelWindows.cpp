/*
 * EnumWindows calls Consider for each top-level window, with a Search handed through the LPARAM.
 * Consider keeps the visible windows of the requested process, filtered by exact title when one is
 * given, in the order of the enumeration.
 */
#include "TopLevelWindows.h"

namespace a11y_client {

namespace {

struct Search {
    DWORD process;
    const std::optional<std::wstring>& title;
    std::vector<HWND> found;
};

BOOL CALLBACK Consider(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // A process of 0 matches windows of every process.
    if (!IsWindowVisible(window) || (search.process != 0 && process != search.process)) return TRUE;
    if (!search.title || WindowTitle(window) == *search.title) search.found.push_back(window);
    // Always answers TRUE, so the enumeration runs through every window.
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD process, const std::optional<std::wstring>& title) {
    Search search{process, title, {}};
    EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowTitle(HWND window) {
    // Makes room for the terminator that GetWindowTextW writes, then shrinks the string to the
    // count it actually copied.
    std::wstring title(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(
        static_cast<size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return title;
}

}  // namespace a11y_client
