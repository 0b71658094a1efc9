#pragma once
// What the installer does to its own process before anything else runs: keep
// planted libraries out of the library search, and report crashes.

namespace platform {

// Win32: system folder first in the library search, the current folder out
// of it, and the system copies of the libraries a planted file beside the
// program could stand in for loaded now, so that a later load by name finds
// them. POSIX: nothing; the dynamic loader never searches the current folder.
void HardenLibrarySearch();

// Called once, on the faulting thread, when the process is about to die of a
// fault nothing handled; the system's default handling ends the process
// afterwards. Win32: the unhandled-exception filter. POSIX: the fatal signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT); on the calling thread they run
// on a stack of their own, so that its stack overflowing is reported too.
using CrashReporter = void (*)();
void InstallCrashFilter(CrashReporter reporter);

}  // namespace platform
