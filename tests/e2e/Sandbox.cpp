#include "Sandbox.h"

#include <atomic>
#include <stdexcept>

#include "platform/CommandLine.h"
#include "platform/DataFolders.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/Pipe.h"
#include "platform/ProgramFolders.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "utils/Identity.h"
#include "utils/Registry.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::wstring Wide(const fs::path& path) {
    return path.wstring();
}

// The variables that name the folders the program works in.
std::vector<std::pair<std::wstring, fs::path>> FolderVariables(const fs::path& root) {
#ifdef _WIN32
    return {{L"TEMP", root / "tmp"},
            {L"TMP", root / "tmp"},
            {L"APPDATA", root / "appdata"},
            {L"LOCALAPPDATA", root / "localappdata"}};
#else
    return {{L"HOME", root / "home"},
            {L"TMPDIR", root / "tmp"},
            {L"XDG_CONFIG_HOME", root / "home" / ".config"},
            {L"XDG_DATA_HOME", root / "home" / ".local" / "share"},
            {L"XDG_RUNTIME_DIR", root / "run"}};
#endif
}

std::wstring NewRegistryRoot(const fs::path& root) {
#ifdef _WIN32
    // A key of its own below the test program's root, which goes with it.
    static std::atomic<int> counter{0};
    (void)root;
    return platform::RegistryRoot() + L"\\e2e-" + std::to_wstring(++counter);
#else
    return Wide(root / "registry");
#endif
}

}  // namespace

uint32_t SecondInstanceExitCode() {
#ifdef _WIN32
    return static_cast<uint32_t>(-1);
#else
    return 255;  // -1 as the system keeps an exit status
#endif
}

Sandbox::Sandbox(const fs::path& root) : root_(root) {
    fs::create_directories(ProgramFolder());
    fs::copy_file(QM_INSTALLER, ProgramFolder() / fs::path(QM_INSTALLER).filename());
    // The tracker keeps its state, and the records it could not send yet, in
    // the folder that the Set.ini beside its installer names: here the
    // sandbox's own, so that no case sends what an earlier one left behind.
    // Its default folder would not do on Win32: the shell's local application
    // data, which no variable moves, is the whole prefix's.
    testing_support::WriteFile(
        ProgramFolder() / "Set.ini",
        "[Install]\r\nKXAnalyticsIni=" +
            (root_ / "analytics" / "Quillmark.downloader_KXSConfigure.ini").string() + "\r\n");
    for (const auto& [name, folder] : FolderVariables(root_)) {
        fs::create_directories(folder);
        environment_.push_back(
            std::make_unique<testing_support::ScopedEnvironment>(name, Wide(folder)));
    }
#ifndef _WIN32
    // SDL's session-bus connection keeps a buffer of libdbus's to the end; a
    // sanitized installer would otherwise leave with the leak checker's code.
    testing_support::WriteFile(root_ / "lsan.supp", "leak:libdbus-1.so\n");
    const std::wstring leakOptions = platform::EnvironmentValue(L"LSAN_OPTIONS").value_or(L"");
    environment_.push_back(std::make_unique<testing_support::ScopedEnvironment>(
        L"LSAN_OPTIONS", leakOptions + (leakOptions.empty() ? L"" : L":") + L"suppressions=" +
                             Wide(root_ / "lsan.supp")));
#endif
    registryRoot_ = NewRegistryRoot(root_);
    registry_ = std::make_unique<testing_support::ScopedRegistryRoot>(registryRoot_);
    RemoveOutsideDefaultFolder();
}

// Where the installer does not run as an administrator under Wine, its default
// folder is the test prefix's program files folder, which no variable moves:
// the files the cases put there go before and after each run, and the folder
// with them unless another program keeps files of its own there.
void Sandbox::RemoveOutsideDefaultFolder() const {
    const fs::path folder = DefaultFolder();
    if (folder.wstring().rfind(root_.wstring(), 0) == 0) return;
    std::error_code error;
    for (const char* name : {"product.txt", "args.txt"}) fs::remove(folder / name, error);
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename() != "set.ini") return;
    }
    fs::remove_all(folder, error);
}

Sandbox::~Sandbox() {
    End();
    StopReading();
    RemoveOutsideDefaultFolder();
    registry_.reset();
#ifdef _WIN32
    platform::RemoveRegistryRoot(registryRoot_);
#endif
}

void Sandbox::WriteConfig(const std::string& installSection) const {
    testing_support::WriteFile(ProgramFolder() / "VarenInstallerConfig.ini",
                               "[Install]\n" + installSection);
}

std::wstring Sandbox::CommandLine(const std::wstring& switches) const {
    const fs::path program = ProgramFolder() / fs::path(QM_INSTALLER).filename();
    return platform::QuoteArgument(Wide(program)) + (switches.empty() ? L"" : L" " + switches);
}

void Sandbox::Start(const std::wstring& switches) {
    if (Running()) throw std::logic_error("the sandbox's installer runs already");
    StopReading();
    platform::NativeHandle outputWrite = platform::kNoHandle;
    if (!platform::CreatePipe(outputRead_, outputWrite)) throw std::runtime_error("no pipe");
    platform::SpawnOptions options;
    options.stdOut = outputWrite;
    options.stdErr = outputWrite;
    const bool started = process_.Start(CommandLine(switches), options);
    platform::CloseHandle(outputWrite);
    if (!started) throw std::runtime_error("cannot start the installer");
    started_ = true;
    stopReading_ = false;
    reader_ = std::thread([this] {
        char buffer[4096];
        while (!stopReading_) {
            if (!platform::WaitReadable(outputRead_, 100)) continue;
            const long n = platform::ReadHandle(outputRead_, buffer, sizeof buffer);
            if (n <= 0) break;
            const std::lock_guard<std::mutex> lock(outputLock_);
            output_.append(buffer, static_cast<size_t>(n));
        }
    });
}

// Programs the installer started may hold the pipe after it has gone.
void Sandbox::StopReading() {
    stopReading_ = true;
    if (reader_.joinable()) reader_.join();
    platform::CloseHandle(outputRead_);
}

std::string Sandbox::Output() const {
    const std::lock_guard<std::mutex> lock(outputLock_);
    return output_;
}

std::optional<uint32_t> Sandbox::RunAnother(const std::wstring& switches) const {
    platform::Process another;
    if (!another.Start(CommandLine(switches)))
        throw std::runtime_error("cannot start the installer");
    return another.WaitFor(kWaitMs);
}

bool Sandbox::Running() {
    return started_ && process_.ExitCode() == platform::kStillActive;
}

std::optional<uint32_t> Sandbox::WaitExit(int timeoutMs) {
    if (!started_) return std::nullopt;
    return process_.WaitFor(timeoutMs);
}

// An installer still running when a test has failed is ended, so that it
// holds no window or instance guard into the next test.
void Sandbox::End() {
    if (!Running()) return;
    process_.Kill();
    WaitExit();
}

std::wstring Sandbox::DefaultFolder() const {
    std::wstring user;
    const bool administrator =
        Utils::GetConsoleUserName(user) && Utils::IsUserAdmin(user) && Utils::IsAdmin();
    const std::wstring base = administrator
                                  ? platform::JoinPath(platform::RoamingAppDataFolder(), L"inkwell")
                                  : platform::ProgramFilesFolder();
    return platform::JoinPath(base, L"Quillmark");
}

std::wstring Sandbox::Recorded(const wchar_t* name) const {
    uint32_t type = 0;
    std::wstring text;
    return Utils::ReadRegString(name, type, text) ? text : L"<none>";
}

}  // namespace e2e
