#pragma once
// Settings that administrators fix for the product. Win32: DWORD values under
// SOFTWARE\Policies\VarenSoft\Quillmark of HKEY_LOCAL_MACHINE (its 64-bit
// view, where administrators' tools write, also for this 32-bit program) and
// of HKEY_CURRENT_USER. POSIX: integer values of section [Policies] in
// /etc/quillmark/policy.ini for the machine; nothing for the user.
// Under a registry root set aside for tests (Registry.h) both places move
// below it: on Win32 to <root>\SOFTWARE\Policies\VarenSoft\Quillmark in each
// hive (the machine's still in its 64-bit view), on POSIX to
// <root>/etc/quillmark/policy.ini.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class PolicyScope { kMachine, kUser };

// The value, or nothing when the place does not hold it as a number (Win32:
// a DWORD).
std::optional<uint32_t> ReadPolicyNumber(PolicyScope scope, const std::wstring& name);
// The place of the scope's values, for people to read: the key with its hive,
// or the file and its section. Empty for a scope the system does not have.
std::wstring PolicyLocation(PolicyScope scope);

}  // namespace platform
