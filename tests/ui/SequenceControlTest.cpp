// The sequence button and label in a window: made by the builder callback,
// animated by the control timer 2100, started, restarted and stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "skinui/PaintManager.h"
#include "skinui/SkinBuilder.h"
#include "ui/SequenceControls.h"

namespace {

using namespace SkinUI;
using skinui_test::PumpUntil;

// A test window whose skin may name the sequence controls.
class SequenceFrame : public skinui_test::TestFrame {
public:
    using TestFrame::TestFrame;
    std::unique_ptr<CControlUI> CreateControl(const std::wstring& className) override {
        return CreateSequenceControl(className);
    }
};

std::wstring Skin(const std::wstring& controls) {
    return L"<Window size=\"200,100\"><VerticalLayout name=\"root\">" + controls +
           L"</VerticalLayout></Window>";
}

// The background image each control shows when timer 2100 fires for it: the
// "timer" notification comes before the control steps to its next frame.
std::vector<std::wstring> FramesSeen(SequenceFrame& frame, const std::wstring& control,
                                     size_t count) {
    std::vector<std::wstring> seen;
    frame.onNotify = [&](TNotifyMsg& msg) {
        if (msg.type == L"timer" && msg.wParam == 2100 && msg.sender &&
            msg.sender->GetName() == control)
            seen.push_back(msg.sender->GetBkImage().attr);
    };
    EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] { return seen.size() >= count; }));
    frame.onNotify = nullptr;
    seen.resize(count);
    return seen;
}

TEST(SequenceControls, BuilderCallbackMakesThemByNameWithoutRegardToCase) {
    struct Case {
        const wchar_t* name;
        const wchar_t* cls;  // null: not one of ours
    };
    const Case cases[] = {{L"SequenceButton", kSequenceButtonClass},
                          {L"sequencebutton", kSequenceButtonClass},
                          {L"SEQUENCELABEL", kSequenceLabelClass},
                          {L"Label", nullptr},
                          {L"Sequence", nullptr}};
    for (const Case& c : cases) {
        const std::unique_ptr<CControlUI> control = CreateSequenceControl(c.name);
        if (!c.cls) {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClass(), c.cls);
        EXPECT_EQ(control->GetInterface(c.cls), control.get());
    }
    // The button is a button to the code that asks, the label a label.
    EXPECT_NE(CreateSequenceControl(L"SequenceButton")->GetInterface(kButtonClass), nullptr);
    EXPECT_EQ(CreateSequenceControl(L"SequenceLabel")->GetInterface(kButtonClass), nullptr);
    EXPECT_NE(CreateSequenceControl(L"SequenceLabel")->GetInterface(kLabelClass), nullptr);
}

TEST(SequenceControls, DefaultsOfButtonAndLabel) {
    CSequenceButtonUI button;
    CSequenceLabelUI label;
    EXPECT_EQ(button.GetSequenceSpan(), 60u);
    EXPECT_EQ(label.GetSequenceSpan(), 30u);
    EXPECT_EQ(button.GetSequenceCount(), 0);
    EXPECT_TRUE(label.GetSequenceImage().empty());
}

// Attributes the animation does not know go to the button or label.
TEST(SequenceControls, MarkupAttributesReachTheAnimationAndTheControl) {
    SequenceFrame frame(Skin(
        L"<SequenceButton name=\"b\" text=\"立即安装\" width=\"80\" sequencebkimage=\"b%02d.png\" "
        L"sequencecount=\"3\" sequencespan=\"25\" hottextcolor=\"#FF00FF00\"/>"));
    ASSERT_TRUE(frame.Open());
    auto* button = static_cast<CSequenceButtonUI*>(frame.Find(L"b"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetClass(), kSequenceButtonClass);
    EXPECT_EQ(button->GetSequenceImage(), L"b%02d.png");
    EXPECT_EQ(button->GetSequenceCount(), 3);
    EXPECT_EQ(button->GetSequenceSpan(), 25u);
    EXPECT_EQ(button->GetText(), L"立即安装");
    EXPECT_EQ(button->GetFixedWidth(), 80);
    EXPECT_EQ(button->GetHotTextColor(), 0xFF00FF00u);
}

TEST(SequenceControls, AutoStartPlaysOnceTheWindowHasTheControl) {
    SequenceFrame frame(
        Skin(L"<SequenceLabel name=\"anim\" autostart=\"true\" sequencebkimage=\"f%d.png\" "
             L"sequencecount=\"3\" sequencespan=\"10\"/>"
             L"<SequenceButton name=\"still\" sequencebkimage=\"s%d.png\" sequencecount=\"3\"/>"));
    ASSERT_TRUE(frame.Open());
    EXPECT_EQ(
        FramesSeen(frame, L"anim", 6),
        (std::vector<std::wstring>{L"", L"f0.png", L"f1.png", L"f2.png", L"f0.png", L"f1.png"}));
    // Without auto start nothing plays until asked.
    EXPECT_TRUE(frame.Find(L"still")->GetBkImage().IsEmpty());
}

TEST(SequenceControls, ButtonRunsBackAndForth) {
    SequenceFrame frame(
        Skin(L"<SequenceButton name=\"b\" autostart=\"true\" "
             L"sequencebkimage=\"b%d\" sequencecount=\"3\" sequencespan=\"10\"/>"));
    ASSERT_TRUE(frame.Open());
    EXPECT_EQ(FramesSeen(frame, L"b", 7),
              (std::vector<std::wstring>{L"", L"b0", L"b1", L"b2", L"b1", L"b0", L"b1"}));
}

// Starting a running label again goes back to frame 0 and keeps the period
// it runs with: with the new one (a minute) no further frame would come.
TEST(SequenceControls, RestartKeepsThePeriodAndBeginsAtFrameZero) {
    SequenceFrame frame(
        Skin(L"<SequenceLabel name=\"anim\" sequencebkimage=\"f%d.png\" "
             L"sequencecount=\"5\" sequencespan=\"10\"/>"));
    ASSERT_TRUE(frame.Open());
    auto* label = static_cast<CSequenceLabelUI*>(frame.Find(L"anim"));
    label->StartAnimation();
    EXPECT_EQ(FramesSeen(frame, L"anim", 4).back(), L"f2.png");
    label->SetSequenceSpan(60000);
    label->StartAnimation();
    EXPECT_EQ(FramesSeen(frame, L"anim", 3),
              (std::vector<std::wstring>{L"f3.png", L"f0.png", L"f1.png"}));
}

// Without looping the animation ends on its last frame and its timer stops:
// the manager can start it anew, which it refuses for a running one.
TEST(SequenceControls, WithoutLoopTheTimerStopsAfterTheLastFrame) {
    SequenceFrame frame(
        Skin(L"<SequenceLabel name=\"anim\" autostart=\"true\" "
             L"sequenceloop=\"false\" sequencebkimage=\"f%d.png\" "
             L"sequencecount=\"2\" sequencespan=\"10\"/>"));
    ASSERT_TRUE(frame.Open());
    CControlUI* label = frame.Find(L"anim");
    EXPECT_EQ(FramesSeen(frame, L"anim", 3),
              (std::vector<std::wstring>{L"", L"f0.png", L"f1.png"}));
    // The third tick was the one that stopped it.
    EXPECT_EQ(label->GetBkImage().attr, L"f1.png");
    EXPECT_TRUE(frame.Manager().SetTimer(label, 2100, 10));
    frame.Manager().KillTimer(label, 2100);
}

TEST(SequenceControls, StopAnimationStopsTheTimer) {
    SequenceFrame frame(
        Skin(L"<SequenceLabel name=\"anim\" autostart=\"true\" "
             L"sequencebkimage=\"f%d.png\" sequencecount=\"4\" "
             L"sequencespan=\"10\"/>"));
    ASSERT_TRUE(frame.Open());
    auto* label = static_cast<CSequenceLabelUI*>(frame.Find(L"anim"));
    EXPECT_FALSE(frame.Manager().SetTimer(label, 2100, 10));  // running
    label->StopAnimation();
    EXPECT_TRUE(frame.Manager().SetTimer(label, 2100, 10));  // stopped: starts anew
    frame.Manager().KillTimer(label, 2100);
}

}  // namespace
