#pragma once
// The "修改" button's folder chooser.
#include "platform/FolderChooser.h"
#include "skinui/Control.h"

// Lets the user pick a folder over owner; a chosen folder becomes the text of
// edit. Cancelling, or a system without a chooser (the user can still type
// the folder), leaves the text as it was.
platform::FolderChoice ChooseFolderInto(platform::WindowHandle owner, SkinUI::CControlUI& edit);
