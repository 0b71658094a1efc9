// The installer's process from start to end, in its fixed order: hardening,
// the crash filter, libcurl, the single-instance guard, the command line,
// analytics, the toolkit, then the main window until it closes (or, for
// -silent=true, the unattended install instead of toolkit and window), and
// the shut-down in the reverse order of need.
#include <memory>

#include "analytics/tracker/InstallerAnalytics.h"
#include "app/ExitCodes.h"
#include "app/SilentInstall.h"
#include "config/InstallerConfig.h"
#include "download/CurlSetup.h"
#include "platform/ProcessSafety.h"
#include "platform/ProgramEntry.h"
#include "skinui/Resources.h"
#include "ui/MainWnd.h"
#include "utils/DebugLog.h"
#include "utils/NamedMutex.h"

namespace {

// The configuration is complete before the entry routine runs.
[[maybe_unused]] const bool configurationLoaded = (LoadConfiguration(), true);

constexpr const wchar_t* kInstanceGuard = L"Installer_Quillmark";

void ReportCrash() {
    varen::tracking::ReportTask(L"崩溃退出", L"", {{L"AB", L"IN"}}, 0);
    varen::tracking::ReportCrash();
}

}  // namespace

int ProgramMain(void* instance) {
    platform::HardenLibrarySearch();
    platform::InstallCrashFilter(&ReportCrash);
    InitLibcurl(GetInstallerConfig());

    // A second installer leaves at once, showing nothing.
    Utils::NamedMutex guard(kInstanceGuard);
    guard.Acquire();
    if (!guard.Held()) return kExitAnotherInstaller;

    ApplyCommandLine();
    if (!GetInstallerConfig().LogFile.empty()) Utils::SetDebugLogFile(GetInstallerConfig().LogFile);
    const bool analytics = GetInstallerConfig().IsEnableAnalytics;
    if (analytics) varen::tracking::StartAnalytics();

    int exitCode = kExitInstalled;
    std::unique_ptr<CMainWnd> window;
    if (GetInstallerConfig().Silent) {
        exitCode = RunSilentInstall();
    } else {
        SkinUI::SetInstance(instance);
        SkinUI::SetArchiveKind(true);
        window = std::make_unique<CMainWnd>();
        window->Create(0, CMainWnd::kTitle, CMainWnd::kStyle, 0);
        window->CenterWindow();
        window->ShowModal();
    }

    if (analytics) varen::tracking::ReleaseAnalytics();
    CleanupLibcurl();
    // Ends the install pipeline the window owns.
    window.reset();
    guard.Release();
    return exitCode;
}
