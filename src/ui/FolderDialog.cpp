/*
 * Shows the system folder chooser and puts a chosen folder into the edit, returning the chooser's
 * result.
 */
#include "ui/FolderDialog.h"

platform::FolderChoice ChooseFolderInto(platform::WindowHandle owner, SkinUI::CControlUI& edit) {
    std::wstring folder;
    const platform::FolderChoice choice = platform::ChooseFolder(owner, L"选择一个文件夹", folder);
    if (choice == platform::FolderChoice::Chosen) edit.SetText(folder);
    return choice;
}
