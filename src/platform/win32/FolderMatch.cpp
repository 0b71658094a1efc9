#include "platform/FolderMatch.h"

#include <algorithm>
#include <cwctype>

#include "platform/Paths.h"

namespace platform {
namespace {

// One kind of separator, none at the end, lower case: Windows file systems
// match names without regard to case.
std::wstring FolderKey(std::wstring folder) {
    for (auto& c : folder) {
        if (IsPathSeparator(c)) c = kPathSeparator;
    }
    while (folder.size() > 1 && folder.back() == kPathSeparator) folder.pop_back();
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return folder;
}

}  // namespace

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return FolderKey(a) == FolderKey(b);
}

}  // namespace platform
