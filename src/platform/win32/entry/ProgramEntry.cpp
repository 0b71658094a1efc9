// The GUI entry point: the text command line it is handed is not used, the
// program reads the process command line itself.
#include <windows.h>

#include "platform/ProgramEntry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return ProgramMain(instance);
}
