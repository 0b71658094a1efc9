// The process entry point: the arguments are read from the process itself,
// as on Win32.
#include "platform/ProgramEntry.h"

int main() {
    return ProgramMain(nullptr);
}
