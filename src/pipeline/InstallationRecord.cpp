/*
 * Keeps the installed folder and its uninstall entry in the registry and reads them back. It also
 * decides whether a new install goes over an old installation in the same folder.
 */
#include "pipeline/InstallationRecord.h"

#include "platform/FolderMatch.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "utils/Registry.h"

namespace {

const wchar_t kInstallPathValue[] = L"InstallPath";
const wchar_t kUninstallEntryValue[] = L"UnInstallEp";
const wchar_t kUninstallEntryName[] = L"uninst.ep";

std::wstring ReadValue(const wchar_t* name) {
    uint32_t type = 0;
    std::wstring text;
    // A value that cannot be read gives an empty string.
    return Utils::ReadRegString(name, type, text) ? text : std::wstring();
}

}  // namespace

OldInstallation FindOldInstallation() {
    OldInstallation old;
    old.installDir = ReadValue(kInstallPathValue);
    old.uninstallEntry = ReadValue(kUninstallEntryValue);
    // Without a recorded entry, the default is uninst.ep in the recorded folder.
    if (old.uninstallEntry.empty() && !old.installDir.empty()) {
        old.uninstallEntry = platform::JoinPath(old.installDir, kUninstallEntryName);
    }
    return old;
}

bool KeepOldInstallation(const std::wstring& oldInstallDir, const std::wstring& chosenDir) {
    if (oldInstallDir.empty() || chosenDir.empty()) return false;
    if (!platform::SameFolder(oldInstallDir, chosenDir)) return false;
    const std::wstring setIni = platform::JoinPath(chosenDir, L"set.ini");
    // The old installation is kept only when set.ini in that folder says IsOverride=false. A
    // missing value reads as "true", which means not kept.
    return platform::ReadProfileString(L"Uninstall", L"IsOverride", L"true", setIni, 20) ==
           L"false";
}

void RecordInstallation(const std::wstring& installDir, const std::wstring& uninstallEntry) {
    Utils::WriteRegString(kInstallPathValue, installDir);
    const std::wstring entry = uninstallEntry.empty()
                                   ? platform::JoinPath(installDir, kUninstallEntryName)
                                   : uninstallEntry;
    // An entry whose file is missing leaves the earlier registry value as it was.
    if (platform::FileExists(entry)) Utils::WriteRegString(kUninstallEntryValue, entry);
}
