#pragma once
#include "skinui/EditState.h"
#include "skinui/Label.h"

namespace SkinUI {

// A single-line text field that edits itself: a click gives it the focus, and
// then it shows a caret and selection and takes typing, pasting, deleting and
// the caret keys. Every change sends "textchanged", Return sends "return".
class CEditUI : public CLabelUI {
public:
    CEditUI();

    const wchar_t* GetClass() const override { return kEditClass; }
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
    void DoEvent(TEventUI& event) override;
    const CEditState& GetEditState() const { return edit_; }

protected:
    void PaintStatusImage(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;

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

    TImageAttr normal_;
    TImageAttr hot_;
    TImageAttr focused_;
    TImageAttr disabled_;
    CEditState edit_;
    int scroll_ = 0;  // pixels of the text scrolled out on the left
};

}  // namespace SkinUI
