#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include "platform/ProgramFolders.h"

namespace platform {

std::wstring ProgramFilesFolder() {
    wchar_t path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILESX86, FALSE) ||
        SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES, FALSE)) {
        return path;
    }
    return {};
}

}  // namespace platform
