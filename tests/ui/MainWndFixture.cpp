/*
 * Supplies the pieces the main window tests stand on: a fake machine whose environment callbacks
 * record what the window asks for, a driver that answers each message box, a log of paint-manager
 * notifications, and the fixture that builds, pumps and tears down a real window. The fake's lists
 * sit behind one mutex because its callbacks may run on the window's thread or a worker thread.
 * The constructor clears any recorded installation, redirects the data folders and points the
 * download at a local server that stalls. Open must run before any other fixture call that touches
 * window; the destructor stops the server, then drops the window, then restores the global config.
 */
#include "MainWndFixture.h"

#include <filesystem>
#include <ostream>

#include "WindowFixture.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "skinui/Control.h"
#include "skinui/PaintManager.h"
#include "skinui/Progress.h"
#include "skinui/Resources.h"
#include "ui/MessageBoxWnd.h"
#include "utils/Registry.h"

namespace mainwnd_test {

namespace fs = std::filesystem;

// Both recorded values are overwritten with empty strings, not deleted; the fixture does this
// before and after each test.
void ForgetInstallation() {
    Utils::WriteRegString(L"InstallPath", L"");
    Utils::WriteRegString(L"UnInstallEp", L"");
}

std::ostream& operator<<(std::ostream& out, const Opened& opened) {
    return out << platform::ToUtf8(opened.target) << " in \"" << platform::ToUtf8(opened.folder)
               << "\" show " << opened.show;
}

std::ostream& operator<<(std::ostream& out, const SeenBox& box) {
    return out << platform::ToUtf8(box.skin) << " \"" << platform::ToUtf8(box.text) << "\" \""
               << platform::ToUtf8(box.caption) << "\"";
}

// Every callback captures this, so the machine must outlive the window; the fixture declares
// machine before window, so the window is destroyed first.
InstallEnvironment FakeMachine::Environment() {
    InstallEnvironment environment;
    // The hook runs before the lock is taken, so it may call SetRunning without deadlocking; any
    // name marked running yields 4242, any other 0.
    environment.findProcess = [this](const std::wstring& name) -> uint32_t {
        if (onFindProcess) onFindProcess();
        const std::lock_guard<std::mutex> lock(mutex_);
        return running_.count(name) ? 4242 : 0;
    };
    // Always succeeds and reports freeBytes, which defaults to 100 << 30, that is 100 GiB.
    environment.freeSpace = [this](const std::wstring& folder, uint64_t& bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        freeSpaceAsked_.push_back(folder);
        bytes = freeBytes;
        return true;
    };
    // A set probe replaces the plain network value entirely.
    environment.checkNetwork = [this] { return probe ? probe() : network.load(); };
    // Records each open and reports success, so Launch tests read back target, folder and show
    // code.
    environment.shellOpen = [this](const std::wstring& target, const std::wstring& folder,
                                   int show) {
        const std::lock_guard<std::mutex> lock(mutex_);
        opened_.push_back({target, folder, show});
        return true;
    };
    environment.tickCount = [this] { return tick.load(); };
    environment.adminRights = [this] { return rights; };
    return environment;
}

void FakeMachine::SetRunning(const std::wstring& exeName, bool running) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (running) {
        running_.insert(exeName);
    } else {
        running_.erase(exeName);
    }
}

std::vector<std::wstring> FakeMachine::FreeSpaceAsked() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return freeSpaceAsked_;
}

std::vector<Opened> FakeMachine::OpenedTargets() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

BoxDriver::BoxDriver() {
    // The observer runs for each box the window opens, before its loop starts.
    SetMessageBoxObserver([this](CMessageBoxWnd& box) {
        SkinUI::CPaintManager& manager = box.GetPaintManager();
        auto text = [&manager](const wchar_t* name) {
            const SkinUI::CControlUI* label = manager.FindControl(name);
            // A skin without the label contributes an empty string, as with NetworkTipWnd.xml
            // giving two empty texts.
            return label ? label->GetText() : L"";
        };
        seen.push_back({box.SkinFile(), text(L"textLbl"), text(L"captionLbl")});
        // With the queue empty the box gets the title bar's close button; an answer naming no
        // control clicks nothing.
        std::wstring answer = L"closebtn";
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        // Queued, so that the click arrives once the box runs its own loop.
        if (SkinUI::CControlUI* button = manager.FindControl(answer))
            manager.SendNotify(button, L"click", 0, 0, true);
    });
}

// Cleared so that a box opened after this driver is gone never calls into it.
BoxDriver::~BoxDriver() {
    SetMessageBoxObserver(nullptr);
}

void NotificationLog::Notify(SkinUI::TNotifyMsg& msg) {
    if (msg.type == L"install") installs.push_back(msg.wParam);
    if (msg.type == L"windowinit") laidOut = true;
}

// savedConfig copies the global config before any field below is changed, and the destructor puts
// it back.
MainWindow::MainWindow()
    : roaming(
#ifdef _WIN32
          L"APPDATA",
#else
          L"XDG_CONFIG_HOME",
#endif
          (dir.path() / "roaming").wstring()),
      home(L"HOME", (dir.path() / "home").wstring()),
      savedConfig(GetInstallerConfig()) {
    ForgetInstallation();
    // The windows read their skins from the archive carried in this program.
    SkinUI::SetArchiveKind(true);
    fs::create_directories(dir / "roaming");
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "packages");
    testing_support::WriteFile(dir / "packages" / "QuillmarkSetup.exe", "not a real package");
    // Serves dir/packages on a port of its own; the URL below reads that port.
    server = std::make_unique<testing_support::ServerTool>(
        QM_PACKAGE_SERVER, L"--root " + platform::QuoteArgument((dir / "packages").wstring()));
    InstallerConfig& config = GetInstallerConfig();
    // A share of 0.3 is what the progress tests assume: a finished download shows 30%.
    config.DownloadScale = 0.3;
    config.IsCheckNet = false;
    config.IsEnableAnalytics = false;
    // A download that hangs once it has begun: the progress page stays.
    config.DownloadUrl = L"http://127.0.0.1:" + std::to_wstring(server->port()) +
                         L"/download/QuillmarkSetup.exe?stall=600";
}

MainWindow::~MainWindow() {
    // The server goes first: its end ends the hanging download.
    server->Stop();
    // The window goes before the config is restored, so it never sees the saved values while
    // alive.
    window.reset();
    GetInstallerConfig() = savedConfig;
    ForgetInstallation();
}

// Notification state is reset so that laidOut and installs describe only the new window.
bool MainWindow::Open() {
    window.reset();
    log.laidOut = false;
    log.installs.clear();
    window = std::make_unique<CMainWnd>(machine.Environment());
    if (!window->Create(0, CMainWnd::kTitle, CMainWnd::kStyle, 0)) return false;
    if (!Alive()) return false;
    window->GetPaintManager().AddNotifier(&log);
    // Alive is checked again because a start-up message box may close the window during the pump.
    return PumpUntil([this] { return log.laidOut; }) && Alive();
}

bool MainWindow::Alive() const {
    return window && platform::IsWindowAlive(window->GetHWND());
}

void MainWindow::Status(int code, double value, const wchar_t* text) {
    window->PostStatus(code, value, text);
    Pump();
}

bool MainWindow::PumpUntil(const std::function<bool()>& done) {
    // done is checked once more after the pump stops, so a timeout reports false.
    return skinui_test::PumpUntil(window->GetHWND(), done) && done();
}

void MainWindow::Pump() {
    skinui_test::Pump(window->GetHWND());
}

void MainWindow::Click(const wchar_t* name) {
    SkinUI::CControlUI* control = Find(name);
    ASSERT_NE(control, nullptr) << platform::ToUtf8(name);
    // A page just selected is laid out when the window next paints.
    ASSERT_TRUE(PumpUntil([this, control] {
        return !window->GetPaintManager().IsUpdateNeeded() && !control->IsUpdateNeeded() &&
               control->GetPos().right > control->GetPos().left;
    })) << platform::ToUtf8(name);
    // The click is posted, not sent, so it takes effect only when messages are next pumped.
    skinui_test::PostClick(window->GetHWND(), skinui_test::CentreX(control),
                           skinui_test::CentreY(control));
}

SkinUI::CControlUI* MainWindow::Find(const wchar_t* name) const {
    return window->GetPaintManager().FindControl(name);
}

std::wstring MainWindow::ProgressText() const {
    return Find(L"progressLb")->GetText();
}

int MainWindow::ProgressValue() const {
    // The cast relies on installPrg being a progress control in the skin.
    return static_cast<SkinUI::CProgressUI*>(Find(L"installPrg"))->GetValue();
}

void MainWindow::StartInstalling(const fs::path& folder) {
    ASSERT_TRUE(window->StartInstall(Wide(folder), true, true));
    ASSERT_TRUE(PumpUntil([this] { return Page() == CMainWnd::kProgressPage; }));
}

}  // namespace mainwnd_test
