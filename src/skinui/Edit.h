#pragma once
#include <memory>

#include "skinui/EditState.h"
#include "skinui/Label.h"

namespace platform {
class NativeEditBox;
}

namespace SkinUI {

// A single-line text field. Where the system has an edit box of its own
// (Win32), the focused field lays one over its text area and the box does the
// editing; elsewhere the field edits itself: a click gives it the focus, and
// then it shows a caret and selection and takes typing, pasting, deleting and
// the caret keys. Either way every change sends "textchanged" and Return
// sends "return".
class CEditUI : public CLabelUI {
public:
    CEditUI();
    ~CEditUI() override;

    const wchar_t* GetClass() const override { return kEditClass; }
    bool IsTabStop() const override { return true; }
    void* GetInterface(std::wstring_view name) override;

    int GetMaxChar() const { return maxChar_; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsPassword() const { return password_; }
    bool IsNumberOnly() const { return numberOnly_; }
    bool IsAutoSelectAll() const { return autoSelectAll_; }
    wchar_t GetPasswordChar() const { return passwordChar_; }
    Color GetNativeBkColor() const { return nativeBkColor_; }
    const std::wstring& GetTipValue() const { return tipValue_; }
    Color GetTipValueColor() const { return tipValueColor_; }

    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    // Also moves the caret to the end.
    void SetText(const std::wstring& text) override;
    void SetEnabled(bool enabled) override;
    void DoEvent(TEventUI& event) override;
    const CEditState& GetEditState() const { return edit_; }

protected:
    void PaintStatusImage(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;
    void PaintContrast(Canvas& canvas, const platform::ContrastColors& colors) override;

private:
    int maxChar_ = 255;
    bool readOnly_ = false;
    bool password_ = false;
    bool numberOnly_ = false;
    bool autoSelectAll_ = false;
    wchar_t passwordChar_ = L'*';
    Color nativeBkColor_ = 0xFFFFFFFF;  // all bits set: the system's colours
    std::wstring tipValue_;
    Color tipValueColor_ = 0xFFBAC0C5;
    TEditRules Rules() const;
    // Applies what an edit did: the control's text and "textchanged".
    void Changed(bool changed);
    void OnKey(wchar_t key);
    // The caret index nearest to the client x coordinate.
    size_t IndexAt(int x);
    // What is shown: the text, or the password characters.
    std::wstring Shown() const;
    int Width(std::wstring_view text) const;
    void PaintEditing(Canvas& canvas);
    // The system's edit box, while the field has the focus.
    bool UsesNativeEdit() const;
    void OpenNativeEdit();
    void CloseNativeEdit();
    void ForwardToNativeEdit(const TEventUI& event);
    // False when the field had that text already.
    bool TakeText(const std::wstring& text);

    TImageAttr normal_;
    TImageAttr hot_;
    TImageAttr focused_;
    TImageAttr disabled_;
    CEditState edit_;
    int scroll_ = 0;  // pixels of the text scrolled out on the left
    std::unique_ptr<platform::NativeEditBox> native_;
};

}  // namespace SkinUI
