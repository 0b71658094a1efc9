// Where the product goes, and how it is started at the end.
#include "ui/InstallLocation.h"
#include "platform/DataFolders.h"
#include "platform/FolderMatch.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ProgramFolders.h"
#include "ui/InstallLinks.h"
#include "ui/InstallerTexts.h"
#include "ui/MainWnd.h"
#include "ui/PumpMessages.h"

namespace {

// Shorter texts are no web address.
constexpr size_t kShortestStartUrl = 6;

}  // namespace

std::wstring DefaultInstallFolder(const OldInstallation& previous, const AdminRights& rights) {
    // The old folder is kept only while its uninstall entry file exists; an empty installDir falls
    // through to the defaults below.
    if (!previous.installDir.empty() && platform::FileExists(previous.uninstallEntry))
        return previous.installDir;
    const std::wstring roaming = platform::RoamingAppDataFolder();
    // The roaming folder is used only with both rights and a roaming folder that could be found;
    // otherwise the program files folder is used.
    const std::wstring folder = rights.consoleUser && rights.process && !roaming.empty()
                                    ? platform::JoinPath(roaming, kRoamingInstallFolder)
                                    : platform::ProgramFilesFolder();
    return platform::JoinPath(folder, kProductFolderName);
}

std::wstring UninstallerToRun(const OldInstallation& previous, const std::wstring& folder) {
    // An empty string means there is no uninstaller to run.
    return KeepOldInstallation(previous.installDir, folder) ? std::wstring()
                                                            : previous.uninstallEntry;
}

std::wstring CMainWnd::DefaultInstallFolder() {
    // Rights are queried again on each call and kept in rights_.
    rights_ = env_.adminRights();
    return ::DefaultInstallFolder(previous_, rights_);
}

bool CMainWnd::IsDefaultFolder(const std::wstring& folder) {
    return platform::SameFolder(DefaultInstallFolder(), folder);
}

std::wstring CMainWnd::CustomInstallFolder() {
    // Without the edit control the typed text is empty, and it is compared with the default like
    // any other text.
    const std::wstring typed = ui_.installDirEdit ? ui_.installDirEdit->GetText() : L"";
    // The default folder already ends in the product folder and is returned unchanged. A typed
    // "D:\Apps" becomes "D:\Apps" joined with the product folder name.
    if (IsDefaultFolder(typed)) return DefaultInstallFolder();
    return platform::JoinPath(typed, kProductFolderName);
}

void CMainWnd::Launch() {
    // A StartUrl shorter than six characters is ignored.
    if (startUrl_.size() >= kShortestStartUrl)
        env_.shellOpen(startUrl_, L"", platform::sw::kShowMaximized);
    // When the executable is missing, only the page is opened.
    if (!platform::FileExists(exePath_)) return;
    // Lets the browser's window come up first.
    PumpMessages(hwnd_);
    env_.shellOpen(exePath_, L"", platform::sw::kShowNormal);
}
