#pragma once
// The text of a single-line edit field with its caret and selection, and the
// edits a user makes: typing, pasting, deleting, moving the caret. The
// selection runs between the anchor and the caret.
#include <cstddef>
#include <string>
#include <string_view>

namespace SkinUI {

struct TEditRules {
    size_t maxChars = 255;
    bool readOnly = false;
    bool numberOnly = false;  // digits only
};

class CEditState {
public:
    const std::wstring& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool HasSelection() const { return caret_ != anchor_; }

    // Replaces the text (as the program sets it) and puts the caret at its end.
    void SetText(std::wstring text);
    // The caret at index (cut to the text); extend keeps the anchor.
    void MoveTo(size_t index, bool extend);
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void SelectAll();

    // Each returns whether the text changed. Typed or pasted text replaces
    // the selection; what the rules refuse changes nothing, and a paste keeps
    // its first line, cut to the room left.
    bool Type(wchar_t c, const TEditRules& rules);
    bool Paste(std::wstring_view text, const TEditRules& rules);
    bool Backspace(const TEditRules& rules);
    bool Delete(const TEditRules& rules);

private:
    bool ReplaceSelection(std::wstring_view with, const TEditRules& rules);

    std::wstring text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
};

}  // namespace SkinUI
