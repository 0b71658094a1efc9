/*
 * Implements the base control: its rectangle, size limits, state flags, attributes parsed from
 * strings, painting, and event and notify dispatch. Layout changes go through NeedParentUpdate, so
 * the parent lays out again. Changes to appearance only call Invalidate on the current rectangle.
 * Both reach the paint manager when one is attached. DoPaint runs a fixed order: clip, optional
 * round clip, then either the contrast painter or background colour, background image, status
 * image, text and border. It then pops the clips and paints the children, then the cover.
 */
#include "skinui/Control.h"

#include <algorithm>

#include "platform/Window.h"
#include "skinui/PaintManager.h"

namespace SkinUI {

CControlUI::~CControlUI() {
    // The manager is told to drop any pointer it keeps to this control.
    if (manager_) manager_->ForgetControl(this);
}

void* CControlUI::GetInterface(std::wstring_view name) {
    return name == kControlClass ? this : nullptr;
}

void CControlUI::SetManager(CPaintManager* manager, CControlUI* parent, bool init) {
    // init matters to the classes that join window-wide tables (options).
    if (manager_ && manager_ != manager) manager_->ForgetControl(this);
    manager_ = manager;
    parent_ = parent;
    if (cover_) cover_->SetManager(manager, this, init);
}

void CControlUI::SetText(const std::wstring& text) {
    // Setting identical text does nothing, so no repaint and no accessibility event fire.
    if (text_ == text) return;
    text_ = text;
    Invalidate();
    // An edit field's text is its value; any other text names the control.
    if (manager_) {
        manager_->NotifyAccessible(GetClass() == kEditClass
                                       ? platform::AccessibleEvent::kValueChange
                                       : platform::AccessibleEvent::kNameChange,
                                   this);
    }
}

void CControlUI::SetPos(const CRect& rect) {
    item_ = {Saturate(rect.left, kMaxCoordinate), Saturate(rect.top, kMaxCoordinate),
             Saturate(rect.right, kMaxCoordinate), Saturate(rect.bottom, kMaxCoordinate)};
    // A reversed rectangle collapses to zero width or height at its left or top edge.
    if (item_.right < item_.left) item_.right = item_.left;
    if (item_.bottom < item_.top) item_.bottom = item_.top;
    updateNeeded_ = false;
    // A visible cover always takes the control's own rectangle.
    if (cover_ && cover_->IsVisible()) cover_->SetPos(item_);
}

void CControlUI::SetPadding(const CRect& padding) {
    padding_ = padding;
    NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
    // Negative sizes are ignored, and the same holds for every size setter below.
    if (cx < 0) return;
    fixedSize_.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) return;
    fixedSize_.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMinWidth(int cx) {
    if (cx < 0) return;
    minSize_.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
    if (cy < 0) return;
    minSize_.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
    if (cx < 0) return;
    maxSize_.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
    if (cy < 0) return;
    maxSize_.cy = cy;
    NeedParentUpdate();
}

CSize CControlUI::EstimateSize(CSize) {
    // The available size is ignored; a zero in either part leaves that dimension to the layout.
    return fixedSize_;
}

void CControlUI::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // A control being hidden gives up focus before the parent lays out again.
    if (!visible && manager_ && manager_->GetFocus() == this) manager_->SetFocus(nullptr);
    NeedParentUpdate();
    if (manager_) {
        manager_->NotifyAccessibleTree(
            visible ? platform::AccessibleEvent::kShow : platform::AccessibleEvent::kHide, *this);
    }
}

void CControlUI::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Invalidate();
    if (manager_) manager_->NotifyAccessible(platform::AccessibleEvent::kStateChange, this);
}

void CControlUI::SetFocus() {
    if (manager_) manager_->SetFocus(this);
}

void CControlUI::SetImage(TImageAttr& image, const std::wstring& text) {
    // Parsing is skipped only when the text is unchanged and the image is already loaded.
    // Otherwise assigning the parsed attribute replaces every field, including any loaded image.
    if (image.attr == text && image.image) return;
    image = ParseImageAttr(text);
}

void CControlUI::SetBkImage(const std::wstring& image) {
    SetImage(bkImage_, image);
    Invalidate();
}

void CControlUI::SetCover(std::unique_ptr<CControlUI> cover) {
    cover_ = std::move(cover);
    // A new cover joins this control's manager with this control as its parent.
    if (cover_) cover_->SetManager(manager_, this, false);
    NeedUpdate();
}

const std::wstring* CControlUI::GetCustomAttribute(const std::wstring& name) const {
    auto found = customAttributes_.find(name);
    return found == customAttributes_.end() ? nullptr : &found->second;
}

void CControlUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"pos") {
        CRect pos = ParseExtentRect(value);
        // pos is left,top,right,bottom: left and top become the fixed offset, and the differences
        // become the fixed size. A right smaller than left is ignored by SetFixedWidth.
        fixedXY_ = {pos.left, pos.top};
        SetFixedWidth(pos.right - pos.left);
        SetFixedHeight(pos.bottom - pos.top);
    } else if (name == L"padding") {
        SetPadding(ParseExtentRect(value));
    } else if (name == L"width") {
        SetFixedWidth(ParseExtent(value));
    } else if (name == L"height") {
        SetFixedHeight(ParseExtent(value));
    } else if (name == L"minwidth") {
        SetMinWidth(ParseExtent(value));
    } else if (name == L"minheight") {
        SetMinHeight(ParseExtent(value));
    } else if (name == L"maxwidth") {
        SetMaxWidth(ParseExtent(value));
    } else if (name == L"maxheight") {
        SetMaxHeight(ParseExtent(value));
    } else if (name == L"name") {
        name_ = value;
    } else if (name == L"text") {
        SetText(value);
    } else if (name == L"tooltip") {
        tooltip_ = value;
    } else if (name == L"userdata") {
        userData_ = value;
    } else if (name == L"tag") {
        tag_ = ParseInt(value);
    } else if (name == L"bkcolor" || name == L"bkcolor1") {
        bkColor_ = ParseColor(value);
    } else if (name == L"bkcolor2") {
        bkColor2_ = ParseColor(value);
    } else if (name == L"bkcolor3") {
        bkColor3_ = ParseColor(value);
    } else if (name == L"bordercolor") {
        borderColor_ = ParseColor(value);
    } else if (name == L"focusbordercolor") {
        focusBorderColor_ = ParseColor(value);
    } else if (name == L"bordersize") {
        if (value.find(L',') == std::wstring::npos) {
            // A single number applies to all four sides.
            int size = ParseExtent(value);
            borderSize_ = {size, size, size, size};
        } else {
            borderSize_ = ParseExtentRect(value);
        }
    } else if (name == L"borderstyle") {
        borderStyle_ = ParseInt(value);
    } else if (name == L"borderround") {
        borderRound_ = ParseExtentSize(value);
    } else if (name == L"bkimage") {
        SetBkImage(value);
    } else if (name == L"visible") {
        SetVisible(ParseBool(value));
    } else if (name == L"enabled") {
        SetEnabled(ParseBool(value));
    } else if (name == L"mouse") {
        mouseEnabled_ = ParseBool(value);
    } else if (name == L"keyboard") {
        keyboardEnabled_ = ParseBool(value);
    } else if (name == L"float") {
        // Four numbers (a relative placement) also make the control float.
        float_ = value.find(L',') != std::wstring::npos || ParseBool(value);
        NeedParentUpdate();
    } else if (name == L"menu") {
        menu_ = ParseBool(value);
    } else {
        // Unknown names are kept as custom attributes; setting one again overwrites it.
        customAttributes_[name] = value;
    }
}

// Parses a sequence of name="value" pairs, such as width="20" height="10", separated by any
// characters up to space. Parsing stops at the first pair without =" or a closing quote; earlier
// pairs are already applied. A value cannot contain a quote, and an empty value ("") is passed as
// an empty string.
void CControlUI::ApplyAttributeList(const std::wstring& list) {
    size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && list[pos] <= L' ') ++pos;
        size_t equals = list.find(L'=', pos);
        if (equals == std::wstring::npos || equals + 1 >= list.size() || list[equals + 1] != L'"') {
            return;
        }
        size_t close = list.find(L'"', equals + 2);
        if (close == std::wstring::npos) return;
        SetAttribute(list.substr(pos, equals - pos), list.substr(equals + 2, close - equals - 2));
        pos = close + 1;
    }
}

void CControlUI::NeedUpdate() {
    // A hidden control requests no layout and no repaint.
    if (!visible_) return;
    updateNeeded_ = true;
    Invalidate();
    if (manager_) manager_->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    // Size and padding belong to the parent's layout, so the parent is the one marked. A control
    // without a parent marks itself.
    if (parent_) {
        parent_->NeedUpdate();
    } else {
        NeedUpdate();
    }
    if (manager_) manager_->NeedUpdate();
}

void CControlUI::Invalidate() {
    // Only the current rectangle is invalidated, so after a move the old area is not repainted
    // here.
    if (manager_) manager_->Invalidate(item_);
}

void CControlUI::DoPaint(Canvas& canvas, const CRect& paint) {
    CRect area = paint.Intersect(item_);
    if (area.IsEmpty()) return;
    canvas.PushClip(area);
    bool round = borderRound_.cx > 0 && borderRound_.cy > 0;
    // The round clip follows the whole item rectangle, and the area clip below it still limits
    // drawing to the repaint area.
    if (round) canvas.PushRoundClip(item_, borderRound_.cx, borderRound_.cy);
    // In contrast mode the normal paint steps are replaced by PaintContrast.
    if (const platform::ContrastColors* colors = manager_ ? manager_->GetContrast() : nullptr) {
        PaintContrast(canvas, *colors);
    } else {
        PaintBkColor(canvas);
        PaintBkImage(canvas);
        PaintStatusImage(canvas);
        PaintText(canvas);
        PaintBorder(canvas);
    }
    // Both clips are popped before the children paint, so children are cut only to the area and
    // not to the rounded corners.
    if (round) canvas.PopClip();
    canvas.PopClip();
    PaintChildren(canvas, area);
    // The cover paints last, on top of the children.
    if (cover_ && cover_->IsVisible()) cover_->DoPaint(canvas, area);
}

void CControlUI::PaintChildren(Canvas&, const CRect&) {}

void CControlUI::Event(TEventUI& event) {
    // A handler may add handlers: walk a copy.
    const std::vector<EventHandler> handlers = eventHandlers_;
    for (const EventHandler& handler : handlers) {
        // A handler returning false stops the chain, and DoEvent is skipped.
        if (!handler(event)) return;
    }
    DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.type) {
        case EventType::SetCursor:
            platform::SetMouseCursor(platform::Cursor::Arrow);
            break;
        case EventType::SetFocus:
            focused_ = true;
            Invalidate();
            break;
        case EventType::KillFocus:
            focused_ = false;
            Invalidate();
            break;
        case EventType::Timer:
            if (manager_) {
                // The timer id and parameter come from the event's wParam and lParam.
                manager_->SendNotify(this, L"timer", static_cast<uint32_t>(event.wParam),
                                     static_cast<int32_t>(event.lParam));
            }
            break;
        case EventType::ContextMenu:
            if (menu_ && manager_) manager_->SendNotify(this, L"menu");
            break;
        default:
            break;
    }
}

CControlUI* CControlUI::FindControlAt(int x, int y) {
    if (!visible_ || !item_.Contains(x, y)) return nullptr;
    // The cover lies on top, so it is asked first.
    if (cover_) {
        if (CControlUI* hit = cover_->FindControlAt(x, y)) return hit;
    }
    return enabled_ && mouseEnabled_ ? this : nullptr;
}

void CControlUI::RunNotifyHandlers(TNotifyMsg& msg) {
    const std::vector<NotifyHandler> handlers = notifyHandlers_;
    // Every handler runs, on a copy, so a handler may add or remove handlers without disturbing
    // this loop.
    for (const NotifyHandler& handler : handlers) handler(msg);
}

void CControlUI::PaintBkColor(Canvas& canvas) {
    // The gradient colours bkcolor2 and bkcolor3 are not drawn: no skin uses them.
    if (bkColor_ >> 24) canvas.FillRect(item_, bkColor_);
}

void CControlUI::PaintBkImage(Canvas& canvas) {
    DrawImage(canvas, bkImage_);
}

void CControlUI::PaintStatusImage(Canvas&) {}

void CControlUI::PaintContrast(Canvas&, const platform::ContrastColors&) {}

void CControlUI::PaintText(Canvas&) {}

void CControlUI::PaintBorder(Canvas& canvas) {
    // The focus colour is used only while the control is focused and the colour is non-zero.
    Color color = focused_ && focusBorderColor_ ? focusBorderColor_ : borderColor_;
    if (!color) return;
    const CRect& size = borderSize_;
    // A border is drawn when any side is positive. A rounded border uses only the left width.
    if (size.left <= 0 && size.top <= 0 && size.right <= 0 && size.bottom <= 0) return;
    if (borderRound_.cx > 0 && borderRound_.cy > 0) {
        canvas.DrawRoundBorder(item_, color, size.left, borderRound_.cx, borderRound_.cy);
    } else {
        canvas.DrawBorder(item_, color, size);
    }
}

namespace {

// A rectangle relative to the item's top-left corner, on the canvas, cut at
// the item's right and bottom edges.
CRect PlaceIn(const CRect& item, const CRect& relative) {
    // For example, item (100,50,200,80) with relative (10,5,300,20) gives (110,55,200,70).
    CRect dest = relative.Offset(item.left, item.top);
    dest.right = std::min(dest.right, item.right);
    dest.bottom = std::min(dest.bottom, item.bottom);
    return dest;
}

}  // namespace

CRect CControlUI::ImageDest(const TImageAttr& image) const {
    // An empty image dest means the whole item rectangle.
    return image.dest.IsEmpty() ? item_ : PlaceIn(item_, image.dest);
}

bool CControlUI::DrawImage(Canvas& canvas, TImageAttr& image, const CRect* relativeDest,
                           uint32_t tint) {
    // A failed load is remembered, so the image is not loaded again on each paint.
    if (image.IsEmpty() || image.loadFailed) return false;
    if (!image.image) {
        // Loading goes through the manager when the control has one, and directly otherwise. The
        // result is cached in the attribute.
        image.image = manager_ ? manager_->GetImage(image.name, image.resType, image.mask)
                               : LoadImage(image.name, image.resType, image.mask);
        if (!image.image) {
            image.loadFailed = true;
            return false;
        }
    }
    // A relative destination given by the caller overrides the image's own dest.
    const CRect dest = relativeDest ? PlaceIn(item_, *relativeDest) : ImageDest(image);
    ImagePlacement placement{dest,        image.source, image.corner, image.fade, image.hole,
                             image.xtiled, image.ytiled, tint};
    canvas.DrawImage(*image.image, placement);
    return true;
}

bool CControlUI::IsShown() const {
    // The control counts as shown only when it and every ancestor are visible.
    for (const CControlUI* control = this; control; control = control->GetParent()) {
        if (!control->IsVisible()) return false;
    }
    return true;
}

}  // namespace SkinUI
