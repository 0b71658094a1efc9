#pragma once
// What is checked before an install, for the window and the unattended
// install alike: the product's uninstaller and the product not running, the
// folder creatable, 1 GiB free on its drive and, when the configuration asks
// for it, a usable network.
#include <cstdint>
#include <string>

#include "ui/InstallEnvironment.h"

enum class InstallRefusal {
    kNone,
    kUninstallerRunning,
    kProductRunning,
    kInvalidFolder,
    kLowDiskSpace,
};

// The checks that need no network, in their order; the first that fails
// answers, and nothing after it is tried. The folder is created (with its
// parents) when the programs are not running.
InstallRefusal CheckInstallTarget(const InstallEnvironment& env, const std::wstring& folder);

// The network probe's answer; COM is made ready on the calling thread for it.
uint32_t ProbeNetwork(const InstallEnvironment& env);
// Whether that answer lets an install go on.
bool NetworkUsable(uint32_t probeAnswer);
