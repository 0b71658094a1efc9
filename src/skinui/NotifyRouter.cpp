/*
 * Delivers a notification to a handler found in the notify maps. A notification that names a
 * virtual window goes only to the router registered under that name; any other goes to this
 * router's own chain of tables. The search starts at GetNotifyMap, follows each base link, and
 * stops at the first table holding a match.
 */
#include "skinui/NotifyRouter.h"

#include "skinui/Control.h"
#include "skinui/ValueSyntax.h"

namespace SkinUI {

bool CNotifyRouter::NotifyPump(TNotifyMsg& msg) {
    if (!msg.virtualWnd.empty()) {
        auto found = virtualWnds_.find(msg.virtualWnd);
        // An unregistered virtual-window name gives false; it does not fall back to this router's
        // maps.
        return found != virtualWnds_.end() && found->second->DispatchByMaps(msg);
    }
    return DispatchByMaps(msg);
}

bool CNotifyRouter::DispatchByMaps(TNotifyMsg& msg) {
    // A notification without a sender can only match entries with an empty control name.
    const std::wstring senderName = msg.sender ? msg.sender->GetName() : std::wstring();
    for (const TNotifyMap* map = GetNotifyMap(); map; map = map->base) {
        const TNotifyMapEntry* anyControl = nullptr;
        const TNotifyMapEntry* named = nullptr;
        for (const TNotifyMapEntry& entry : map->entries) {
            if (!EqualsNoCase(entry.type, msg.type)) continue;
            if (entry.controlName.empty()) {
                if (!anyControl) anyControl = &entry;
            } else if (entry.controlName == senderName) {
                // The entry naming the sender wins at once; only the first any-control entry is
                // kept as the fallback.
                named = &entry;
                break;
            }
        }
        if (const TNotifyMapEntry* entry = named ? named : anyControl) {
            entry->handler(*this, msg);
            return true;
        }
    }
    return false;
}

void CNotifyRouter::AddVirtualWnd(const std::wstring& name, CNotifyRouter* router) {
    // A second call under the same name replaces the router. The pointer is not owned.
    virtualWnds_[name] = router;
}

}  // namespace SkinUI
