/*
 * Stores registry-style string values in INI files: a key path becomes a folder under the
 * configuration home, and its values go into that folder's registry.ini, in a section named by the
 * full key path.
 */
#include "platform/Registry.h"

#include <filesystem>
#include <system_error>

#include "platform/Environment.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace platform {
namespace {

// "Software\VarenSoft\Quillmark" lives in $XDG_CONFIG_HOME/VarenSoft/Quillmark/,
// or in <root>/VarenSoft/Quillmark/ when a root is set.
std::wstring ConfigHome() {
    // A set root wins over XDG_CONFIG_HOME, which wins over $HOME/.config.
    std::wstring root = RegistryRoot();
    if (!root.empty()) return root;
    std::wstring home = EnvironmentValue(L"XDG_CONFIG_HOME").value_or(L"");
    if (!home.empty()) return home;
    return EnvironmentValue(L"HOME").value_or(L"") + L"/.config";
}

std::wstring KeyFolder(const std::wstring& keyPath) {
    std::wstring relative = keyPath;
    const std::wstring software = L"Software\\";
    // E.g. "Software\A\B" becomes "<home>/A/B".
    if (relative.compare(0, software.size(), software) == 0) relative.erase(0, software.size());
    std::wstring folder = ConfigHome() + L"/";
    for (wchar_t c : relative) folder += c == L'\\' ? L'/' : c;
    return folder;
}

std::wstring KeyFile(const std::wstring& keyPath) {
    return KeyFolder(keyPath) + L"/registry.ini";
}

bool MakeFolders(const std::wstring& path) {
    // The search starts at 1, so a leading "/" gives no empty prefix; each prefix is created in
    // turn.
    for (size_t at = path.find(L'/', 1);; at = path.find(L'/', at + 1)) {
        const std::wstring prefix = path.substr(0, at);
        // A create that fails is forgiven when the folder exists by then, as when another writer
        // made it meanwhile.
        if (!DirectoryExists(prefix) && !CreateFolder(prefix) && !DirectoryExists(prefix)) {
            return false;
        }
        // With at at npos the prefix was the whole path, so every level now exists.
        if (at == std::wstring::npos) return true;
    }
}

}  // namespace

bool RegistryWriteString(const std::wstring& keyPath, const std::wstring& valueName,
                         const std::wstring& text) {
    if (!MakeFolders(KeyFolder(keyPath))) return false;
    // Quoted, so that blanks around the text survive the reader's trimming.
    return WriteProfileString(keyPath, valueName, L"\"" + text + L"\"", KeyFile(keyPath));
}

bool RegistryReadString(const std::wstring& keyPath, const std::wstring& valueName, uint32_t& type,
                        std::wstring& text) {
    // No stored value holds a line feed, so this default marks a missing one.
    const std::wstring missing = L"\n";
    std::wstring value = ReadProfileString(keyPath, valueName, missing, KeyFile(keyPath), 1 << 24);
    if (value == missing) return false;
    // Every value read reports the string type.
    type = kRegistryString;
    text = value;
    return true;
}

bool RemoveRegistryRoot(const std::wstring& root) {
    if (root.empty()) return false;
    std::error_code error;
    // The error_code form reports instead of throwing; a root that is missing removes nothing and
    // gives no error.
    std::filesystem::remove_all(std::filesystem::path(root), error);
    return !error;
}

}  // namespace platform
