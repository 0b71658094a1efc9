/*
 * Reads numeric policy values from a fixed policy key under the machine or the user hive, nested
 * below RegistryRoot when one is set. PolicyLocation spells out that same place for display.
 */
#include <windows.h>

#include "platform/Policy.h"
#include "platform/Registry.h"

namespace platform {
namespace {

constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Policies\\VarenSoft\\Quillmark";

struct PolicyKey {
    HKEY hive;
    std::wstring path;
};

// Machine scope maps to HKEY_LOCAL_MACHINE and every other scope to HKEY_CURRENT_USER.
PolicyKey KeyOf(PolicyScope scope) {
    const std::wstring root = RegistryRoot();
    return {scope == PolicyScope::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
            root.empty() ? std::wstring(kPolicyKey) : root + L"\\" + kPolicyKey};
}

}  // namespace

// A missing key, a missing value or a value of the wrong type all give nullopt.
std::optional<uint32_t> ReadPolicyNumber(PolicyScope scope, const std::wstring& name) {
    const PolicyKey place = KeyOf(scope);
    HKEY key = nullptr;
    // KEY_WOW64_64KEY reads the 64-bit view, so a 32-bit build sees the same key as a 64-bit one.
    if (RegOpenKeyExW(place.hive, place.path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0, value = 0, size = sizeof value;
    const LONG result =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // Only a REG_DWORD of exactly four bytes counts as a number.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Builds the full path as text, the hive named in words, e.g. "HKEY_CURRENT_USER\\" followed by
// the key path.
std::wstring PolicyLocation(PolicyScope scope) {
    const PolicyKey place = KeyOf(scope);
    return (place.hive == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE\\" : L"HKEY_CURRENT_USER\\") +
           place.path;
}

}  // namespace platform
