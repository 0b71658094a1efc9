/*
 * Runs an install without a window, reports each step as a console line, and returns one of the
 * installer's exit codes. RunSilentInstall opens the console and hands the environment to a
 * SilentRun. Its Run picks the folder, refuses early through Check, then starts the
 * download-install pipeline and passes every status event from the queue to Handle until one
 * decides the outcome. The pipeline's callback only pushes events, so the console output, the
 * reports and the state are all handled inside Run. PercentLine limits progress output to one line
 * per whole percent.
 */
#include "app/SilentInstall.h"

#include <algorithm>
#include <optional>
#include <string>

#include "analytics/tracker/AnalyticsHandOff.h"
#include "app/ExitCodes.h"
#include "app/StatusQueue.h"
#include "config/InstallerConfig.h"
#include "download/Downloader.h"
#include "pipeline/DownloadInstaller.h"
#include "pipeline/InstallationRecord.h"
#include "pipeline/StatusCodes.h"
#include "platform/Console.h"
#include "ui/InstallChecks.h"
#include "ui/InstallLocation.h"
#include "ui/InstallerTexts.h"
#include "ui/ProgressMath.h"
#include "ui/StageReports.h"

namespace {

void Say(const std::wstring& line) {
    platform::WriteConsoleLine(line);
}

// Prints the reason and passes the exit code through, so a refusal can be returned in one
// expression.
int Fail(const std::wstring& why, int exitCode) {
    Say(L"failed: " + why);
    return exitCode;
}

// The text of a failure event with its code, or what failed when it has none.
std::wstring Described(const StatusRecord& record, const wchar_t* otherwise) {
    // An empty text falls back to the wording for what failed, so the line always names something,
    // followed by the event's value as the code.
    return (record.text.empty() ? std::wstring(otherwise) : record.text) + L" (code " +
           std::to_wstring(TruncatedInt(record.value)) + L")";
}

// A stage's progress as a line whenever it shows another whole percent.
class PercentLine {
public:
    explicit PercentLine(const wchar_t* stage) : stage_(stage) {}

    void Show(double fraction) {
        // Clamped to 0..100, so a fraction above 1 prints 100% and a negative one prints 0%.
        // shown_ starts at -1, so the first call always prints, even at 0%.
        const int percent = std::clamp(WholePercent(fraction), 0, 100);
        if (percent == shown_) return;
        shown_ = percent;
        Say(stage_ + L" " + std::to_wstring(percent) + L"%");
    }

private:
    std::wstring stage_;
    int shown_ = -1;
};

class SilentRun {
public:
    explicit SilentRun(InstallEnvironment env)
        : env_(std::move(env)), stages_(env_.tickCount), config_(GetInstallerConfig()) {}

    int Run() {
        // The configured folder wins; otherwise DefaultInstallFolder picks one from the previous
        // installation and the admin rights.
        previous_ = FindOldInstallation();
        rights_ = env_.adminRights();
        folder_ = config_.InstallDir.empty() ? DefaultInstallFolder(previous_, rights_)
                                             : config_.InstallDir;
        Say(std::wstring(L"installing ") + kProductDisplayName + L" into " + folder_);
        // Check runs before any pipeline exists, so a refused target downloads nothing.
        if (const std::optional<int> refused = Check()) return *refused;

        StatusQueue events;
        // The callback only queues the event; all reactions to it happen in Handle.
        CDownloadInstaller pipeline([&events](int code, double value, const wchar_t* text) {
            events.Push(code, value, text);
        });
        pipeline.SetParams(config_.DownloadUrl, UninstallerToRun(previous_, folder_), folder_,
                           config_.DesktopShortcut, config_.QuickLaunch, rights_.consoleUser,
                           rights_.process);
        pipeline.Start();
        // The loop ends only when Handle returns an exit code; events that decide nothing keep it
        // going.
        for (;;) {
            if (const std::optional<int> outcome = Handle(events.Take())) return *outcome;
        }
    }

private:
    std::optional<int> Check() {
        switch (CheckInstallTarget(env_, folder_)) {
            case InstallRefusal::kUninstallerRunning:
                return Fail(L"the product's uninstaller is running", kExitProductRunning);
            case InstallRefusal::kProductRunning:
                return Fail(std::wstring(kProductDisplayName) + L" is running",
                            kExitProductRunning);
            case InstallRefusal::kInvalidFolder:
                return Fail(L"the folder cannot be created: " + folder_, kExitInvalidFolder);
            case InstallRefusal::kLowDiskSpace:
                return Fail(L"less than 1 GB free on the drive of " + folder_, kExitLowDiskSpace);
            case InstallRefusal::kNone:
                break;
        }
        // The network is probed only when the configuration asks for it, and only after the target
        // checks have passed.
        if (config_.IsCheckNet && !NetworkUsable(ProbeNetwork(env_)))
            return Fail(L"no usable network", kExitNoNetwork);
        return std::nullopt;
    }

    // The exit code once the event has decided the run.
    std::optional<int> Handle(const StatusRecord& record) {
        switch (record.code) {
            case DL_CODE_START:
                stages_.DownloadStarted();
                Say(L"download started");
                break;
            case DL_CODE_PROGRESS:
                download_.Show(record.value);
                break;
            case DL_CODE_SUCCESS:
                stages_.DownloadDone();
                Say(L"download done");
                break;
            case DL_CODE_FAIL:
                ReportDownloadFailure(env_, folder_, record);
                // A failure that carries the signature-failure text gets its own exit code,
                // because that package never ran; any other download failure gives
                // kExitDownloadFailed.
                return Fail(L"download: " + Described(record, L"the download failed"),
                            record.text == kSignatureFailedText ? kExitPackageNotSigned
                                                                : kExitDownloadFailed);
            case DL_CODE_RETRY:
                // What cut it short, for whoever reads the log afterwards.
                Say(L"download starts again: " + Described(record, L"the transfer failed"));
                break;
            case DL_CODE_MESSAGE:
                ReportFailure(record, true);
                Say(L"download: " + record.text);
                break;
            case IST_CODE_START:
                // The analytics state file is written into folder_ as it stands when this event
                // arrives.
                varen::tracking::WriteAnalyticsStateFile(folder_);
                Say(L"install started");
                break;
            case IST_CODE_PROGRESS:
                install_.Show(record.value);
                break;
            // KeepInstallation uses folder_ and uninstallEntry_ as the IST_INFO events last set
            // them, so those events are only recorded if they arrive before success.
            case IST_CODE_SUCCESS:
                ReportInstalled();
                KeepInstallation(folder_, uninstallEntry_);
                Say(L"installed to " + folder_);
                return kExitInstalled;
            case IST_CODE_FAIL:
                ReportFailure(record, false);
                return Fail(L"install: " + Described(record, kInstallFailedText),
                            kExitPackageFailed);
            case IST_INFO_INST_PATH:
                // The package may report a folder other than the one chosen; later messages and
                // the kept installation use its value.
                folder_ = record.text;
                break;
            case IST_INFO_UNINST_EP:
                uninstallEntry_ = record.text;
                break;
            case IST_INFO_MESSAGE:
                Say(record.text);
                break;
            case UNIST_CODE_PROGRESS:
                removal_.Show(record.value);
                break;
            case UNIST_CODE_SUCCESS:
                Say(L"old copy removed");
                break;
            case UNIST_CODE_FAIL:
            // Both removal failures end the run with the same exit code.
            case UNIST_CODE_ERROR:
                return Fail(L"the old copy could not be removed: " +
                                Described(record, L"its uninstaller failed"),
                            kExitOldCopyNotRemoved);
            default:
                break;
        }
        return std::nullopt;
    }

    InstallEnvironment env_;
    StageReports stages_;
    const InstallerConfig& config_;
    OldInstallation previous_;
    AdminRights rights_;
    std::wstring folder_;
    std::wstring uninstallEntry_;
    PercentLine download_{L"download"};
    PercentLine install_{L"install"};
    PercentLine removal_{L"remove"};
};

}  // namespace

int RunSilentInstall(InstallEnvironment env) {
    // The console is opened before the run, so every Say line, including refusals from Check, has
    // somewhere to go.
    platform::OpenConsoleLines();
    return SilentRun(std::move(env)).Run();
}
