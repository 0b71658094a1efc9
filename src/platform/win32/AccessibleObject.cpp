/*
 * Implements the MSAA IAccessible of a window's client area on top of an AccessibleContent. Every
 * per-element call resolves its child VARIANT through Find, which asks the content to describe
 * that element and answers RPC_E_DISCONNECTED once Disconnect has cut the content off. Element 0
 * is the window itself (CHILDID_SELF) and elements 1 to Count() are its parts, which have no
 * objects of their own. The helpers translate the toolkit's roles, state bits and verbs into
 * system constants and fill the BSTR and VARIANT out-parameters. The reference count is kept with
 * interlocked operations, and the object deletes itself when it reaches zero.
 */
#include "platform/win32/AccessibleObject.h"

#include <string>

namespace platform::win32 {

namespace {

// kNone, and any value the switch does not list, falls through to ROLE_SYSTEM_CLIENT, the role of
// a plain client area.
DWORD SystemRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::kDialog:
            return ROLE_SYSTEM_DIALOG;
        case AccessibleRole::kPushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::kCheckBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case AccessibleRole::kEditableText:
            return ROLE_SYSTEM_TEXT;
        case AccessibleRole::kProgressBar:
            return ROLE_SYSTEM_PROGRESSBAR;
        case AccessibleRole::kStaticText:
            return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::kLink:
            return ROLE_SYSTEM_LINK;
        case AccessibleRole::kNone:
            break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// Translates the state bit by bit through the table and drops bits that have no entry:
// kFocusable|kChecked yields STATE_SYSTEM_FOCUSABLE|STATE_SYSTEM_CHECKED.
DWORD SystemState(uint32_t state) {
    namespace st = accessible_state;
    static const std::pair<uint32_t, DWORD> kStates[] = {
        {st::kFocused, STATE_SYSTEM_FOCUSED},     {st::kFocusable, STATE_SYSTEM_FOCUSABLE},
        {st::kChecked, STATE_SYSTEM_CHECKED},     {st::kUnavailable, STATE_SYSTEM_UNAVAILABLE},
        {st::kInvisible, STATE_SYSTEM_INVISIBLE}, {st::kPressed, STATE_SYSTEM_PRESSED},
    };
    DWORD system = 0;
    for (const auto& [own, bit] : kStates) {
        if (state & own) system |= bit;
    }
    return system;
}

// The verb a screen reader offers for the element, as the system's own
// controls name it; none for what only shows something.
const wchar_t* DefaultAction(const AccessibleElement& element) {
    switch (element.role) {
        case AccessibleRole::kPushButton:
            return L"Press";
        case AccessibleRole::kCheckBox:
            // The verb names what doing it would change: a checked box offers "Uncheck" and an
            // unchecked one "Check".
            return element.state & accessible_state::kChecked ? L"Uncheck" : L"Check";
        case AccessibleRole::kLink:
            return L"Jump";
        default:
            return nullptr;
    }
}

// A text for the caller, or S_FALSE and nothing for an empty one.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
    // *out is cleared before anything else, so on S_FALSE or a failure the caller holds a null
    // BSTR rather than garbage.
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Element 0 goes out as CHILDID_SELF, so a client sees the window named the way it names it on the
// way in.
void GiveElement(int element, VARIANT* out) {
    out->vt = VT_I4;
    out->lVal = element == 0 ? CHILDID_SELF : element;
}

// The out-parameter methods call this before any early return, so a failed or empty answer always
// leaves a defined VT_EMPTY.
void GiveNothing(VARIANT* out) {
    out->vt = VT_EMPTY;
}

}  // namespace

// content_ is held by pointer so that Disconnect can null it. references_ starts at 1, and that
// reference is the creator's to release.
AccessibleObject::AccessibleObject(HWND window, AccessibleContent& content)
    : window_(window), content_(&content) {}

// Each of the three interfaces is served by the same pointer, since IAccessible derives from
// IDispatch and IUnknown. Every success adds a reference that the caller must release.
HRESULT AccessibleObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG AccessibleObject::Release() {
    const LONG left = InterlockedDecrement(&references_);
    // The last Release deletes the object and returns 0. Nothing may touch this after the delete.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// Reporting zero type infos tells clients that there is no type library to drive Invoke with.
HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
    return E_NOTIMPL;
}

// found starts as E_INVALIDARG, so every early return except the disconnected one reports a bad
// argument. With Count() 5, a VT_I4 of 3 is described, CHILDID_SELF becomes element 0, and 6 or -1
// fails. If Describe refuses, the result is also E_INVALIDARG.
AccessibleObject::Part AccessibleObject::Find(const VARIANT& child) const {
    Part part;
    if (!content_) {
        part.found = RPC_E_DISCONNECTED;
        return part;
    }
    if (child.vt != VT_I4) return part;
    part.element = child.lVal == CHILDID_SELF ? 0 : static_cast<int>(child.lVal);
    if (part.element < 0 || part.element > content_->Count()) return part;
    if (content_->Describe(part.element, part.description)) part.found = S_OK;
    return part;
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    // The parent is the system's standard object for the whole window, which is obtained from the
    // system and not built here.
    if (!content_) return RPC_E_DISCONNECTED;
    // The system's object of the whole window, frame included.
    return AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW),
                                      __uuidof(IDispatch), reinterpret_cast<void**>(parent));
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    if (!content_) return RPC_E_DISCONNECTED;
    *count = content_->Count();
    return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // S_FALSE with a null object tells the client to address the child by id through this object.
    const HRESULT found = Find(child).found;
    // Every part is a simple element of this object.
    return FAILED(found) ? found : S_FALSE;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    return GiveText(part.description.name, name);
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    return GiveText(part.description.value, value);
}

// Description, help and keyboard shortcut are never given: GiveText turns the empty string into
// S_FALSE.
HRESULT AccessibleObject::get_accDescription(VARIANT, BSTR* description) {
    return GiveText({}, description);
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    role->vt = VT_I4;
    role->lVal = static_cast<LONG>(SystemRole(part.description.role));
    return S_OK;
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    state->vt = VT_I4;
    state->lVal = static_cast<LONG>(SystemState(part.description.state));
    return S_OK;
}

HRESULT AccessibleObject::get_accHelp(VARIANT, BSTR* help) {
    return GiveText({}, help);
}

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    return GiveText({}, shortcut);
}

// Focus is reported only while this window holds keyboard focus; otherwise the answer is S_FALSE
// with VT_EMPTY.
HRESULT AccessibleObject::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    GiveNothing(focus);
    if (!content_) return RPC_E_DISCONNECTED;
    if (GetFocus() != window_) return S_FALSE;
    GiveElement(content_->FocusedElement(), focus);
    return S_OK;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* selection) {
    if (!selection) return E_POINTER;
    GiveNothing(selection);
    // No selection is ever reported, so a connected object answers S_FALSE.
    return content_ ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    const wchar_t* verb = DefaultAction(part.description);
    // Elements without a verb get S_FALSE through the empty string.
    return GiveText(verb ? verb : L"", action);
}

HRESULT AccessibleObject::accSelect(long flags, VARIANT child) {
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    // Only SELFLAG_TAKEFOCUS on its own is accepted; it checked after Find, so a missing element
    // still reports Find's error.
    if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
    if (part.element == 0) {
        SetFocus(window_);
        return S_OK;
    }
    // The content decides whether a part can take focus, and S_FALSE means it declined.
    return content_->Focus(part.element) ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height,
                                      VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    // The place is in client coordinates, and only its top-left corner moves to the screen. With
    // place (10,20) and the client origin at screen (100,200), left and top come out as 110 and
    // 220.
    POINT origin{part.description.place.left, part.description.place.top};
    ClientToScreen(window_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = part.description.place.Width();
    *height = part.description.place.Height();
    return S_OK;
}

// From the window itself, only the first and last child lead anywhere. From a part,
// next/down/right moves to +1 and previous/up/left to -1, staying within 1..count. With 3 parts,
// next from 3 or previous from 1 gives S_FALSE.
HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    GiveNothing(end);
    const Part part = Find(start);
    if (FAILED(part.found)) return part.found;
    // content_ is non-null here because Find has succeeded.
    const int count = content_->Count();
    int next = -1;
    if (part.element == 0) {
        if (direction == NAVDIR_FIRSTCHILD && count > 0) next = 1;
        if (direction == NAVDIR_LASTCHILD && count > 0) next = count;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
        if (part.element < count) next = part.element + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
        if (part.element > 1) next = part.element - 1;
    }
    if (next < 0) return S_FALSE;
    GiveElement(next, end);
    return S_OK;
}

HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    GiveNothing(child);
    if (!content_) return RPC_E_DISCONNECTED;
    POINT point{x, y};
    // Points outside the client rectangle are not this object's and get S_FALSE. Inside it, the
    // content picks the element, and 0 goes out as CHILDID_SELF.
    ScreenToClient(window_, &point);
    RECT client{};
    GetClientRect(window_, &client);
    if (!PtInRect(&client, point)) return S_FALSE;
    GiveElement(content_->ElementAt(point.x, point.y), child);
    return S_OK;
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    const Part part = Find(child);
    if (FAILED(part.found)) return part.found;
    // Only elements that offer a verb can be activated. If the content refuses, the answer is
    // S_FALSE.
    if (!DefaultAction(part.description)) return DISP_E_MEMBERNOTFOUND;
    return content_->Activate(part.element) ? S_OK : S_FALSE;
}

// Clients cannot change a name or a value.
HRESULT AccessibleObject::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

}  // namespace platform::win32
