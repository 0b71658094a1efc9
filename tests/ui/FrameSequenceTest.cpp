// Which frame a sequence control shows on each tick, and how its attributes
// and frame names are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/FrameSequence.h"

namespace {

using ui::CFrameSequence;
using ui::FormatFrameName;
using Kind = CFrameSequence::Step::Kind;

// The ticks as text: each shown frame's number, "stop" where the animation
// ends, "-" for a tick that does nothing.
std::string Play(CFrameSequence& sequence, int ticks) {
    std::string played;
    for (int i = 0; i < ticks; ++i) {
        const CFrameSequence::Step step = sequence.Next();
        if (!played.empty()) played += ' ';
        played += step.kind == Kind::Show   ? std::to_string(step.frame)
                  : step.kind == Kind::Stop ? "stop"
                                            : "-";
        if (step.kind == Kind::Stop) break;
    }
    return played;
}

struct StepCase {
    const char* name;
    int count;
    bool loop;
    bool roundTrip;
    int ticks;
    const char* played;
};

class FrameStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameStep, ShowsTheFramesInOrder) {
    const StepCase& c = GetParam();
    CFrameSequence sequence(30, false);
    sequence.SetAttribute(L"sequencebkimage", L"f%d.png");
    sequence.SetAttribute(L"sequencecount", std::to_wstring(c.count));
    sequence.SetAttribute(L"sequenceloop", c.loop ? L"true" : L"false");
    sequence.SetAttribute(L"sequenceround", c.roundTrip ? L"true" : L"false");
    EXPECT_EQ(Play(sequence, c.ticks), c.played);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameStep,
    ::testing::Values(StepCase{"SingleFrameEveryTick", 1, true, false, 4, "0 0 0 0"},
                      // A round trip over one frame turns before frame 0 and shows it again,
                      // never a frame outside the series.
                      StepCase{"SingleFrameRoundTrip", 1, true, true, 4, "0 0 0 0"},
                      StepCase{"LoopWraps", 3, true, false, 7, "0 1 2 0 1 2 0"},
                      StepCase{"RoundTripRunsBackAndForth", 4, true, true, 10,
                               "0 1 2 3 2 1 0 1 2 3"},
                      StepCase{"TwoFramesRoundTrip", 2, true, true, 5, "0 1 0 1 0"},
                      StepCase{"NoLoopStopsAfterTheLast", 3, false, false, 6, "0 1 2 stop"},
                      StepCase{"NoLoopRoundTripStopsBackAtOne", 3, false, true, 8, "0 1 2 1 stop"},
                      StepCase{"NoFrames", 0, true, true, 3, "- - -"},
                      StepCase{"NegativeCount", -2, true, false, 2, "- -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSequence, EmptyPatternShowsNothing) {
    CFrameSequence sequence(30, false);
    sequence.SetCount(3);
    EXPECT_EQ(Play(sequence, 3), "- - -");
}

// Rewinding (a restart of a running animation) goes back to frame 0.
TEST(FrameSequence, RewindStartsAgainFromTheFirstFrame) {
    CFrameSequence sequence(30, false);
    sequence.SetPattern(L"f%d.png");
    sequence.SetCount(5);
    EXPECT_EQ(Play(sequence, 3), "0 1 2");
    sequence.Rewind();
    EXPECT_EQ(Play(sequence, 2), "0 1");
}

TEST(FrameSequence, AttributesAndTheirSpelling) {
    CFrameSequence sequence(60, true);
    EXPECT_TRUE(sequence.SetAttribute(L"SequenceCount", L"12"));
    EXPECT_TRUE(sequence.SetAttribute(L"SEQUENCESPAN", L"45"));
    EXPECT_TRUE(sequence.SetAttribute(L"AutoStart", L"yes"));
    EXPECT_EQ(sequence.GetCount(), 12);
    EXPECT_EQ(sequence.GetPeriod(), 45u);
    EXPECT_TRUE(sequence.IsAutoStart());
    // The pattern's name is matched exactly: another spelling is the control's.
    EXPECT_FALSE(sequence.SetAttribute(L"SequenceBkImage", L"x%d.png"));
    EXPECT_TRUE(sequence.GetPattern().empty());
    EXPECT_FALSE(sequence.SetAttribute(L"bkimage", L"x.png"));
    // A negative period is no period; the old one stays.
    EXPECT_TRUE(sequence.SetAttribute(L"sequencespan", L"-5"));
    EXPECT_EQ(sequence.GetPeriod(), 45u);
}

// Only the exact "false" turns a flag off: "False" keeps looping.
TEST(FrameSequence, FlagsAreOnUnlessExactlyFalse) {
    CFrameSequence sequence(30, false);
    sequence.SetPattern(L"f%d");
    sequence.SetCount(2);
    sequence.SetAttribute(L"sequenceloop", L"False");
    EXPECT_EQ(Play(sequence, 4), "0 1 0 1");
    sequence.SetAttribute(L"autostart", L"false");
    EXPECT_FALSE(sequence.IsAutoStart());
}

struct NameCase {
    const wchar_t* pattern;
    int number;
    const wchar_t* name;
};

class FrameName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FrameName, FormatsTheNumberAndNothingElse) {
    const NameCase& c = GetParam();
    EXPECT_EQ(FormatFrameName(c.pattern, c.number, 260), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FrameName,
    ::testing::Values(NameCase{L"res\\mainWnd\\installBtnAnimate\\%03d.png", 7,
                               L"res\\mainWnd\\installBtnAnimate\\007.png"},
                      NameCase{L"f%d.png", 12, L"f12.png"}, NameCase{L"f%u.png", 3, L"f3.png"},
                      NameCase{L"f%i.png", 3, L"f3.png"}, NameCase{L"[%-4d]", 5, L"[5   ]"},
                      NameCase{L"[%4d]", 5, L"[   5]"}, NameCase{L"[%+d]", 5, L"[+5]"},
                      NameCase{L"100%%_%d", 1, L"100%_1"},
                      // Only the first conversion takes the number; the rest stay as written,
                      // and no conversion reads an argument that is not there.
                      NameCase{L"%d_%d", 4, L"4_%d"}, NameCase{L"%s%n%d", 4, L"%s%n4"},
                      NameCase{L"no number.png", 4, L"no number.png"},
                      NameCase{L"end%", 4, L"end%"}));

// However wide the pattern asks the number to be, the name stops at its limit.
TEST(FrameName, IsCutAtItsLimit) {
    EXPECT_EQ(FormatFrameName(L"%0999999999d", 1, 260), std::wstring(260, L'0'));
    EXPECT_EQ(FormatFrameName(std::wstring(300, L'a') + L"%d", 1, 260), std::wstring(260, L'a'));
}

}  // namespace
