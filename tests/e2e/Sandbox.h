#pragma once
// A home of its own for one installer run: the program copied into a scratch
// folder with its configuration file beside it, and everything the program
// reads about the machine's folders pointed inside that folder (home, temp,
// data folders, lock folder, registry root), so that no run touches the
// machine's real installation or the next run.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace e2e {

class Sandbox {
public:
    explicit Sandbox(const std::filesystem::path& root);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path ProgramFolder() const { return root_ / "program"; }
    // "VarenInstallerConfig.ini" beside the program, section [Install].
    void WriteConfig(const std::string& installSection) const;

    // Starts the program with the switches (again once it has ended); one
    // still running is ended with the sandbox.
    void Start(const std::wstring& switches = L"");
    // A further copy of the program in the same home, run to its end.
    std::optional<uint32_t> RunAnother(const std::wstring& switches = L"") const;
    bool Running();
    // The system's id of the program started last.
    uint32_t ProcessId() const { return process_.Id(); }
    // The exit code once the program has ended, nothing when it did not in time.
    std::optional<uint32_t> WaitExit(int timeoutMs = kWaitMs);
    // Kills the program if it still runs, as a crash or a power cut would,
    // and waits until it has gone.
    void End();

    // Where the installer puts the product unless told otherwise.
    std::wstring DefaultFolder() const;
    // A value of the installation record, "<none>" when there is none.
    std::wstring Recorded(const wchar_t* name) const;
    // What the installers wrote on their standard output and error (the
    // diagnostic lines on Linux).
    std::string Output() const;

private:
    std::wstring CommandLine(const std::wstring& switches) const;
    void StopReading();
    void RemoveOutsideDefaultFolder() const;

    platform::NativeHandle outputRead_ = platform::kNoHandle;
    std::atomic<bool> stopReading_{false};
    std::thread reader_;
    mutable std::mutex outputLock_;
    std::string output_;

    std::filesystem::path root_;
    std::vector<std::unique_ptr<testing_support::ScopedEnvironment>> environment_;
    std::wstring registryRoot_;
    std::unique_ptr<testing_support::ScopedRegistryRoot> registry_;
    platform::Process process_;
    bool started_ = false;
};

// The program's exit code for "another installer is running" (-1).
uint32_t SecondInstanceExitCode();

}  // namespace e2e
