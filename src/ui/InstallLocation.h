#pragma once
// Where the product goes, for the window and the unattended install alike.
#include <string>

#include "pipeline/InstallationRecord.h"
#include "ui/InstallEnvironment.h"

// The recorded copy's folder while its uninstall entry is there; otherwise,
// for an administrator at the console running the installer with
// administrator rights, the product's folder in the roaming application
// data, else the one in the program files.
std::wstring DefaultInstallFolder(const OldInstallation& previous, const AdminRights& rights);

// The old copy's uninstaller that an install into folder runs first: none
// when the copy is to stay (KeepOldInstallation).
std::wstring UninstallerToRun(const OldInstallation& previous, const std::wstring& folder);
