#pragma once
#include <string>

namespace platform {

// What to ask for the free space of the volume that holds a folder. Win32:
// the folder's drive, its first component cut to two characters ("C:").
// POSIX: the folder itself, since any path of a volume answers for it.
std::wstring VolumeRootOf(const std::wstring& folder);

}  // namespace platform
