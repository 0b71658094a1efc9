#pragma once
// What a screen reader calls the installer's controls that show no text of
// their own: the image-only buttons of the title bar, the custom-install link
// (drawn as an image), the folder field and the progress bar.
namespace SkinUI {
class CPaintManager;
}

void NameImageControls(SkinUI::CPaintManager& pm);
