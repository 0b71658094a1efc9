#include "platform/FolderMatch.h"

#include "platform/Paths.h"

namespace platform {
namespace {

// Without the separators at the end; case counts, as it does for POSIX file
// systems.
std::wstring FolderKey(std::wstring folder) {
    while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

}  // namespace

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return FolderKey(a) == FolderKey(b);
}

}  // namespace platform
