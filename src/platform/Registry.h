#pragma once
// String values under a key of the current user (Win32: HKEY_CURRENT_USER;
// POSIX: the INI file $XDG_CONFIG_HOME/<key path below "Software">/registry.ini,
// default ~/.config, one section named by the key path).
#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t kRegistryString = 1;  // REG_SZ

// Creates the key when needed and stores the text as a string value. False when
// the key cannot be written; on POSIX also for text with a line break or NUL,
// which the file cannot hold.
bool RegistryWriteString(const std::wstring& keyPath, const std::wstring& valueName,
                         const std::wstring& text);
// The value's type and its text (up to the first NUL). False when the key or
// the value cannot be read.
bool RegistryReadString(const std::wstring& keyPath, const std::wstring& valueName, uint32_t& type,
                        std::wstring& text);

// Where the keys hang, so that tests can keep away from the record of an
// installed copy. Empty, the default, is the place above; otherwise on Win32 a
// key path below HKEY_CURRENT_USER that holds every key instead, and on POSIX a
// folder that stands in for $XDG_CONFIG_HOME. It starts as the environment
// variable QM_REGISTRY_ROOT, read on first use.
constexpr wchar_t kRegistryRootVariable[] = L"QM_REGISTRY_ROOT";
std::wstring RegistryRoot();
// Moves the root for this process and, through QM_REGISTRY_ROOT, for the
// processes it starts afterwards; empty gives back the default.
bool SetRegistryRoot(const std::wstring& root);
// Deletes a root set aside with SetRegistryRoot together with every key below
// it (on Win32 also the same path under HKEY_LOCAL_MACHINE, in both views,
// where the root's machine policies live: Policy.h). False for the default
// (empty) root, which is never deleted, or when the system refuses.
bool RemoveRegistryRoot(const std::wstring& root);

}  // namespace platform
