#pragma once
// A real main window on the test display, with a stand-in for the machine
// around it (running programs, free space, network, shell, clock, rights), a
// driver that answers every message box it opens as the test says, and a
// package server whose download never ends, so that the progress page stays
// until the test moves on.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "config/InstallerConfig.h"
#include "skinui/Notify.h"
#include "support/TestSupport.h"
#include "ui/InstallEnvironment.h"
#include "ui/MainWnd.h"

namespace mainwnd_test {

struct Opened {
    std::wstring target;
    std::wstring folder;
    int show;
    bool operator==(const Opened&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Opened& opened);

class FakeMachine {
public:
    InstallEnvironment Environment();

    void SetRunning(const std::wstring& exeName, bool running);
    std::vector<std::wstring> FreeSpaceAsked() const;
    std::vector<Opened> OpenedTargets() const;

    std::atomic<uint64_t> freeBytes{uint64_t{100} << 30};
    std::atomic<uint32_t> network{0};
    std::atomic<uint32_t> tick{1000};
    AdminRights rights{true, true};
    // Runs at every process lookup, on the window's thread.
    std::function<void()> onFindProcess;
    // Stands in for the network probe when set; on the worker thread.
    std::function<uint32_t()> probe;

private:
    mutable std::mutex mutex_;
    std::set<std::wstring> running_;
    std::vector<std::wstring> freeSpaceAsked_;
    std::vector<Opened> opened_;
};

struct SeenBox {
    std::wstring skin;
    std::wstring text;
    std::wstring caption;
    bool operator==(const SeenBox&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SeenBox& box);

// Answers each message box with the next button of answers ("okBtn",
// "cancelBtn", "closebtn"), clicked as a person would; the title bar's close
// button when none is left.
class BoxDriver {
public:
    BoxDriver();
    ~BoxDriver();
    std::deque<std::wstring> answers;
    std::vector<SeenBox> seen;
};

class NotificationLog : public SkinUI::INotifyReceiver {
public:
    void Notify(SkinUI::TNotifyMsg& msg) override;
    // The wParam of every "install" notification, in order.
    std::vector<uint32_t> installs;
    bool laidOut = false;
};

// Forgets the installation a test recorded (the tests of one program share
// its registry root), so that the next window finds none.
void ForgetInstallation();

class MainWindow : public ::testing::Test {
protected:
    MainWindow();
    ~MainWindow() override;

    // Creates, shows and lays out the window; false when it closed meanwhile
    // (a message box at start-up may close it).
    bool Open();
    bool Alive() const;
    // Posts a pipeline event and lets the window handle it.
    void Status(int code, double value = 0, const wchar_t* text = L"");
    // Runs messages until what is asked for holds (false after ten seconds).
    bool PumpUntil(const std::function<bool()>& done);
    // Runs every message posted so far.
    void Pump();
    // Clicks the middle of a named control.
    void Click(const wchar_t* name);
    SkinUI::CControlUI* Find(const wchar_t* name) const;
    std::wstring ProgressText() const;
    int ProgressValue() const;
    int Page() const { return window->CurrentPage(); }
    // Moves to the progress page through a real install request into
    // folder; the download then hangs until the test ends.
    void StartInstalling(const std::filesystem::path& folder);
    std::wstring Wide(const std::filesystem::path& path) const { return path.wstring(); }

    testing_support::ScratchDir dir;
    testing_support::ScopedEnvironment roaming;
    testing_support::ScopedEnvironment home;
    InstallerConfig savedConfig;
    std::unique_ptr<testing_support::ServerTool> server;
    FakeMachine machine;
    BoxDriver boxes;
    NotificationLog log;
    std::unique_ptr<CMainWnd> window;
};

}  // namespace mainwnd_test
