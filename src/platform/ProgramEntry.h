#pragma once
// The program's own start. Each target's system entry point (a file under
// platform/<backend>/entry/, compiled into the program alone) calls it with
// the module instance: the HINSTANCE on Win32, null on POSIX. Its result is
// the exit code.
int ProgramMain(void* instance);
