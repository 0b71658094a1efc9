/*
 * Gives the layout's image-only controls screen-reader names and roles from a fixed table, looking
 * each one up by name in the paint manager.
 */
#include "ui/AccessibleNames.h"

#include "skinui/Control.h"
#include "skinui/PaintManager.h"

void NameImageControls(SkinUI::CPaintManager& pm) {
    struct Entry {
        const wchar_t* control;
        const wchar_t* name;
        SkinUI::AccessibleRole role;  // kNone: the control's own
    };
    static const Entry kEntries[] = {
        {L"closebtn", L"关闭", SkinUI::AccessibleRole::kNone},
        {L"minbtn", L"最小化", SkinUI::AccessibleRole::kNone},
        {L"backBtn", L"返回", SkinUI::AccessibleRole::kNone},
        {L"customeBtn", L"自定义安装", SkinUI::AccessibleRole::kLink},
        {L"installDirEdit", L"安装路径", SkinUI::AccessibleRole::kNone},
        {L"installPrg", L"安装进度", SkinUI::AccessibleRole::kNone},
    };
    for (const Entry& entry : kEntries) {
        SkinUI::CControlUI* control = pm.FindControl(entry.control);
        // Controls absent from the loaded layout are skipped, so the table may name more than a
        // layout has.
        if (!control) continue;
        control->SetAccessibleName(entry.name);
        // The role is set even when it is kNone, which leaves the control its own role.
        control->SetAccessibleRole(entry.role);
    }
}
