#pragma once
// The installer's small modal message box: one of the message-box skins,
// modal over its owner and centred on it, its caption and text filled in by
// the caller. Results: 0 the confirming button ("okBtn"), 1 the cancelling
// one ("cancelBtn", and a box the system closes), 2 any other button (the
// close button of the title bar).
#include <functional>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "skinui/SkinFrame.h"

class CMessageBoxWnd : public SkinUI::CSkinFrame {
public:
    static constexpr int kConfirmed = 0;
    static constexpr int kCancelled = 1;
    static constexpr int kOtherButton = 2;

    explicit CMessageBoxWnd(const std::wstring& skinFile);

    // Sets the text of "textLbl" and of "captionLbl", each when given and
    // when the skin has that label.
    void SetTexts(const std::optional<std::wstring>& text,
                  const std::optional<std::wstring>& caption);
    int GetResult() const { return result_; }
    // The skin the box was made from, as the caller named it.
    std::wstring SkinFile() const { return GetSkinFile(); }

protected:
    void InitWindow() override;
    void OnClick(SkinUI::TNotifyMsg& msg) override;
    // A screen reader reads the box when it opens and hears it close.
    intptr_t HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 bool& handled) override;
    intptr_t OnDestroy(uintptr_t wParam, intptr_t lParam, bool& handled) override;

private:
    SkinUI::CControlUI* okButton_ = nullptr;
    SkinUI::CControlUI* cancelButton_ = nullptr;
    SkinUI::CControlUI* textLabel_ = nullptr;
    SkinUI::CControlUI* captionLabel_ = nullptr;
    int result_ = kCancelled;
};

// Shows the skin's box over owner until a button or the system closes it and
// returns its result. Without text or caption the skin's own texts stay.
int ShowMessageBox(platform::WindowHandle owner, const std::wstring& skinFile,
                   const std::optional<std::wstring>& text = std::nullopt,
                   const std::optional<std::wstring>& caption = std::nullopt);

// Sees every box ShowMessageBox makes once it is filled in and centred, just
// before it runs: where a driver of the windows (skin-view's scripts) joins
// in. Returns the observer it replaces; an empty one removes it.
using MessageBoxObserver = std::function<void(CMessageBoxWnd& box)>;
MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer);
