#include <windows.h>
// After windows.h, which they build on.
#include <objbase.h>
#include <shlobj.h>

#include "WindowHandles.h"
#include "platform/Com.h"
#include "platform/FolderChooser.h"

namespace platform {

FolderChoice ChooseFolder(WindowHandle owner, const std::wstring& title, std::wstring& folder) {
    // The new dialog style hosts shell views, which need COM on this thread.
    const ComApartment com;
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = win32::ToHwnd(owner);
    info.pidlRoot = nullptr;  // the whole namespace
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return FolderChoice::Cancelled;
    wchar_t path[MAX_PATH] = {};
    const bool hasPath = SHGetPathFromIDListW(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    // A virtual folder (Control Panel, say) has no path: nothing to install into.
    if (!hasPath) return FolderChoice::Cancelled;
    folder = path;
    return FolderChoice::Chosen;
}

}  // namespace platform
