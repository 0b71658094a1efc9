/*
 * Returns the folder unchanged; no separate volume root is derived from it.
 */
#include "platform/VolumeRoot.h"

namespace platform {

std::wstring VolumeRootOf(const std::wstring& folder) {
    return folder;
}

}  // namespace platform
