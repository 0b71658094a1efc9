/*
 * Gives a per-user install folder, $HOME/.local/opt, or empty when HOME is missing or relative.
 */
#include "platform/ProgramFolders.h"
#include "platform/Environment.h"

namespace platform {

std::wstring ProgramFilesFolder() {
    const std::wstring home = EnvironmentValue(L"HOME").value_or(L"");
    if (home.empty() || home.front() != L'/') return {};
    return home + L"/.local/opt";
}

}  // namespace platform
