/*
 * Keeps at most two characters before any separator: "C:\docs" gives "C:", "\docs" gives "".
 */
#include "platform/VolumeRoot.h"
#include "platform/Paths.h"

namespace platform {

std::wstring VolumeRootOf(const std::wstring& folder) {
    size_t end = 0;
    while (end < folder.size() && end < 2 && !IsPathSeparator(folder[end])) ++end;
    return folder.substr(0, end);
}

}  // namespace platform
