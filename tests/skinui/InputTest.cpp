// Mouse and keyboard on a real window: hit testing of the caption, buttons,
// check boxes, tabs and the edit field.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "skinui/Button.h"
#include "skinui/Control.h"
#include "skinui/Edit.h"
#include "skinui/Option.h"
#include "skinui/TabLayout.h"

namespace {

using namespace SkinUI;
using skinui_test::CentreX;
using skinui_test::CentreY;
using skinui_test::PostClick;
using skinui_test::Pump;
using skinui_test::PumpUntil;
using skinui_test::Recorded;
using skinui_test::TestFrame;
namespace wm = platform::wm;

// A 400 x 300 window whose top 35 pixels are caption. The bar holds a label, a spacer, a check box
// and a close button. Below it sit a button, a check box, two options of group g with "one"
// selected, an edit field of at most 5 characters, and a three-page tab layout. The tab-stop walks
// below follow this markup order.
const wchar_t kSkin[] =
    L"<Window size=\"400,300\" caption=\"0,0,0,35\">"
    L"<Font id=\"0\" name=\"微软雅黑\" size=\"14\" default=\"true\"/>"
    L"<VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\">"
    L"<HorizontalLayout name=\"bar\" height=\"35\">"
    L"<Label name=\"title\" text=\"Quillmark\" width=\"120\"/><Control name=\"gap\"/>"
    L"<CheckBox name=\"barcheck\" width=\"20\" height=\"20\"/>"
    L"<Button name=\"closebtn\" text=\"x\" width=\"30\" height=\"30\"/></HorizontalLayout>"
    L"<Button name=\"go\" text=\"立即安装\" width=\"120\" height=\"30\"/>"
    L"<CheckBox name=\"check\" width=\"20\" height=\"20\"/>"
    L"<Option name=\"one\" group=\"g\" width=\"20\" height=\"20\" selected=\"true\"/>"
    L"<Option name=\"two\" group=\"g\" width=\"20\" height=\"20\"/>"
    L"<Edit name=\"edit\" width=\"200\" height=\"24\" maxchar=\"5\"/>"
    L"<TabLayout name=\"tabs\" height=\"40\"><Control name=\"t0\"/><Control name=\"t1\"/>"
    L"<Control name=\"t2\"/></TabLayout>"
    L"</VerticalLayout></Window>";

// Each test gets a fresh window from kSkin. SetUp clears the notes that opening it produced, so
// expectations count only what the test itself causes.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.Open());
        frame.notes.clear();
    }
    platform::WindowHandle hwnd() const { return frame.GetHWND(); }
    // The message is only queued; nothing happens until a later Pump runs the window's queue.
    void Post(uint32_t message, uintptr_t wParam, int x, int y) {
        platform::PostWindowMessage(hwnd(), message, wParam, platform::MakePoint(x, y));
    }
    // Clicks at the centre of the named control's current position.
    void Click(const wchar_t* name) {
        CControlUI* control = frame.Find(name);
        PostClick(hwnd(), CentreX(control), CentreY(control));
    }
    // What the pointer's own notifications leave out.
    std::vector<Recorded> Actions() const {
        std::vector<Recorded> kept;
        for (const Recorded& r : frame.notes) {
            // Hover and focus notifications are dropped, so expectations list only actions such as
            // click, selectchanged, textchanged and return.
            if (r.type != L"mouseenter" && r.type != L"mouseleave" && r.type != L"setfocus" &&
                r.type != L"killfocus")
                kept.push_back(r);
        }
        return kept;
    }
    // Valid only for controls that are CButtonUI underneath; the tests use it on "go" alone.
    uint32_t StateOf(const wchar_t* name) {
        return static_cast<CButtonUI*>(frame.Find(name))->GetButtonState();
    }

    TestFrame frame{kSkin};
};

TEST_F(Input, CaptionDragsOnLabelsAndLayoutsButNotOnButtonsOptionsOrBelowIt) {
    struct Case {
        const wchar_t* control;  // the point is its centre; null: x, y as given
        int x, y;
        const wchar_t* expected;
    };
    // The caption is rows 0 to 34, so y 34 is still caption and y 35 is client. The label, the
    // spacer and the check box let the caption drag through them, while the buttons take the point
    // as client.
    const Case cases[] = {
        {L"title", 0, 0, L"caption"},    {L"gap", 0, 0, L"caption"},
        {L"barcheck", 0, 0, L"caption"},  // a check box is not an option to hit testing
        {L"closebtn", 0, 0, L"client"},  {L"go", 0, 0, L"client"},
        {nullptr, 200, 34, L"caption"},  {nullptr, 200, 35, L"client"},
    };
    for (const Case& c : cases) {
        int x = c.control ? CentreX(frame.Find(c.control)) : c.x;
        int y = c.control ? CentreY(frame.Find(c.control)) : c.y;
        const int clientX = x, clientY = y;
        // Hit testing takes screen coordinates, so the client point is converted first; the client
        // values are kept for the failure message.
        platform::ClientToScreen(hwnd(), x, y);
        const intptr_t hit = frame.SendMessage(wm::kNcHitTest, 0, platform::MakePoint(x, y));
        EXPECT_EQ(hit == platform::ht::kCaption ? L"caption" : L"client", std::wstring(c.expected))
            << clientX << "," << clientY;
    }
}

TEST_F(Input, ButtonIsHotPushedAndClickedOnlyWhenReleasedOverIt) {
    CControlUI* go = frame.Find(L"go");
    const int x = CentreX(go), y = CentreY(go);
    // A move with no button down makes the button hot but not pushed.
    Post(wm::kMouseMove, 0, x, y);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_EQ(StateOf(L"go") & (CButtonUI::kHot | CButtonUI::kPushed), CButtonUI::kHot);
    Post(wm::kLButtonDown, platform::kMouseLeftButton, x, y);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_TRUE(StateOf(L"go") & CButtonUI::kPushed);
    // Out while pressed: no longer pushed, still captured; released outside: no click.
    Post(wm::kMouseMove, platform::kMouseLeftButton, x, 250);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_FALSE(StateOf(L"go") & CButtonUI::kPushed);
    EXPECT_TRUE(StateOf(L"go") & CButtonUI::kCaptured);
    Post(wm::kLButtonUp, 0, x, 250);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_TRUE(Actions().empty());
    EXPECT_FALSE(StateOf(L"go") & (CButtonUI::kPushed | CButtonUI::kCaptured));

    // A press and release at the centre gives exactly one click note.
    Click(L"go");
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_EQ(Actions(), (std::vector<Recorded>{{L"click", L"go", 0, 0}}));
    // A disabled button takes no click.
    go->SetEnabled(false);
    frame.notes.clear();
    Click(L"go");
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_TRUE(Actions().empty());
}

// All four clicks are queued before one Pump. Two clicks on the check box toggle it on and back
// off, with a selectchanged each time. The second click on the already selected "two" gives a
// click only. Selecting "two" clears "one", and the expected list holds no note for "one".
TEST_F(Input, CheckBoxTogglesAndGroupOptionsStaySelected) {
    Click(L"check");
    Click(L"check");
    Click(L"two");
    Click(L"two");
    ASSERT_TRUE(Pump(hwnd()));
    const std::vector<Recorded> expected = {
        {L"click", L"check", 0, 0}, {L"selectchanged", L"check", 0, 0},
        {L"click", L"check", 0, 0}, {L"selectchanged", L"check", 0, 0},
        {L"click", L"two", 0, 0},   {L"selectchanged", L"two", 0, 0},
        {L"click", L"two", 0, 0}};
    EXPECT_EQ(Actions(), expected);
    EXPECT_FALSE(static_cast<COptionUI*>(frame.Find(L"check"))->IsSelected());
    EXPECT_TRUE(static_cast<COptionUI*>(frame.Find(L"two"))->IsSelected());
    EXPECT_FALSE(static_cast<COptionUI*>(frame.Find(L"one"))->IsSelected());
}

// Page 0 is already current, so selecting it returns true but sends nothing. Index 3 is out of
// range and returns false. Only the move to 2 sends tabselect, carrying new index 2 and old index
// 0.
TEST_F(Input, TabSelectCarriesNewAndOldIndexAndTheSameIndexSendsNothing) {
    auto* tabs = static_cast<CTabLayoutUI*>(frame.Find(L"tabs"));
    EXPECT_TRUE(tabs->SelectItem(0, true));
    EXPECT_TRUE(tabs->SelectItem(2, true));
    EXPECT_FALSE(tabs->SelectItem(3, true));
    EXPECT_EQ(Actions(), (std::vector<Recorded>{{L"tabselect", L"tabs", 2, 0}}));
    EXPECT_FALSE(frame.Find(L"t0")->IsVisible());
    EXPECT_TRUE(frame.Find(L"t2")->IsVisible());
}

// The keyboard alone: the first Tab brings the focus to the first tab stop
// (a page that took it when shown is none),
// later ones walk the tab stops in markup order and wrap around, backwards
// the other way; text, layouts, hidden and disabled controls are passed over.
TEST_F(Input, TabWalksTheTabStopsInMarkupOrderAndWrapsAround) {
    // The disabled check box and the hidden option must be skipped by the walk.
    frame.Find(L"check")->SetEnabled(false);
    frame.Find(L"two")->SetVisible(false);
    // A page shown takes the focus, as no tab stop.
    static_cast<CTabLayoutUI*>(frame.Find(L"tabs"))->SelectItem(1);
    ASSERT_EQ(frame.Manager().GetFocus(), frame.Find(L"t1"));
    const auto focused = [&] {
        CControlUI* focus = frame.Manager().GetFocus();
        return focus ? focus->GetName() : std::wstring(L"-");
    };
    std::vector<std::wstring> forward;
    // Each Tab is posted as a key-down and a character, as a keyboard sends them. The first Tab
    // leaves page t1 for the first tab stop, barcheck. The label, spacer, layouts and tab pages
    // are never stops, and after "edit" the walk wraps back to barcheck.
    for (int i = 0; i < 6; ++i) {
        platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kTab, 0);
        platform::PostWindowMessage(hwnd(), wm::kChar, L'\t', 0);
        ASSERT_TRUE(Pump(hwnd()));
        forward.push_back(focused());
    }
    EXPECT_EQ(forward, (std::vector<std::wstring>{L"barcheck", L"closebtn", L"go", L"one", L"edit",
                                                  L"barcheck"}));
    std::vector<std::wstring> backward;
    for (int i = 0; i < 3; ++i) {
        // Backward from barcheck wraps to the last stop, edit, then runs back through one to go.
        frame.Manager().MoveFocus(false);
        backward.push_back(focused());
    }
    EXPECT_EQ(backward, (std::vector<std::wstring>{L"edit", L"one", L"go"}));
    // Tab typed nothing into the edit field on its way.
    EXPECT_EQ(frame.Find(L"edit")->GetText(), L"");
}

// The first key press only gives the focus to the window's keyboard start;
// Space and Return then act on a button or check box as a click does.
TEST_F(Input, SpaceAndReturnActOnTheFocusedControlFromTheKeyboardStart) {
    frame.Manager().SetKeyboardStart(frame.Find(L"go"));
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kReturn, 0);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_EQ(frame.Manager().GetFocus(), frame.Find(L"go"));
    EXPECT_TRUE(Actions().empty()) << "the first Return acted";
    // Return clicks go, Tab moves to the next stop (the check box), and Space toggles it on.
    for (const uint32_t key : {platform::vk::kReturn, platform::vk::kTab, platform::vk::kSpace}) {
        platform::PostWindowMessage(hwnd(), wm::kKeyDown, key, 0);
    }
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_EQ(Actions(), (std::vector<Recorded>{{L"click", L"go", 0, 0},
                                                {L"click", L"check", 0, 0},
                                                {L"selectchanged", L"check", 0, 0}}));
    EXPECT_TRUE(static_cast<COptionUI*>(frame.Find(L"check"))->IsSelected());
    // No key reaches a control whose page has gone.
    frame.Find(L"check")->SetVisible(false);
    frame.notes.clear();
    // The focused check box is now hidden. The Space press does not act; it only returns the focus
    // to the keyboard start, go.
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kSpace, 0);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_TRUE(Actions().empty());
    EXPECT_EQ(frame.Manager().GetFocus(), frame.Find(L"go"));
    // A page shown takes the focus; the next key brings it back to the start.
    static_cast<CTabLayoutUI*>(frame.Find(L"tabs"))->SelectItem(2);
    // SelectItem(2) hands the focus to the page. This Tab brings it to go, not to the stop after
    // the page.
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kTab, 0);
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_EQ(frame.Manager().GetFocus(), frame.Find(L"go"));
}

// The focus mark shows only once a key has been pressed, and follows the focus.
TEST_F(Input, TheFocusMarkAppearsWithTheFirstKeyAndFollowsTheFocus) {
    // Reads the presented frame and checks the pixel at the control's top-left corner against the
    // mark colour, with the alpha byte masked off. The printf only logs that pixel for diagnosis.
    const auto markedAt = [&](const wchar_t* name) {
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = platform::ReadPresentedPixels(hwnd(), width, height);
        const CRect pos = frame.Find(name)->GetPos();
        // Presented pixels are row-major, so the corner is top * width + left; the size check
        // guards a frame smaller than expected.
        const size_t corner = static_cast<size_t>(pos.top) * static_cast<size_t>(width) +
                              static_cast<size_t>(pos.left);
        if (corner < pixels.size())
            std::printf("%ls %08x at %d,%d\n", name, pixels[corner], pos.left, pos.top);
        return corner < pixels.size() && (pixels[corner] & 0xFFFFFF) == 0x227EFA;
    };
    Click(L"go");
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_EQ(frame.Manager().GetFocus(), frame.Find(L"go"));
    EXPECT_FALSE(frame.Manager().FocusMarkShown()) << "a click shows no mark";
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kTab, 0);
    // Presentation can lag behind the key, so the test pumps until the mark appears on the check
    // box.
    EXPECT_TRUE(PumpUntil(hwnd(), [&] { return markedAt(L"check"); }));
    EXPECT_FALSE(markedAt(L"go"));
}

TEST_F(Input, EditTakesTypingAndKeysAndReportsChangesAndReturn) {
    Click(L"edit");
    // "12中x" takes four characters of the five allowed. Left puts the caret before x, Backspace
    // removes 中 to give "12x", Home goes to 0, and Delete removes '1' to leave "2x". Four typed
    // characters plus two deletions make six textchanged notes, and Return adds a return note.
    for (wchar_t c : std::wstring(L"12中x")) platform::PostWindowMessage(hwnd(), wm::kChar, c, 0);
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kLeft, 0);
    platform::PostWindowMessage(hwnd(), wm::kChar, L'\b', 0);
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kHome, 0);
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kDelete, 0);
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kReturn, 0);
    ASSERT_TRUE(Pump(hwnd()));
    auto* edit = static_cast<CEditUI*>(frame.Find(L"edit"));
    EXPECT_EQ(edit->GetText(), L"2x");
    EXPECT_TRUE(edit->IsFocused());
    std::vector<Recorded> expected(6, {L"textchanged", L"edit", 0, 0});
    expected.push_back({L"return", L"edit", 0, 0});
    EXPECT_EQ(Actions(), expected);
    // Escape reaches nothing, not even the edit field.
    frame.notes.clear();
    platform::PostWindowMessage(hwnd(), wm::kKeyDown, platform::vk::kEscape, 0);
    ASSERT_TRUE(Pump(hwnd()));
    // The raw notes are checked here, so Escape produces not even a focus note.
    EXPECT_TRUE(frame.notes.empty());
    EXPECT_EQ(edit->GetText(), L"2x");
}

TEST_F(Input, ClickingElsewhereTakesTheFocusFromTheEdit) {
    Click(L"edit");
    Click(L"go");
    ASSERT_TRUE(Pump(hwnd()));
    EXPECT_FALSE(frame.Find(L"edit")->IsFocused());
    const auto& notes = frame.notes;
    // killfocus is searched in the raw notes because Actions filters it out.
    EXPECT_NE(std::find(notes.begin(), notes.end(), Recorded{L"killfocus", L"edit", 0, 0}),
              notes.end());
}

}  // namespace
