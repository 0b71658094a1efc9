/*
 * A single-line text field that edits in one of two ways. Where the platform has an edit box and
 * the control has a paint window, the focused field opens a system box over its text area, passes
 * keys to it, and takes the box's text back on each change and on close. Elsewhere CEditState
 * holds the text, caret and selection: DoEvent feeds it keys, characters and clicks, and
 * PaintEditing draws the text, selection and caret, scrolled sideways so the caret stays in view.
 * Every change updates the label's text and sends "textchanged".
 */
#include "skinui/Edit.h"

#include <algorithm>
#include <string>

#include "platform/Keyboard.h"
#include "platform/NativeEdit.h"
#include "platform/Window.h"
#include "skinui/PaintManager.h"
#include "skinui/TextRenderer.h"

namespace SkinUI {

CEditUI::CEditUI() {
    // This padding marks the text area. Painting, click hit-testing and the native box's rectangle
    // all use it.
    SetTextPadding({4, 3, 4, 3});
}

CEditUI::~CEditUI() = default;

void* CEditUI::GetInterface(std::wstring_view name) {
    if (name == kEditClass) return this;
    return CLabelUI::GetInterface(name);
}

// Each attribute handled here repaints the field. Any other attribute goes to the label, which
// returns before the Invalidate below.
void CEditUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"readonly") {
        readOnly_ = ParseBool(value);
    } else if (name == L"password") {
        password_ = ParseBool(value);
    } else if (name == L"numberonly") {
        numberOnly_ = ParseBool(value);
    } else if (name == L"autoselall") {
        autoSelectAll_ = ParseBool(value);
    } else if (name == L"maxchar") {
        // A negative value is kept as it is; Rules turns it into 0.
        maxChar_ = ParseInt(value);
    } else if (name == L"passwordchar") {
        // Only the first character is used, and an empty value keeps the current one.
        if (!value.empty()) passwordChar_ = value.front();
    } else if (name == L"nativebkcolor") {
        nativeBkColor_ = ParseColor(value);
    } else if (name == L"tipvalue") {
        tipValue_ = value;
    } else if (name == L"tipvaluecolor") {
        tipValueColor_ = ParseColor(value);
    } else if (name == L"normalimage") {
        SetImage(normal_, value);
    } else if (name == L"hotimage") {
        SetImage(hot_, value);
    } else if (name == L"focusedimage") {
        SetImage(focused_, value);
    } else if (name == L"disabledimage") {
        SetImage(disabled_, value);
    } else {
        CLabelUI::SetAttribute(name, value);
        return;
    }
    Invalidate();
}

// A state image that draws nothing falls through, so a disabled or focused field without its own
// image shows the normal image.
void CEditUI::PaintStatusImage(Canvas& canvas) {
    if (!IsEnabled() && DrawImage(canvas, disabled_)) return;
    if (IsFocused() && DrawImage(canvas, focused_)) return;
    DrawImage(canvas, normal_);
}

// Draws the window colour, a one-pixel border in the text colour, and then the text.
void CEditUI::PaintContrast(Canvas& canvas, const platform::ContrastColors& colors) {
    canvas.FillRect(item_, colors.window);
    canvas.DrawBorder(item_, CurrentTextColor(), {1, 1, 1, 1});
    PaintText(canvas);
}

void CEditUI::PaintText(Canvas& canvas) {
    if (native_) return;  // the system's box shows the text
    // Without a text renderer, a focused field falls through to the plain label drawing below,
    // with no caret.
    if (IsFocused() && !UsesNativeEdit() && manager_ && manager_->GetTextRenderer()) {
        PaintEditing(canvas);
        return;
    }
    // Word breaking is removed and single-line drawing is forced, whatever style the label was
    // given.
    uint32_t style = (textStyle_ & ~TextStyle::kWordBreak) | TextStyle::kSingleLine;
    const std::wstring& text = GetText();
    // An empty field shows the tip value in its own colour.
    if (text.empty()) {
        DrawLabelText(canvas, tipValue_, tipValueColor_, style);
    } else if (password_) {
        DrawLabelText(canvas, std::wstring(text.size(), passwordChar_), CurrentTextColor(), style);
    } else {
        DrawLabelText(canvas, text, CurrentTextColor(), style);
    }
}

// Both copies of the text must agree. edit_ gets the text with the caret at its end, the label
// keeps it for painting, and an open native box is told too.
void CEditUI::SetText(const std::wstring& text) {
    edit_.SetText(text);
    CLabelUI::SetText(text);
    if (native_) native_->SetText(text);
}

void CEditUI::SetEnabled(bool enabled) {
    // Closing the box first pulls in whatever was typed there before the field is disabled.
    if (!enabled) CloseNativeEdit();
    CLabelUI::SetEnabled(enabled);
}

TEditRules CEditUI::Rules() const {
    // Clamping a negative maxchar to 0 leaves no room for input, so typing and pasting change
    // nothing, while Backspace and Delete still work.
    return {static_cast<size_t>(std::max(maxChar_, 0)), readOnly_, numberOnly_};
}

// Called with false, this only repaints for a caret or selection move. Called with true, it copies
// the edited text into the label through CLabelUI::SetText rather than this class's SetText, so
// the caret is not sent to the end.
void CEditUI::Changed(bool changed) {
    Invalidate();
    if (!changed) return;
    CLabelUI::SetText(edit_.Text());
    if (manager_) manager_->SendNotify(this, L"textchanged");
}

std::wstring CEditUI::Shown() const {
    // Masking with one character per character keeps the measured widths equal to what is drawn.
    return password_ ? std::wstring(edit_.Text().size(), passwordChar_) : edit_.Text();
}

int CEditUI::Width(std::wstring_view text) const {
    // manager_ must be set; both callers ensure it.
    return manager_->GetTextMeasurer().LineWidth(manager_->GetFont(GetFont()), text);
}

size_t CEditUI::IndexAt(int x) {
    if (!manager_) return edit_.Text().size();
    const std::wstring shown = Shown();
    // target is the pixel offset into the whole unscrolled text.
    const int target = x - item_.Deflate(GetTextPadding()).left + scroll_;
    int previous = 0;
    for (size_t i = 1; i <= shown.size(); ++i) {
        const int width = Width(std::wstring_view(shown).substr(0, i));
        // Chooses the nearer boundary. With prefix widths 6 and 12 and a target of 8, the gap to 6
        // is 2 and the gap to 12 is 4, so the result is index 1.
        if (width >= target) return target - previous < width - target ? i - 1 : i;
        previous = width;
    }
    // A point past the end of the text gives the end.
    return shown.size();
}

void CEditUI::OnKey(wchar_t key) {
    namespace vk = platform::vk;
    // Holding Shift extends the selection from its anchor instead of collapsing it.
    const bool extend = platform::IsShiftKeyDown();
    switch (key) {
        case vk::kLeft:
            edit_.MoveLeft(extend);
            Changed(false);
            break;
        case vk::kRight:
            edit_.MoveRight(extend);
            Changed(false);
            break;
        case vk::kHome:
            edit_.MoveTo(0, extend);
            Changed(false);
            break;
        case vk::kEnd:
            edit_.MoveTo(edit_.Text().size(), extend);
            Changed(false);
            break;
        case vk::kDelete:
            Changed(edit_.Delete(Rules()));
            break;
        case vk::kReturn:
            if (manager_) manager_->SendNotify(this, L"return");
            break;
        // Printable input arrives as Char events rather than here.
        default:
            break;
    }
}

void CEditUI::DoEvent(TEventUI& event) {
    switch (event.type) {
        case EventType::SetCursor:
            platform::SetMouseCursor(platform::Cursor::IBeam);
            break;
        case EventType::SetFocus:
            // On this path the focus comes with no caret; the open box takes over the text area.
            if (UsesNativeEdit()) {
                CLabelUI::DoEvent(event);
                OpenNativeEdit();
                break;
            }
            // Without autoselall, the caret goes to the end so typing appends.
            if (autoSelectAll_) {
                edit_.SelectAll();
            } else {
                edit_.MoveTo(edit_.Text().size(), false);
            }
            CLabelUI::DoEvent(event);
            break;
        case EventType::KillFocus:
            CloseNativeEdit();
            // Collapses any selection to the caret and resets the scroll, so the unfocused field
            // draws from its start.
            edit_.MoveTo(edit_.Caret(), false);
            scroll_ = 0;
            CLabelUI::DoEvent(event);
            break;
        case EventType::ButtonDown:
            // A focused field whose box went with the focus of the window
            // opens it again.
            if (UsesNativeEdit()) {
                if (IsFocused()) OpenNativeEdit();
                break;
            }
            // A click that gave the focus places nothing; only a click on an already focused field
            // moves the caret. With autoselall the caret never follows a click.
            if (IsFocused() && !autoSelectAll_) {
                edit_.MoveTo(IndexAt(event.x), platform::IsShiftKeyDown());
                Changed(false);
            }
            break;
        case EventType::MouseMove:
            // Dragging with the mouse captured by this field extends the selection from the
            // anchor.
            if (IsFocused() && !UsesNativeEdit() && manager_ && manager_->GetCapture() == this) {
                edit_.MoveTo(IndexAt(event.x), true);
                Changed(false);
            }
            break;
        case EventType::KeyDown:
            if (!IsEnabled()) break;
            if (UsesNativeEdit()) {
                ForwardToNativeEdit(event);
            } else {
                OnKey(event.key);
            }
            break;
        case EventType::Char:
            if (!IsEnabled()) break;
            if (UsesNativeEdit()) {
                ForwardToNativeEdit(event);
            } else if (event.key == L'\b') {
                Changed(edit_.Backspace(Rules()));
            } else if (event.key == 0x16) {  // Ctrl+V as a character
                Changed(edit_.Paste(platform::ClipboardText(), Rules()));
            } else if (event.key == 0x01) {  // Ctrl+A as a character
                edit_.SelectAll();
                Changed(false);
            } else {
                Changed(edit_.Type(event.key, Rules()));
            }
            break;
        default:
            CLabelUI::DoEvent(event);
            break;
    }
}

void CEditUI::PaintEditing(Canvas& canvas) {
    CTextRenderer& renderer = *manager_->GetTextRenderer();
    const TFontInfo& font = manager_->GetFont(GetFont());
    const CRect rect = item_.Deflate(GetTextPadding());
    const std::wstring shown = Shown();
    const std::wstring_view view(shown);
    // The caret stays in sight: the text scrolls under it.
    const int caretX = Width(view.substr(0, edit_.Caret()));
    // One pixel is kept back for the caret. With a 100-pixel area, room is 99; a caret at 150 sets
    // scroll_ to 51 and draws the caret at left+99.
    const int room = std::max(rect.Width() - 1, 0);
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    if (caretX < scroll_) scroll_ = caretX;
    Color color = CurrentTextColor();
    // A text colour of 0 falls back to the window's default font colour, as in OpenNativeEdit.
    if (color == 0) color = manager_->GetWindowSettings().defaultFontColor;

    // The clip keeps the scrolled text, selection and caret inside the text area.
    canvas.PushClip(rect);
    if (edit_.HasSelection()) {
        const int from = Width(view.substr(0, edit_.SelectionStart())) - scroll_;
        const int to = Width(view.substr(0, edit_.SelectionEnd())) - scroll_;
        canvas.FillRect({rect.left + from, rect.top, rect.left + to, rect.bottom},
                        manager_->GetWindowSettings().selectedColor);
    }
    // The line is as wide as the whole text plus one pixel and starts scroll_ pixels to the left,
    // so the renderer lays it out unclipped and the clip trims it.
    const CRect line{rect.left - scroll_, rect.top, rect.left - scroll_ + Width(view) + 1,
                     rect.bottom};
    renderer.DrawText(canvas, font, shown, line,
                      TextStyle::kLeft | TextStyle::kVCenter | TextStyle::kSingleLine, color);
    // The caret is the font's height, cut to the area and centred in it.
    const int height = std::min(renderer.FontHeight(font), rect.Height());
    const int top = rect.top + (rect.Height() - height) / 2;
    const int x = rect.left + caretX - scroll_;
    // Forces the colour's top byte to 0xFF.
    canvas.FillRect({x, top, x + 1, top + height}, color | 0xFF000000);
    canvas.PopClip();
}

bool CEditUI::UsesNativeEdit() const {
    return platform::NativeEditBox::Available() && manager_ && manager_->GetPaintWindow();
}

bool CEditUI::TakeText(const std::wstring& text) {
    // Does not use this class's SetText, which would push the text back into the open box that
    // just reported it.
    if (text == GetText()) return false;
    edit_.SetText(text);
    CLabelUI::SetText(text);
    return true;
}

void CEditUI::OpenNativeEdit() {
    // Only one box is ever open, and none opens without a paint window.
    if (native_ || !UsesNativeEdit()) return;
    const TFontInfo& font = manager_->GetFont(GetFont());
    platform::NativeEditOptions options;
    options.text = GetText();
    options.maxChars = maxChar_;
    options.password = password_;
    options.passwordChar = passwordChar_;
    options.numberOnly = numberOnly_;
    options.readOnly = readOnly_;
    options.enabled = IsEnabled();
    options.selectAll = autoSelectAll_;
    const uint32_t align = textStyle_ & TextStyle::kHorizontalMask;
    options.align = align == TextStyle::kCenter  ? platform::NativeEditAlign::Center
                    : align == TextStyle::kRight ? platform::NativeEditAlign::Right
                                                 : platform::NativeEditAlign::Left;
    options.font = {font.face, font.size, font.bold, font.italic, font.underline};
    // The box's own colours are used unless nativebkcolor was given.
    if (nativeBkColor_ != 0xFFFFFFFF) {
        Color color = CurrentTextColor();
        if (color == 0) color = manager_->GetWindowSettings().defaultFontColor;
        options.ownColors = true;
        options.textColor = color;
        options.backColor = nativeBkColor_;
    }
    platform::NativeEditCallbacks callbacks;
    callbacks.changed = [this](const std::wstring& text) {
        // The system also reports replacing text with the same text.
        if (TakeText(text) && manager_) manager_->SendNotify(this, L"textchanged");
    };
    callbacks.returnPressed = [this] {
        if (manager_) manager_->SendNotify(this, L"return");
    };
    callbacks.focusLost = [this] { CloseNativeEdit(); };
    const CRect rect = item_.Deflate(GetTextPadding());
    // The box covers the padded text area. It is owned by native_, so closing it or destroying the
    // control destroys it.
    native_ = platform::NativeEditBox::Open(manager_->GetPaintWindow(),
                                            {rect.left, rect.top, rect.right, rect.bottom}, options,
                                            std::move(callbacks));
    // Repaints so the control's own text drawing, which PaintText now skips, is cleared away.
    Invalidate();
}

void CEditUI::CloseNativeEdit() {
    if (!native_) return;
    // native_ is emptied before the box is read and destroyed, so any call back into
    // CloseNativeEdit meanwhile returns at once.
    const std::unique_ptr<platform::NativeEditBox> box = std::move(native_);
    // The box's window is gone already when its parent went first.
    if (box->Handle()) TakeText(box->Text());
    Invalidate();
}

// Keys that reach the window instead of the box, as when the window got the
// focus back with the field still focused, go to the box.
void CEditUI::ForwardToNativeEdit(const TEventUI& event) {
    // Opens the box if it is not open already; without one, the key is dropped.
    OpenNativeEdit();
    if (!native_) return;
    const uint32_t message =
        event.type == EventType::Char ? platform::wm::kChar : platform::wm::kKeyDown;
    native_->ForwardKey(message, event.wParam, event.lParam);
}

}  // namespace SkinUI
