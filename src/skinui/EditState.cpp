/*
 * Edits one line of text held with a caret and an anchor; the selection is the span between them.
 * The moves only place the caret and, unless extending, the anchor. Type, Paste, Backspace and
 * Delete each reduce to ReplaceSelection, which applies the read-only and length rules and leaves
 * the caret and anchor together after the inserted text.
 */
#include "skinui/EditState.h"

#include <algorithm>

namespace SkinUI {

void CEditState::SetText(std::wstring text) {
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
}

void CEditState::MoveTo(size_t index, bool extend) {
    caret_ = std::min(index, text_.size());
    if (!extend) anchor_ = caret_;
}

void CEditState::MoveLeft(bool extend) {
    if (HasSelection() && !extend) {
        MoveTo(SelectionStart(), false);
    } else if (caret_ > 0) {
        // The check on caret_ keeps the unsigned index from wrapping below 0.
        MoveTo(caret_ - 1, extend);
    }
}

void CEditState::MoveRight(bool extend) {
    if (HasSelection() && !extend) {
        MoveTo(SelectionEnd(), false);
    } else {
        // MoveTo clamps this at the end of the text.
        MoveTo(caret_ + 1, extend);
    }
}

void CEditState::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

bool CEditState::ReplaceSelection(std::wstring_view with, const TEditRules& rules) {
    if (rules.readOnly) return false;
    const size_t start = SelectionStart();
    const size_t removed = SelectionEnd() - start;
    // The room left once the selection is gone. With maxChars 5, "abcd" and "bc" selected, 2
    // characters stay, so the room is 3 and pasting "xyzw" gives "axyzd".
    const size_t room = rules.maxChars - std::min(rules.maxChars, text_.size() - removed);
    with = with.substr(0, room);
    if (removed == 0 && with.empty()) return false;
    text_.replace(start, removed, with);
    caret_ = anchor_ = start + with.size();
    return true;
}

bool CEditState::Type(wchar_t c, const TEditRules& rules) {
    if (c < 0x20 || c == 0x7F) return false;
    if (rules.numberOnly && (c < L'0' || c > L'9')) return false;
    const size_t removed = SelectionEnd() - SelectionStart();
    // Without this check, typing over a selection in a full field would delete the selection and
    // insert nothing.
    if (text_.size() - removed >= rules.maxChars) return false;
    return ReplaceSelection(std::wstring_view(&c, 1), rules);
}

bool CEditState::Paste(std::wstring_view text, const TEditRules& rules) {
    text = text.substr(0, text.find_first_of(L"\r\n"));
    std::wstring kept;
    for (wchar_t c : text) {
        if (c < 0x20 || c == 0x7F) continue;
        // One non-digit refuses the whole paste, though control characters are dropped first.
        if (rules.numberOnly && (c < L'0' || c > L'9')) return false;
        kept += c;
    }
    return !kept.empty() && ReplaceSelection(kept, rules);
}

bool CEditState::Backspace(const TEditRules& rules) {
    if (rules.readOnly) return false;
    if (!HasSelection()) {
        if (caret_ == 0) return false;
        // Selects the single character before the caret, so the replacement removes it.
        anchor_ = caret_ - 1;
    }
    return ReplaceSelection({}, rules);
}

bool CEditState::Delete(const TEditRules& rules) {
    if (rules.readOnly) return false;
    if (!HasSelection()) {
        if (caret_ == text_.size()) return false;
        // Selects the single character after the caret.
        anchor_ = caret_ + 1;
    }
    return ReplaceSelection({}, rules);
}

}  // namespace SkinUI
