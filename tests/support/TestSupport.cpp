/*
 * Implements the test helpers. It starts the test program again as a child entry, runs other
 * programs and collects their standard output, and makes scratch folders. It writes policy values
 * and polls for conditions. Several classes set process-wide state (an environment variable, the
 * registry root, the debug-output hook) and restore it in their destructors, so they must end in
 * reverse order of creation. ServerTool and RunProgram share one pipe rule: the parent closes the
 * child's ends right after starting it, so that reads see end of file once the child is done.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/CommandLine.h"
#include "platform/DebugOutput.h"
#include "platform/Environment.h"
#include "platform/Pipe.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace testing_support {

platform::Process StartChild(const std::string& name, const std::vector<std::string>& args,
                             const platform::SpawnOptions& options) {
    // For example, name "copy" with args {"x"} gives the program's quoted path, then --child=copy,
    // then x as QuoteArgument renders it.
    std::wstring commandLine =
        L"\"" + platform::ModuleFileName() + L"\" --child=" + platform::FromUtf8(name);
    for (const auto& arg : args)
        commandLine += L" " + platform::QuoteArgument(platform::FromUtf8(arg));
    platform::Process process;
    // Throws instead of returning a Process that never started.
    if (!process.Start(commandLine, options))
        throw std::runtime_error("cannot start child " + name);
    return process;
}

uint32_t RunChild(const std::string& name, const std::vector<std::string>& args) {
    return StartChild(name, args).Wait();
}

ProgramResult RunProgram(const std::wstring& commandLine) {
    platform::NativeHandle readEnd, writeEnd;
    // Only standard output goes to the pipe; standard error is not captured.
    if (!platform::CreatePipe(readEnd, writeEnd)) throw std::runtime_error("no pipe");
    platform::SpawnOptions options;
    options.stdOut = writeEnd;
    platform::Process process;
    const bool started = process.Start(commandLine, options);
    // The parent's write end is closed at once, so the read loop ends when the program closes its
    // own copy.
    platform::CloseHandle(writeEnd);
    ProgramResult result;
    if (started) {
        char buffer[4096];
        // Output is read to the end before Wait, so a program that fills the pipe is not left
        // blocked while the parent waits for it to exit.
        for (long n; (n = platform::ReadHandle(readEnd, buffer, sizeof buffer)) > 0;) {
            result.output.append(buffer, static_cast<size_t>(n));
        }
    }
    platform::CloseHandle(readEnd);
    // The read end is already closed on this path before the exception is thrown.
    if (!started) throw std::runtime_error("cannot start program");
    result.exitCode = process.Wait();
    return result;
}

std::wstring StorePolicy(platform::PolicyScope scope, const std::wstring& name,
                         const std::wstring& value, [[maybe_unused]] const wchar_t* type,
                         [[maybe_unused]] const wchar_t* view) {
    const bool machine = scope == platform::PolicyScope::kMachine;
#ifdef _WIN32
    // The key lies under the current registry root, so a stored policy stays inside this run's own
    // root.
    const std::wstring key = (machine ? L"HKEY_LOCAL_MACHINE\\" : L"HKEY_CURRENT_USER\\") +
                             platform::RegistryRoot() +
                             L"\\SOFTWARE\\Policies\\VarenSoft\\Quillmark";
    const ProgramResult result =
        RunProgram(L"reg add " + platform::QuoteArgument(key) + L" /v " + name + L" /t " + type +
                   L" /d " + value + L" /f " + view);
    if (result.exitCode != 0) throw std::runtime_error("reg.exe could not store the policy");
    return key;
#else
    // POSIX has only the machine policy file, so user scope throws.
    if (!machine) throw std::runtime_error("no user policies here");
    const std::filesystem::path folder =
        std::filesystem::path(platform::RegistryRoot()) / "etc" / "quillmark";
    std::filesystem::create_directories(folder);
    // A section of another name first: only [Policies] counts.
    WriteFile(folder / "policy.ini", "[Other]\n" + platform::ToUtf8(name) + "=1\n[Policies]\n" +
                                         platform::ToUtf8(name) + "=" + platform::ToUtf8(value) +
                                         "\n");
    // The returned text is the file path followed by the section name.
    return (folder / "policy.ini").wstring() + L" [Policies]";
#endif
}

// The process id and a random number keep concurrent test runs in separate folders.
ScratchDir::ScratchDir() {
    std::random_device random;
    std::string leaf =
        "qm-test-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(random());
    path_ = std::filesystem::temp_directory_path() / leaf;
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // Uses the error_code overload so a failed removal cannot throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    // Opened in binary mode so the bytes are written as given. Write errors are not reported.
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScopedEnvironment::ScopedEnvironment(const std::wstring& name,
                                     const std::optional<std::wstring>& value)
    : name_(name), saved_(platform::EnvironmentValue(name)) {
    platform::SetEnvironmentValue(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    platform::SetEnvironmentValue(name_, saved_);
}

namespace {
// Random as well as the process id: a root left behind by a crashed run of a
// process with the same id is never taken for this one. On Win32 directly
// below "Software", so that removing it leaves no trace, not even an empty
// "VarenSoft" key on a machine without the product.
std::wstring FreshRegistryRoot() {
    std::random_device random;
    const std::wstring leaf = L"QuillmarkTest-" + std::to_wstring(platform::CurrentProcessId()) +
                              L"-" + std::to_wstring(random());
#ifdef _WIN32
    return L"Software\\" + leaf;
#else
    return (std::filesystem::temp_directory_path() / leaf).wstring();
#endif
}
}  // namespace

ProgramRegistryRoot::ProgramRegistryRoot() {
    // A non-empty root was supplied from outside, so made_ stays empty and the destructor removes
    // nothing.
    if (!platform::RegistryRoot().empty()) return;
    made_ = FreshRegistryRoot();
    if (!platform::SetRegistryRoot(made_)) throw std::runtime_error("cannot set the registry root");
}

ProgramRegistryRoot::~ProgramRegistryRoot() {
    if (made_.empty()) return;
    // The root is cleared before removal, so nothing is left pointing at a removed root.
    platform::SetRegistryRoot(L"");
    platform::RemoveRegistryRoot(made_);
}

ScopedRegistryRoot::ScopedRegistryRoot(const std::wstring& root)
    : saved_(platform::RegistryRoot()) {
    // The previous root is put back in the destructor, so nested scopes unwind in order.
    platform::SetRegistryRoot(root);
}

ScopedRegistryRoot::~ScopedRegistryRoot() {
    platform::SetRegistryRoot(saved_);
}

namespace {
// The lock guards g_lines between the hook, which may run on any thread, and Lines.
std::mutex g_linesLock;
std::vector<std::wstring> g_lines;

void CaptureLine(const std::wstring& line) {
    std::lock_guard<std::mutex> lock(g_linesLock);
    g_lines.push_back(line);
}
}  // namespace

LogCapture::LogCapture() {
    {
        std::lock_guard<std::mutex> lock(g_linesLock);
        // Each capture starts empty. There is only one hook, so one capture is active at a time.
        g_lines.clear();
    }
    platform::SetDebugOutputHook(CaptureLine);
}

LogCapture::~LogCapture() {
    // Unhooking leaves the collected lines in place until the next capture clears them.
    platform::SetDebugOutputHook(nullptr);
}

std::vector<std::wstring> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(g_linesLock);
    // Returns a copy taken under the lock, so callers can read it while capture goes on.
    return g_lines;
}

bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The predicate is always tried at least once, even with a zero timeout, and then every 5 ms
    // until the deadline passes.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::filesystem::path ProgramFolder() {
    return std::filesystem::path(platform::ModuleFileName()).parent_path();
}

std::filesystem::path ToolPath(const std::string& fileName) {
    // For example, with the test program in build/tests, this gives build/tools/<fileName>.
    return ProgramFolder().parent_path() / "tools" / fileName;
}

ServerTool::ServerTool(const std::string& fileName, const std::wstring& arguments) {
    const std::wstring commandLine = platform::QuoteArgument(ToolPath(fileName).wstring()) + L" " +
                                     arguments + L" --exit-on-eof";
    platform::NativeHandle inRead, outRead, outWrite;
    // The parent keeps the write end in input_; the tool reads from inRead.
    if (!platform::CreatePipe(inRead, input_)) throw std::runtime_error("no pipe for " + fileName);
    // If the second pipe fails, both ends of the first are closed before throwing.
    if (!platform::CreatePipe(outRead, outWrite)) {
        platform::CloseHandle(inRead);
        platform::CloseHandle(input_);
        throw std::runtime_error("no pipe for " + fileName);
    }
    platform::SpawnOptions spawn;
    spawn.stdIn = inRead;
    spawn.stdOut = outWrite;
    const bool started = process_.Start(commandLine, spawn);
    // The parent's copies of the child's ends are closed so that end of file arrives once the tool
    // is gone.
    platform::CloseHandle(inRead);
    platform::CloseHandle(outWrite);
    std::string line;
    char c;
    while (started && platform::ReadHandle(outRead, &c, 1) == 1 && c != '\n') line += c;
    platform::CloseHandle(outRead);
    // Drops the carriage return of a CRLF line ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // rfind at position 0 tests whether the line starts with "port=".
    if (line.rfind("port=", 0) != 0) {
        Stop();
        throw std::runtime_error(fileName + " did not start: " + line);
    }
    // For example, "port=8080" gives 8080.
    port_ = std::stoi(line.substr(5));
}

ServerTool::~ServerTool() {
    Stop();
}

void ServerTool::Stop() {
    // Returns when no input pipe was made.
    if (input_ == platform::kNoHandle) return;
    platform::CloseHandle(input_);
    // Closing input_ gives the tool end of file; the wait then lasts until it exits.
    process_.Wait();
}

}  // namespace testing_support
