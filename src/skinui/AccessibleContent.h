#pragma once
// A skinned window as screen readers see it: the window, a dialog named by
// its title, and every announced control of its tree as one of its parts.
#include "platform/Accessibility.h"

namespace SkinUI {

class CPaintManager;

class CAccessibleContent final : public platform::AccessibleContent {
public:
    explicit CAccessibleContent(CPaintManager& manager) : manager_(manager) {}

    int Count() const override;
    bool Describe(int element, platform::AccessibleElement& out) const override;
    int ElementAt(int x, int y) const override;
    int FocusedElement() const override;
    // Posts the click, which the window does after the call has returned.
    bool Activate(int element) override;
    bool Focus(int element) override;
    // The click of a part, now; nothing when the part is gone.
    void Click(int element);

private:
    CPaintManager& manager_;
};

}  // namespace SkinUI
