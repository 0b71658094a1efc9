/*
 * Installs a package by chaining three workers. It optionally runs a copy of the old uninstaller
 * first, then downloads the package into the install folder, then runs the package. Each worker's
 * events reach callback_ first and are then acted on; the package file is deleted after a failed
 * download and after the run ends. The downloader and runner persist across Start calls for the
 * same folder.
 */
#include "pipeline/DownloadInstaller.h"

#include "config/InstallerConfig.h"
#include "download/DownloaderFactory.h"
#include "download/KeptFiles.h"
#include "pipeline/ProgramFile.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "utils/DebugLog.h"
#include "utils/Folders.h"

namespace {

const wchar_t kPackageName[] = L"__Package_Quillmark.exe";
const wchar_t kUninstallerCopyName[] = L"Quillmark_un_asa.exe";

}  // namespace

CDownloadInstaller::CDownloadInstaller(DownloadCallback callback)
    : callback_(std::move(callback)) {}

// The workers go before callback_ is cleared, because their lambdas capture this and forward
// through callback_.
CDownloadInstaller::~CDownloadInstaller() {
    downloader_.reset();
    packageRunner_.reset();
    unInstaller_.reset();
    callback_ = nullptr;
}

void CDownloadInstaller::SetParams(std::wstring downloadUrl, std::wstring oldUninstaller,
                                   std::wstring installDir, bool desktopShortcut, bool quickLaunch,
                                   bool adminAct, bool authorizationAct) {
    downloadUrl_ = std::move(downloadUrl);
    oldUninstaller_ = std::move(oldUninstaller);
    installDir_ = std::move(installDir);
    desktopShortcut_ = desktopShortcut;
    quickLaunch_ = quickLaunch;
    adminAct_ = adminAct;
    authorizationAct_ = authorizationAct;
}

void CDownloadInstaller::Start() {
    const std::wstring packagePath = platform::JoinPath(installDir_, kPackageName);
    if (downloader_ && packagePath != packagePath_) {
        // Another folder: what the last one held is given up, not resumed.
        downloader_.reset();
        packageRunner_.reset();
        DiscardKeptFiles(packagePath_);
    }
    packagePath_ = packagePath;
    const int downloadType = GetInstallerConfig().DownloadType;
    DEBUG_LOG(L"DL_TYPE=%d\r\n", downloadType);
    // A later Start for the same folder reuses the existing downloader and runner.
    if (!downloader_) {
        downloader_ = CreateDownloader(
            downloadType,
            [this](int code, double value, const wchar_t* text) {
                OnDownloadEvent(code, value, text);
            },
            downloadUrl_, packagePath_);
    }
    if (!packageRunner_) {
        packageRunner_ = std::make_unique<PackageRunner>(
            [this](int code, double value, const wchar_t* text) {
                OnInstallEvent(code, value, text);
            },
            L"\"" + packagePath_ + L"\"", installDir_);
        packageRunner_->SetRunEndedHandler([this] { DeletePackage(); });
    }
    // The options are applied on every Start, so new choices also reach a runner that is reused.
    packageRunner_->SetOptions(installDir_, desktopShortcut_, quickLaunch_, adminAct_,
                               authorizationAct_);
    // When an old uninstaller exists, the download waits for its UNIST_CODE_SUCCESS; after a
    // failure or error it never starts.
    if (!oldUninstaller_.empty() && platform::FileExists(oldUninstaller_)) {
        const std::wstring tempDir = Utils::GetInstallerTempDir();
        const std::wstring copy = tempDir.empty() ? L"" : tempDir + kUninstallerCopyName;
        CopyFileOver(oldUninstaller_, copy);
        // The earlier uninstaller is destroyed before the new one is made.
        unInstaller_.reset();
        unInstaller_ = std::make_unique<UnInstaller>(
            [this](int code, double value, const wchar_t* text) {
                OnRemovalEvent(code, value, text);
            },
            copy, platform::FolderPart(oldUninstaller_));
        unInstaller_->Start();
    } else {
        downloader_->Start();
    }
}

void CDownloadInstaller::OnDownloadEvent(int code, double value, const wchar_t* text) {
    callback_(code, value, text);
    switch (code) {
        case DL_CODE_START:
            // The folder is made at the start of a download, because the package is written inside
            // it.
            Utils::MakeDirectories(installDir_);
            DEBUG_LOG(L"DL_CODE_START\r\n");
            break;
        case DL_CODE_PROGRESS:
            DEBUG_LOG(L"DL_CODE_PROGRESS\r\n");
            break;
        case DL_CODE_SUCCESS:
            DEBUG_LOG(L"DOWNLOAD_SUCCESS\r\n");
            // A downloaded file carries no right to run where the system
            // keeps such rights per file.
            MakeOwnerExecutable(packagePath_);
            packageRunner_->Start();
            DEBUG_LOG(L"DL_CODE_SUCCESS\r\n");
            break;
        case DL_CODE_FAIL:
            DeletePackage();
            DEBUG_LOG(L"DL_CODE_FAIL\r\n");
            break;
        case DL_CODE_RETRY:
            DEBUG_LOG(L"DL_CODE_RETRY\r\n");
            // A retry restarts the same downloader rather than making a new one.
            downloader_->Start();
            break;
        default:
            break;
    }
}

void CDownloadInstaller::OnRemovalEvent(int code, double value, const wchar_t* text) {
    callback_(code, value, text);
    switch (code) {
        case UNIST_CODE_PROGRESS:
            DEBUG_LOG(L"UNIST_CODE_PROGRESS\r\n");
            break;
        case UNIST_CODE_SUCCESS:
            DEBUG_LOG(L"UNIST_CODE_SUCCESS\r\n");
            downloader_->Start();
            break;
        case UNIST_CODE_FAIL:
            DEBUG_LOG(L"UNIST_CODE_FAIL\r\n");
            break;
        case UNIST_CODE_ERROR:
            DEBUG_LOG(L"UNIST_CODE_ERROR\r\n");
            break;
        default:
            break;
    }
}

void CDownloadInstaller::OnInstallEvent(int code, double value, const wchar_t* text) {
    callback_(code, value, text);
    switch (code) {
        case IST_CODE_START:
            DEBUG_LOG(L"IST_CODE_START\r\n");
            break;
        case IST_CODE_SUCCESS:
            // The package is deleted after a successful install and after a failed one alike.
            DeletePackage();
            DEBUG_LOG(L"INSTALL_SUCCESS\r\n");
            break;
        case IST_CODE_FAIL:
            DeletePackage();
            DEBUG_LOG(L"IST_CODE_FAIL\r\n");
            break;
        default:
            break;
    }
}

void CDownloadInstaller::DeletePackage() {
    DeleteProgramFile(packagePath_);
}
