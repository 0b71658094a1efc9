/*
 * GetInterface answers each control's own class name and defers to its base for any other name.
 * CreateSequenceControl returns null for unknown names.
 */
#include "ui/SequenceControls.h"

#include "skinui/ValueSyntax.h"

void* CSequenceButtonUI::GetInterface(std::wstring_view name) {
    if (name == kSequenceButtonClass) return this;
    return CButtonUI::GetInterface(name);
}

void* CSequenceLabelUI::GetInterface(std::wstring_view name) {
    if (name == kSequenceLabelClass) return this;
    return CLabelUI::GetInterface(name);
}

std::unique_ptr<SkinUI::CControlUI> CreateSequenceControl(const std::wstring& className) {
    // The case-insensitive match lets a skin write either name in any case.
    if (SkinUI::EqualsNoCase(className, kSequenceButtonClass))
        return std::make_unique<CSequenceButtonUI>();
    if (SkinUI::EqualsNoCase(className, kSequenceLabelClass))
        return std::make_unique<CSequenceLabelUI>();
    return nullptr;
}
