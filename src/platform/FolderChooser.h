#pragma once
#include <string>

#include "platform/Window.h"

namespace platform {

enum class FolderChoice {
    Chosen,       // folder holds the chosen folder's path
    Cancelled,    // the user closed the chooser without a folder
    Unavailable,  // this system has no folder chooser to show
};

// Asks the user for a folder with the system's own chooser, titled title and
// modal over owner: SHBrowseForFolderW on Win32, zenity where it is on the
// PATH elsewhere. folder changes only when the result is Chosen.
FolderChoice ChooseFolder(WindowHandle owner, const std::wstring& title, std::wstring& folder);

}  // namespace platform
