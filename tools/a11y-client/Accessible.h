#pragma once
// What a screen reader asks of the accessible objects of other processes.
#include <windows.h>
// After windows.h, which they build on.
#include <oleacc.h>

#include <functional>
#include <string>
#include <utility>

namespace a11y_client {

// Owns one reference to a COM object.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { Reset(); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For the calls that hand out a new reference.
    T** Out() {
        Reset();
        return &object_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }

private:
    void Reset() {
        if (object_) std::exchange(object_, nullptr)->Release();
    }

    T* object_ = nullptr;
};

// A VARIANT handed out by a call, cleared when done with.
struct ReceivedVariant {
    ReceivedVariant() { VariantInit(&value); }
    ~ReceivedVariant() { VariantClear(&value); }
    ReceivedVariant(const ReceivedVariant&) = delete;
    ReceivedVariant& operator=(const ReceivedVariant&) = delete;

    VARIANT value;
};

// A call that failed: reported as "error CALL 0xHRESULT".
struct CallFailed {
    const char* call;
    HRESULT result;
};

// Throws CallFailed when result is a failure.
void Check(HRESULT result, const char* call);

// The VARIANT that names a child (CHILDID_SELF: the object itself).
VARIANT ChildId(long child);

// What is printed of an element. The place is in client coordinates of the
// window it was asked for.
struct Element {
    std::wstring name, role, states, value;
    long x = 0, y = 0, width = 0, height = 0;
};

// The name of the element child of holder (CHILDID_SELF: holder itself);
// empty when it has none.
std::wstring NameOf(IAccessible& holder, long child);

// The element child of holder (CHILDID_SELF: holder itself). What the object
// does not tell stays empty (its place 0 0 0 0); the place is made relative
// to the client area of window.
Element Describe(IAccessible& holder, long child, HWND window);

// The object of the window's client area.
ComRef<IAccessible> ClientObject(HWND window);

// Gets an element as its holder and child id (CHILDID_SELF for an object of
// its own); returns true to stop the walk.
using Visitor = std::function<bool(IAccessible& holder, long child)>;

// Visits the children of object depth first, each before its own children;
// true when the visitor stopped the walk. The children are child ids 1 to
// get_accChildCount, each an object of its own when get_accChild gives one.
bool VisitDescendants(IAccessible& object, const Visitor& visit);

}  // namespace a11y_client
