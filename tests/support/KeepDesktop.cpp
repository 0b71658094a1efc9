// Holds Wine's desktop open for a whole test run. Wine starts its desktop
// process with the first program that opens a window, handing it that
// program's standard error (a test program's output, which ctest waits to
// see closed), and ends it once no program uses the desktop any more, racing
// the next program that opens a window. scripts/test starts this program on
// its own output first: it opens and closes a window, so that the desktop
// runs, says "ready", and stays until the Wine server is ended.
//
//   keep-desktop
#include <windows.h>

#include <cstdio>

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"keep-desktop", 0, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) return 1;
    DestroyWindow(window);
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
