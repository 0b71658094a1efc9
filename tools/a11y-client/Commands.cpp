/*
 * Carries out the tree, point, do and focus commands on the windows that TopLevelWindows picks for
 * a Target, returning 0 or 1 as the exit code. Tree and Act start from each window's client object
 * and walk its descendants with VisitDescendants. Point asks the system for the object under a
 * screen point. Failing calls go through Check, which the header says throws CallFailed.
 */
#include "Commands.h"

#include "Accessible.h"
#include "Output.h"
#include "TopLevelWindows.h"

namespace a11y_client {

namespace {

// Any action other than kDefault takes the accSelect branch, so kFocus gives the element the
// focus.
void Perform(IAccessible& holder, long child, Action action) {
    const VARIANT id = ChildId(child);
    if (action == Action::kDefault) {
        Check(holder.accDoDefaultAction(id), "accDoDefaultAction");
    } else {
        Check(holder.accSelect(SELFLAG_TAKEFOCUS, id), "accSelect");
    }
}

}  // namespace

int Tree(const Target& target) {
    const std::vector<HWND> windows = TopLevelWindows(target.process, target.title);
    for (HWND window : windows) {
        Print("window " + Quoted(WindowTitle(window)));
        const ComRef<IAccessible> client = ClientObject(window);
        PrintElement(Describe(*client.Get(), CHILDID_SELF, window));
        PrintDescendants(*client.Get(), window);
    }
    // Returns 1 only when no window matched; a window with no descendants still gives 0.
    return windows.empty() ? 1 : 0;
}

int Point(const Target& target, POINT point) {
    const std::vector<HWND> windows = TopLevelWindows(target.process, target.title);
    if (windows.empty()) return 1;
    // AccessibleObjectFromPoint takes screen coordinates, so the client point of the first window
    // is converted in place first.
    ClientToScreen(windows.front(), &point);
    // Returns 1 when the point lies over no window at all.
    if (!WindowFromPoint(point)) return 1;
    ComRef<IAccessible> object;
    ReceivedVariant child;
    Check(AccessibleObjectFromPoint(point, object.Out(), &child.value),
          "AccessibleObjectFromPoint");
    // A VT_I4 child names a simple element inside object; any other type means the object itself.
    const long id = child.value.vt == VT_I4 ? child.value.lVal : CHILDID_SELF;
    PrintElement(Describe(*object.Get(), id, windows.front()));
    return 0;
}

int Act(const Target& target, const std::wstring& name, Action action) {
    for (HWND window : TopLevelWindows(target.process, target.title)) {
        const ComRef<IAccessible> client = ClientObject(window);
        // The visitor answers true on a name match, after acting on that element; found is what
        // VisitDescendants returns for the walk.
        const bool found = VisitDescendants(*client.Get(), [&](IAccessible& holder, long child) {
            if (NameOf(holder, child) != name) return false;
            Perform(holder, child, action);
            return true;
        });
        // Windows are searched in the order TopLevelWindows gives, and the first match ends the
        // command without looking at later windows.
        if (found) {
            Print((action == Action::kDefault ? "done " : "focused ") + Quoted(name));
            return 0;
        }
    }
    Print("missing " + Quoted(name));
    return 1;
}

}  // namespace a11y_client
