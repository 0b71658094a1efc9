/*
 * Reads what a screen reader would from MSAA objects. ClientObject gives the object of a window's
 * client area. VisitDescendants hands each child to a visitor as a holder and a child id, and
 * Describe turns such a pair into an Element. Strings and VARIANTs handed out by the objects are
 * freed here. Failed calls of the walk throw CallFailed, while a property that cannot be read only
 * leaves its field empty or at its default.
 */
#include "Accessible.h"

namespace a11y_client {

namespace {

// Takes ownership of text: what the object told (S_OK), else empty.
std::wstring TakeString(HRESULT result, BSTR text) {
    std::wstring taken;
    // Only S_OK counts as told, so S_FALSE gives empty text even when a string came back; the
    // string is freed on every path.
    if (result == S_OK && text) taken.assign(text, SysStringLen(text));
    SysFreeString(text);
    return taken;
}

std::wstring RoleWord(long role) {
    switch (role) {
        case ROLE_SYSTEM_DIALOG:
            return L"dialog";
        case ROLE_SYSTEM_PUSHBUTTON:
            return L"push button";
        case ROLE_SYSTEM_CHECKBUTTON:
            return L"check box";
        case ROLE_SYSTEM_TEXT:
            return L"editable text";
        case ROLE_SYSTEM_PROGRESSBAR:
            return L"progress bar";
        case ROLE_SYSTEM_STATICTEXT:
            return L"static text";
        case ROLE_SYSTEM_LINK:
            return L"link";
        case ROLE_SYSTEM_CLIENT:
            return L"client";
        case ROLE_SYSTEM_WINDOW:
            return L"window";
        default:
            return L"role " + std::to_wstring(role);
    }
}

// A role told as text (which MSAA allows) is printed as it is.
std::wstring Role(IAccessible& holder, const VARIANT& child) {
    ReceivedVariant role;
    // A role that cannot be read, or comes as another variant type, prints "role 0", the same text
    // RoleWord gives for an unknown role 0.
    if (holder.get_accRole(child, &role.value) != S_OK) return L"role 0";
    if (role.value.vt == VT_I4) return RoleWord(role.value.lVal);
    if (role.value.vt == VT_BSTR && role.value.bstrVal)
        return std::wstring(role.value.bstrVal, SysStringLen(role.value.bstrVal));
    return L"role 0";
}

std::wstring StateWords(long state) {
    static const std::pair<long, const wchar_t*> kWords[] = {
        {STATE_SYSTEM_FOCUSED, L"focused"},     {STATE_SYSTEM_FOCUSABLE, L"focusable"},
        {STATE_SYSTEM_CHECKED, L"checked"},     {STATE_SYSTEM_UNAVAILABLE, L"unavailable"},
        {STATE_SYSTEM_INVISIBLE, L"invisible"}, {STATE_SYSTEM_PRESSED, L"pressed"},
    };
    std::wstring words;
    for (const auto& [bit, word] : kWords) {
        if (!(state & bit)) continue;
        if (!words.empty()) words += L",";
        words += word;
    }
    // With no listed bit set, for example state 0, a dash keeps the field from being empty;
    // FOCUSED|CHECKED gives "focused,checked" in table order.
    return words.empty() ? L"-" : words;
}

std::wstring States(IAccessible& holder, const VARIANT& child) {
    ReceivedVariant state;
    const bool told = holder.get_accState(child, &state.value) == S_OK && state.value.vt == VT_I4;
    return StateWords(told ? state.value.lVal : 0);
}

void Place(IAccessible& holder, const VARIANT& child, HWND window, Element& element) {
    long x = 0, y = 0, width = 0, height = 0;
    // accLocation reports screen coordinates. Subtracting the client origin's screen position
    // makes them client coordinates: x 500 with the origin at 420 gives 80. On failure the place
    // stays 0 0 0 0.
    if (holder.accLocation(&x, &y, &width, &height, child) != S_OK) return;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    element.x = x - origin.x;
    element.y = y - origin.y;
    element.width = width;
    element.height = height;
}

}  // namespace

VARIANT ChildId(long child) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    return id;
}

void Check(HRESULT result, const char* call) {
    if (FAILED(result)) throw CallFailed{call, result};
}

std::wstring NameOf(IAccessible& holder, long child) {
    BSTR name = nullptr;
    const HRESULT result = holder.get_accName(ChildId(child), &name);
    return TakeString(result, name);
}

Element Describe(IAccessible& holder, long child, HWND window) {
    const VARIANT id = ChildId(child);
    Element element;
    element.name = NameOf(holder, child);
    BSTR value = nullptr;
    const HRESULT result = holder.get_accValue(id, &value);
    element.value = TakeString(result, value);
    element.role = Role(holder, id);
    element.states = States(holder, id);
    Place(holder, id, window, element);
    return element;
}

ComRef<IAccessible> ClientObject(HWND window) {
    ComRef<IAccessible> object;
    Check(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     object.OutVoid()),
          "AccessibleObjectFromWindow");
    return object;
}

bool VisitDescendants(IAccessible& object, const Visitor& visit) {
    long count = 0;
    Check(object.get_accChildCount(&count), "get_accChildCount");
    // Child ids run from 1 to the count; CHILDID_SELF, the object itself, is not visited here.
    for (long child = 1; child <= count; ++child) {
        ComRef<IDispatch> dispatch;
        const HRESULT result = object.get_accChild(ChildId(child), dispatch.Out());
        Check(result, "get_accChild");
        // Check throws only on failure codes, so S_FALSE or a null dispatch falls through to visit
        // the child as a simple element of object. A child with an object of its own is visited as
        // that object before its children, and true from any visit ends the whole walk.
        if (result == S_OK && dispatch) {
            ComRef<IAccessible> inner;
            Check(dispatch->QueryInterface(IID_IAccessible, inner.OutVoid()), "QueryInterface");
            if (visit(*inner.Get(), CHILDID_SELF) || VisitDescendants(*inner.Get(), visit))
                return true;
        } else if (visit(object, child)) {
            return true;
        }
    }
    return false;
}

}  // namespace a11y_client
