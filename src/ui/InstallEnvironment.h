#pragma once
// What the main window asks of the machine around it: running programs, free
// space, the network, the shell, the clock and the user's rights. The window
// takes them as one record, so that a test can stand in for the machine.
#include <cstdint>
#include <functional>
#include <string>

struct AdminRights {
    bool consoleUser = false;  // the user at the console is an administrator
    bool process = false;      // this process runs with administrator rights
};

struct InstallEnvironment {
    // The id of a running program with that executable name, 0 when none.
    std::function<uint32_t(const std::wstring& exeName)> findProcess;
    // Free bytes for this user on the volume of the folder; false when the
    // system cannot say.
    std::function<bool(const std::wstring& folder, uint64_t& freeBytes)> freeSpace;
    // The network probe's answer (0x10000 or more: unusable). Called on the
    // window's worker thread, with COM initialised there.
    std::function<uint32_t()> checkNetwork;
    // Opens an address or starts a program, as the shell's "open" does.
    std::function<bool(const std::wstring& target, const std::wstring& workingFolder, int show)>
        shellOpen;
    // Milliseconds, wrapping at 2^32.
    std::function<uint32_t()> tickCount;
    std::function<AdminRights()> adminRights;
};

// The real machine.
InstallEnvironment SystemEnvironment();

// The id of a running process with that executable file name (exact), or 0.
uint32_t FindProcess(const std::wstring& exeName);
