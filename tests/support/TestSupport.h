#pragma once
// Shared pieces of the test programs: child entries (the test program starts
// itself again to play a second process), scratch folders and log capture.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Policy.h"
#include "platform/Process.h"

namespace testing_support {

// A child entry runs instead of the tests when the program is started with
// "--child=<name>"; its arguments follow, and its result is the exit code.
using ChildEntry = int (*)(const std::vector<std::string>& args);
bool RegisterChildEntry(const char* name, ChildEntry entry);

#define QM_CHILD_ENTRY(name)                                            \
    static int name##ChildEntry(const std::vector<std::string>& args);  \
    static const bool name##ChildRegistered =                           \
        ::testing_support::RegisterChildEntry(#name, name##ChildEntry); \
    static int name##ChildEntry([[maybe_unused]] const std::vector<std::string>& args)

// Starts this test program as the named child entry with the given arguments.
platform::Process StartChild(const std::string& name, const std::vector<std::string>& args,
                             const platform::SpawnOptions& options = {});
// Runs it to its end and returns the exit code.
uint32_t RunChild(const std::string& name, const std::vector<std::string>& args);

// A folder of its own for one test, removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Sets an environment variable (no value removes it) while it lives, for this
// process and the processes it starts, then gives the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::wstring& name, const std::optional<std::wstring>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring name_;
    std::optional<std::wstring> saved_;
};

// Every test program keeps its registry values under a root of its own (a key
// below HKEY_CURRENT_USER on Win32, a scratch folder elsewhere), so that no
// test reads or writes the record of an installed copy. main() holds one for
// the whole run; the processes it starts inherit the root and leave it alone.
class ProgramRegistryRoot {
public:
    ProgramRegistryRoot();   // a fresh root, unless the environment names one
    ~ProgramRegistryRoot();  // removes the root it made
    ProgramRegistryRoot(const ProgramRegistryRoot&) = delete;
    ProgramRegistryRoot& operator=(const ProgramRegistryRoot&) = delete;

private:
    std::wstring made_;
};

// Sets the registry root while it lives ("" is the product's default place),
// then gives the previous root back.
class ScopedRegistryRoot {
public:
    explicit ScopedRegistryRoot(const std::wstring& root);
    ~ScopedRegistryRoot();
    ScopedRegistryRoot(const ScopedRegistryRoot&) = delete;
    ScopedRegistryRoot& operator=(const ScopedRegistryRoot&) = delete;

private:
    std::wstring saved_;
};

// Stores an administrator's policy value under the current registry root, as
// their tools would: on Win32 with reg.exe, as the given type, in the given
// view; on POSIX in the policy file (machine policies only; the file gets
// the one entry). Returns the place in the form platform::PolicyLocation
// gives it; throws when the value cannot be stored.
std::wstring StorePolicy(platform::PolicyScope scope, const std::wstring& name,
                         const std::wstring& value, const wchar_t* type = L"REG_DWORD",
                         const wchar_t* view = L"/reg:64");

// Collects the lines of the debug-output channel while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::wstring> Lines() const;
};

// The Linux shell. A Windows test program under Wine starts it too: Wine runs
// a Linux program it is asked to start, though without a handle to wait on.
#ifdef _WIN32
inline constexpr wchar_t kLinuxShell[] = L"Z:\\bin\\sh";
#else
inline constexpr wchar_t kLinuxShell[] = L"/bin/sh";
#endif

// Runs a program to its end with its standard output on a pipe.
struct ProgramResult {
    uint32_t exitCode = 0;
    std::string output;
};
ProgramResult RunProgram(const std::wstring& commandLine);

// Polls until the predicate holds or the time is up.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs = 10000);

// The folder of the running test program (tools are built beside the tests'
// parent folder, in tools/).
std::filesystem::path ProgramFolder();
// A program of tools/ by its file name.
std::filesystem::path ToolPath(const std::string& fileName);

// A server program of tools/ for one test: started with the given arguments
// and "--exit-on-eof", its first output line "port=N" read, and ended by
// closing its standard input (Stop, or the destructor).
class ServerTool {
public:
    ServerTool(const std::string& fileName, const std::wstring& arguments);
    ~ServerTool();
    ServerTool(const ServerTool&) = delete;
    ServerTool& operator=(const ServerTool&) = delete;

    int port() const { return port_; }
    void Stop();

private:
    platform::Process process_;
    platform::NativeHandle input_ = platform::kNoHandle;
    int port_ = 0;
};

}  // namespace testing_support
