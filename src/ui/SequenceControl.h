#pragma once
// A control that plays a frame animation by swapping its background image on
// the control timer 2100: the shared body of the sequence button and label.
#include <string>

#include "skinui/Event.h"
#include "skinui/PaintManager.h"
#include "ui/FrameSequence.h"

namespace ui {

template <class Base>
class CSequenceControl : public Base {
public:
    void SetSequenceImage(const std::wstring& pattern) { sequence_.SetPattern(pattern); }
    const std::wstring& GetSequenceImage() const { return sequence_.GetPattern(); }
    void SetSequenceCount(int count) { sequence_.SetCount(count); }
    int GetSequenceCount() const { return sequence_.GetCount(); }
    void SetSequenceSpan(uint32_t periodMs) { sequence_.SetPeriod(periodMs); }
    uint32_t GetSequenceSpan() const { return sequence_.GetPeriod(); }

    // From frame 0. A running animation keeps its period: the manager does
    // not restart a running timer.
    void StartAnimation() {
        sequence_.Rewind();
        if (this->manager_)
            this->manager_->SetTimer(this, CFrameSequence::kTimerId, GetSequenceSpan());
    }
    void StopAnimation() {
        if (this->manager_) this->manager_->KillTimer(this, CFrameSequence::kTimerId);
    }

    void SetAttribute(const std::wstring& name, const std::wstring& value) override {
        if (!sequence_.SetAttribute(name, value)) Base::SetAttribute(name, value);
    }

    // The real attachment to a window starts an auto-start animation.
    void SetManager(SkinUI::CPaintManager* manager, SkinUI::CControlUI* parent,
                    bool init) override {
        Base::SetManager(manager, parent, init);
        if (init && manager && sequence_.IsAutoStart())
            manager->SetTimer(this, CFrameSequence::kTimerId, GetSequenceSpan());
    }

    void DoEvent(SkinUI::TEventUI& event) override {
        Base::DoEvent(event);
        if (event.type == SkinUI::EventType::Timer && event.wParam == CFrameSequence::kTimerId)
            ShowNextFrame();
    }

protected:
    CSequenceControl(uint32_t periodMs, bool roundTrip) : sequence_(periodMs, roundTrip) {}

private:
    void ShowNextFrame() {
        const CFrameSequence::Step step = sequence_.Next();
        if (step.kind == CFrameSequence::Step::Kind::Show) {
            this->SetBkImage(sequence_.FrameName(step.frame));
            this->Invalidate();
        } else if (step.kind == CFrameSequence::Step::Kind::Stop) {
            StopAnimation();
        }
    }

    CFrameSequence sequence_;
};

}  // namespace ui
