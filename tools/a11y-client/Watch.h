#pragma once
#include <windows.h>

namespace a11y_client {

// Prints "ready", then the accessibility events of the process (0: of every
// process) as they come, until standard input ends or says "quit".
int Watch(DWORD process);

}  // namespace a11y_client
