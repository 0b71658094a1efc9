#pragma once
// The installer's animated controls, made by the windows' builder callback
// when a skin names "SequenceButton" or "SequenceLabel".
#include <memory>
#include <string>

#include "skinui/Button.h"
#include "skinui/Label.h"
#include "ui/SequenceControl.h"

inline constexpr wchar_t kSequenceButtonClass[] = L"SequenceButton";
inline constexpr wchar_t kSequenceLabelClass[] = L"SequenceLabel";

// A button whose background plays frames over its state images; 60 ms a
// frame, back and forth.
class CSequenceButtonUI : public ui::CSequenceControl<SkinUI::CButtonUI> {
public:
    CSequenceButtonUI() : CSequenceControl(60, true) {}
    const wchar_t* GetClass() const override { return kSequenceButtonClass; }
    void* GetInterface(std::wstring_view name) override;
};

// A label that plays frames; 30 ms a frame, wrapping round. It draws no
// state images.
class CSequenceLabelUI : public ui::CSequenceControl<SkinUI::CLabelUI> {
public:
    CSequenceLabelUI() : CSequenceControl(30, false) {}
    const wchar_t* GetClass() const override { return kSequenceLabelClass; }
    void* GetInterface(std::wstring_view name) override;
};

// The builder callback's part for these classes: a new control for
// "SequenceButton" or "SequenceLabel" (without regard to case), else null.
std::unique_ptr<SkinUI::CControlUI> CreateSequenceControl(const std::wstring& className);
