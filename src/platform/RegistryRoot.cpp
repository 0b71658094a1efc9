/*
 * Keeps the process's registry root, read from QM_REGISTRY_ROOT on first use and changed together
 * with that variable, under one lock.
 */
#include <mutex>
#include <optional>

#include "platform/Environment.h"
#include "platform/Registry.h"

namespace platform {
namespace {

std::mutex g_rootLock;
std::optional<std::wstring> g_root;  // unset until first use

}  // namespace

std::wstring RegistryRoot() {
    std::lock_guard<std::mutex> lock(g_rootLock);
    if (!g_root) g_root = EnvironmentValue(kRegistryRootVariable).value_or(L"");
    return *g_root;
}

bool SetRegistryRoot(const std::wstring& root) {
    std::lock_guard<std::mutex> lock(g_rootLock);
    const std::optional<std::wstring> inherited =
        root.empty() ? std::nullopt : std::optional<std::wstring>(root);
    // An empty root removes the variable; when that fails, the cached root stays unchanged.
    if (!SetEnvironmentValue(kRegistryRootVariable, inherited)) return false;
    g_root = root;
    return true;
}

}  // namespace platform
