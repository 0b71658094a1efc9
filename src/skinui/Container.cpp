/*
 * Implements a control that owns its children through unique_ptr, in drawing order. Adding a child
 * attaches it to this container and, when there is one, to the paint manager. SetPos gives every
 * visible non-floating child the inner rectangle and places floating ones by their fixed offset
 * and size. Hit testing asks the cover first, then the children from last to first, then the
 * container itself. Painting visits the children in order, inside a clip.
 */
#include "skinui/Container.h"

#include <algorithm>

#include "skinui/PaintManager.h"

namespace SkinUI {

CContainerUI::~CContainerUI() {
    // Children go first, while the container still stands.
    items_.clear();
}

void* CContainerUI::GetInterface(std::wstring_view name) {
    // The interface name returns the IContainerUI view of this object, and the class name returns
    // the object itself; anything else goes to the base class.
    if (name == kContainerInterface) return static_cast<IContainerUI*>(this);
    if (name == kContainerClass) return this;
    return CControlUI::GetInterface(name);
}

void CContainerUI::SetManager(CPaintManager* manager, CControlUI* parent, bool init) {
    // Children are attached before the container.
    for (auto& item : items_) item->SetManager(manager, this, init);
    CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == control) return static_cast<int>(i);
    }
    return -1;
}

bool CContainerUI::Add(std::unique_ptr<CControlUI> control) {
    return AddAt(std::move(control), GetCount());
}

bool CContainerUI::AddAt(std::unique_ptr<CControlUI> control, int index) {
    // An index equal to the count appends; a null control or an out-of-range index is refused, and
    // ownership is not taken.
    if (!control || index < 0 || index > GetCount()) return false;
    CControlUI* added = control.get();
    items_.insert(items_.begin() + index, std::move(control));
    if (manager_) {
        // With a manager, the manager sets up the new subtree; without one, only the parent link
        // is set.
        manager_->InitControls(added, this);
    } else {
        added->SetManager(nullptr, this, false);
    }
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    int index = GetItemIndex(control);
    if (index < 0) return false;
    // Erasing the unique_ptr destroys the child, so the pointer passed in must not be used
    // afterwards.
    items_.erase(items_.begin() + index);
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    items_.clear();
    NeedUpdate();
}

void CContainerUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    auto align = [&](const wchar_t* start, const wchar_t* center, const wchar_t* end) {
        if (value == start) return ChildAlign::Start;
        if (value == center) return ChildAlign::Center;
        if (value == end) return ChildAlign::End;
        // An unrecognised value falls back to Start.
        return ChildAlign::Start;
    };
    if (name == L"inset") {
        inset_ = ParseExtentRect(value);
        NeedUpdate();
    } else if (name == L"childpadding") {
        childPadding_ = ParseExtent(value);
        NeedUpdate();
    } else if (name == L"childalign") {
        childAlign_ = align(L"left", L"center", L"right");
        NeedUpdate();
    } else if (name == L"childvalign") {
        childVAlign_ = align(L"top", L"vcenter", L"bottom");
        NeedUpdate();
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CContainerUI::PlaceFloat(CControlUI& child) const {
    CSize xy = child.GetFixedXY();
    // The fixed XY is an offset from the container's top-left corner, and the fixed width and
    // height give the size.
    int left = item_.left + xy.cx;
    int top = item_.top + xy.cy;
    child.SetPos({left, top, left + child.GetFixedWidth(), top + child.GetFixedHeight()});
}

void CContainerUI::SetPos(const CRect& rect) {
    CControlUI::SetPos(rect);
    for (auto& item : items_) {
        // Hidden children are skipped and keep their previous rectangles.
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            PlaceFloat(*item);
        } else {
            item->SetPos(InnerRect());
        }
    }
}

CControlUI* CContainerUI::FindControlAt(int x, int y) {
    if (!IsVisible() || !item_.Contains(x, y)) return nullptr;
    if (CControlUI* cover = GetCover()) {
        if (CControlUI* hit = cover->FindControlAt(x, y)) return hit;
    }
    for (auto child = items_.rbegin(); child != items_.rend(); ++child) {
        if (CControlUI* hit = (*child)->FindControlAt(x, y)) return hit;
    }
    // A point on no child hits the container only when it is enabled and takes the mouse.
    return IsEnabled() && IsMouseEnabled() ? this : nullptr;
}

void CContainerUI::PaintChildren(Canvas& canvas, const CRect& area) {
    // The area given is already the part of this control to repaint, so children cannot draw
    // outside it.
    canvas.PushClip(area);
    for (auto& item : items_) {
        if (item->IsVisible()) item->DoPaint(canvas, area);
    }
    canvas.PopClip();
}

}  // namespace SkinUI
