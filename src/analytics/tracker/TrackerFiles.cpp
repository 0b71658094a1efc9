/*
 * Converts the tracker's UTF-8 paths to wide system paths and back, joins them, and creates any
 * missing folder levels.
 */
#include "analytics/tracker/TrackerFiles.h"

#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "utils/Folders.h"

namespace varen::tracking {

std::wstring WidePath(const std::string& utf8Path) {
    return platform::FromUtf8(utf8Path);
}

std::string JoinUtf8Path(const std::string& folder, const std::string& name) {
    return platform::ToUtf8(platform::JoinPath(WidePath(folder), WidePath(name)));
}

bool CreateFolderPath(const std::string& path) {
    std::wstring folder = WidePath(path);
    if (folder.empty()) return false;
    if (platform::DirectoryExists(folder)) return true;
    // Slashes are turned into the system separator only for creation; the existence check above
    // gets the text as given.
    for (auto& c : folder) {
        if (c == L'/') c = platform::kPathSeparator;
    }
    return Utils::MakeDirectories(folder);
}

}  // namespace varen::tracking
