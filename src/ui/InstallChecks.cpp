#include "ui/InstallChecks.h"

#include "platform/Com.h"
#include "platform/VolumeRoot.h"
#include "ui/InstallerTexts.h"
#include "utils/Folders.h"

namespace {

constexpr uint64_t kRequiredFreeBytes = 1ull << 30;
// Answers from here on say the network cannot be used.
constexpr uint32_t kNetworkUnusable = 0x10000;

}  // namespace

InstallRefusal CheckInstallTarget(const InstallEnvironment& env, const std::wstring& folder) {
    // The uninstaller first: while it runs, the product's files are changing.
    if (env.findProcess(kUninstallerExeName)) return InstallRefusal::kUninstallerRunning;
    if (env.findProcess(kProductExeName)) return InstallRefusal::kProductRunning;
    if (!Utils::MakeDirectories(folder)) return InstallRefusal::kInvalidFolder;
    uint64_t freeBytes = 0;
    if (!env.freeSpace(platform::VolumeRootOf(folder), freeBytes)) freeBytes = 0;
    if (freeBytes < kRequiredFreeBytes) return InstallRefusal::kLowDiskSpace;
    return InstallRefusal::kNone;
}

uint32_t ProbeNetwork(const InstallEnvironment& env) {
    const platform::ComApartment com;
    return env.checkNetwork();
}

bool NetworkUsable(uint32_t probeAnswer) {
    return probeAnswer < kNetworkUnusable;
}
