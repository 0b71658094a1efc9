/*
 * Builds the environment record for the real machine, linking each of its functions to a platform
 * or utility call. The two helpers fit the disk-space and rights queries to the record's
 * signatures.
 */
#include "ui/InstallEnvironment.h"

#include "platform/Clock.h"
#include "platform/ProcessLookup.h"
#include "platform/Shell.h"
#include "utils/HardDiskManager.h"
#include "utils/Identity.h"
#include "utils/Network.h"

namespace {

bool FreeBytes(const std::wstring& folder, uint64_t& freeBytes) {
    Utils::HardDiskManager disk;
    // When the check fails, freeBytes is left as it was.
    if (!disk.CheckFreeSpace(folder)) return false;
    freeBytes = disk.freeBytesAvailable;
    return true;
}

AdminRights QueryAdminRights() {
    AdminRights rights;
    std::wstring user;
    // When the console user's name cannot be read, consoleUser is false and IsUserAdmin is not
    // called.
    rights.consoleUser = Utils::GetConsoleUserName(user) && Utils::IsUserAdmin(user);
    rights.process = Utils::IsAdmin();
    return rights;
}

}  // namespace

uint32_t FindProcess(const std::wstring& exeName) {
    return platform::FindProcessByName(exeName);
}

InstallEnvironment SystemEnvironment() {
    // The order must match the members' order: findProcess, freeSpace, checkNetwork, shellOpen,
    // tickCount, adminRights.
    return {FindProcess,         FreeBytes,           Utils::CheckNetwork,
            platform::ShellOpen, platform::TickCount, QueryAdminRights};
}
