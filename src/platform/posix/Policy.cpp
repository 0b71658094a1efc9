#include "platform/Policy.h"

#include "platform/Profile.h"
#include "platform/Registry.h"

namespace platform {
namespace {

constexpr wchar_t kSection[] = L"Policies";

std::wstring PolicyFile() {
    return RegistryRoot() + L"/etc/quillmark/policy.ini";
}

}  // namespace

std::optional<uint32_t> ReadPolicyNumber(PolicyScope scope, const std::wstring& name) {
    if (scope != PolicyScope::kMachine) return std::nullopt;
    const std::wstring file = PolicyFile();
    // A number only: a missing key or one that does not start with a digit
    // reads as no value rather than 0.
    const std::wstring text = ReadProfileString(kSection, name, L"", file, 64);
    if (text.empty() || text[0] < L'0' || text[0] > L'9') return std::nullopt;
    return static_cast<uint32_t>(ReadProfileInt(kSection, name, 0, file));
}

std::wstring PolicyLocation(PolicyScope scope) {
    if (scope != PolicyScope::kMachine) return L"";
    return PolicyFile() + L" [" + kSection + L"]";
}

}  // namespace platform
