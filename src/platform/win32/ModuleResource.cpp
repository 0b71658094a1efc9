/*
 * Finds resources linked into a module and turns numeric resource ids into names FindResourceW
 * accepts.
 */
#include <windows.h>

#include "platform/ModuleResource.h"

namespace platform {

std::wstring ResourceIdName(unsigned id) {
    // The "#" plus decimal form lets a numeric id go through the same string lookup; id 12 becomes
    // "#12".
    return L"#" + std::to_wstring(id);
}

std::span<const uint8_t> FindModuleResource(void* module, const std::wstring& name,
                                            const std::wstring& type) {
    // A null module means the running executable.
    auto instance = static_cast<HMODULE>(module ? module : GetModuleHandleW(nullptr));
    HRSRC found = FindResourceW(instance, name.c_str(), type.c_str());
    if (!found) return {};
    HGLOBAL loaded = LoadResource(instance, found);
    DWORD size = SizeofResource(instance, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // A missing, unloadable or zero-length resource gives an empty span; otherwise the span points
    // into the loaded module's image.
    if (!bytes || size == 0) return {};
    return {static_cast<const uint8_t*>(bytes), size};
}

// Win32 programs carry their resources in the module; nothing registers.
bool RegisterLinkedResource(const wchar_t*, const wchar_t*, const uint8_t*, size_t) {
    // Always false here.
    return false;
}

}  // namespace platform
