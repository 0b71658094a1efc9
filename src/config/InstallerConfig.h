#pragma once
#include <string>

#include "utils/CommandLineArgs.h"

// The installer's settings, filled from built-in defaults, then the file
// "VarenInstallerConfig.ini" beside the executable, then the command line.
struct InstallerConfig {
    std::wstring ProductName = L"Quillmark";
    std::wstring ProductVersion = L"1.7.9";
    std::wstring ExeName;
    std::wstring DlAppNameSuffix = L".downloader";
    std::wstring DlAppVersion;
    std::wstring InstCmd;
    std::wstring DownloadUrl;
    int DownloadType = 1;
    bool IsCheckNet = false;
    bool IsEnableAnalytics = true;
    // What decided IsEnableAnalytics: "default", the configuration file's
    // name, the switch, or "policy " and the policy's place.
    std::wstring AnalyticsSource = L"default";
    double DownloadScale = 0.7;
    bool LibcurlReady = true;
    std::wstring AbGroup = L"IN";
    // The analytics collector; empty means the built-in one.
    std::wstring AnalyticsServerUrl;
    // The proxy of the libcurl requests: a URL, "direct", or empty for the
    // system's settings.
    std::wstring Proxy;
    // A file that every diagnostic line is also appended to; empty for none.
    std::wstring LogFile;
    // An unattended install: no window and no message box, the outcome in
    // the exit code. Switches only.
    bool Silent = false;
    // Where an unattended install puts the product; empty for the default folder.
    std::wstring InstallDir;
    bool DesktopShortcut = true;
    bool QuickLaunch = true;
};

inline constexpr const wchar_t* kDefaultDownloadUrl =
    L"http://dl.quillmark-reader.example/software/166";
inline constexpr double kDefaultDownloadScale = 0.7;
inline constexpr const wchar_t* kConfigFileName = L"VarenInstallerConfig.ini";
inline constexpr const wchar_t* kConfigSection = L"Install";

// The process-wide record. Written during start-up only, then read without locks.
InstallerConfig& GetInstallerConfig();

// Defaults, then the configuration file beside the given executable path.
void LoadConfiguration(InstallerConfig& config, const std::wstring& modulePath);
// Defaults and the file beside the running executable, into the process record.
void LoadConfiguration();

// The switches present in args override their fields.
void ApplyCommandLine(InstallerConfig& config, const Utils::CommandLineArgs& args);
// The process's own command line, over the process record, and then the
// administrators' policies (ApplyPolicies), which outrank both.
void ApplyCommandLine();
// An administrator's DisableAnalytics policy (non-zero: off), machine-wide
// first, then the user's, switches analytics off whatever else says; it never
// switches them on.
void ApplyPolicies(InstallerConfig& config);

// Stores the URL with its "${ROUTE}" placeholders resolved.
void SetDownloadUrl(InstallerConfig& config, const std::wstring& url);
// Every "${ROUTE}" replaced by the route of the running system.
std::wstring ResolveDownloadRoute(const std::wstring& url);
// The route for a system version label: "download_silent_xp" for any label
// that contains "XP", else "download_silent".
std::wstring DownloadRouteFor(const std::wstring& osLabel);
