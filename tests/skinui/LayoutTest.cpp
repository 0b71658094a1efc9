/*
 * Checks how containers place their children when SetPos is called on them: fixed sizes, stretch
 * shares, paddings, insets, min and max limits, alignment, hidden and floating children, and
 * wrapped labels measured with the 12-pixel fallback estimate. Children are added with AddChild,
 * which applies the attribute string before Add, so each container lays out children whose
 * attributes are already set. Further tests cover tab selection and option groups, whose
 * notifications NotifyLog records through a paint manager. The last tests cover class and
 * interface lookup, attribute parsing, and clamping of huge values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skinui/Button.h"
#include "skinui/CheckBox.h"
#include "skinui/HorizontalLayout.h"
#include "skinui/Label.h"
#include "skinui/Option.h"
#include "skinui/PaintManager.h"
#include "skinui/Progress.h"
#include "skinui/TabLayout.h"
#include "skinui/TextLayout.h"
#include "skinui/VerticalLayout.h"

namespace {

using namespace SkinUI;

// Attributes are applied before Add so the container sees fixed sizes, padding and visibility from
// the start. The container takes ownership; the raw pointer stays usable while the container
// lives, and a refused Add is reported as a test failure.
template <typename T>
T* AddChild(CContainerUI& box, const std::wstring& attributes = {}) {
    auto child = std::make_unique<T>();
    child->ApplyAttributeList(attributes);
    T* raw = child.get();
    EXPECT_TRUE(box.Add(std::move(child)));
    return raw;
}

TEST(HorizontalLayout, SpacersCentreAFixedButton) {
    struct Case {
        int button;
        int left;
        int right;
    };
    // The row is 598 wide (1 to 599). A 232 button leaves 366 for the two spacers, 183 each. A 233
    // button leaves 365: the first spacer gets 182 and the last takes the remaining 183.
    for (const Case& c : {Case{232, 183, 183}, Case{233, 182, 183}}) {
        CHorizontalLayoutUI row;
        CControlUI* before = AddChild<CControlUI>(row);
        CButtonUI* button =
            AddChild<CButtonUI>(row, L"height=\"96\" width=\"" + std::to_wstring(c.button) + L"\"");
        CControlUI* after = AddChild<CControlUI>(row);
        row.SetPos({1, 10, 599, 106});
        EXPECT_EQ(before->GetPos(), (CRect{1, 10, 1 + c.left, 106}));
        EXPECT_EQ(button->GetPos(), (CRect{1 + c.left, 10, 1 + c.left + c.button, 106}));
        EXPECT_EQ(after->GetPos(), (CRect{599 - c.right, 10, 599, 106}));
    }
}

TEST(VerticalLayout, PaddingChildPaddingAndInset) {
    CVerticalLayoutUI column;
    column.ApplyAttributeList(L"inset=\"5,5,5,5\" childpadding=\"4\"");
    CControlUI* top = AddChild<CControlUI>(column, L"height=\"20\" padding=\"3,2,1,6\"");
    CControlUI* fill = AddChild<CControlUI>(column);
    CControlUI* bottom = AddChild<CControlUI>(column, L"height=\"10\" width=\"30\"");
    column.SetPos({0, 0, 100, 200});
    // 190 high inside; fixed 20 + 10, paddings 2 + 6, two child paddings.
    EXPECT_EQ(top->GetPos(), (CRect{8, 7, 94, 27}));
    // Inset 5 leaves {5,5,95,195}. The top child sits in by its padding, 5+3 and 5+2, and ends 1
    // short of 95, from 7 to 27. The fill then starts after the bottom padding of 6 and a child
    // padding of 4, at 37, and gets the 144 left over: 37 to 181.
    EXPECT_EQ(fill->GetPos(), (CRect{5, 37, 95, 181}));
    // After another child padding it starts at 185; its width of 30 keeps it at the left edge.
    EXPECT_EQ(bottom->GetPos(), (CRect{5, 185, 35, 195}));
}

TEST(VerticalLayout, MinMaxAlignmentHiddenAndFloat) {
    CVerticalLayoutUI column;
    column.ApplyAttributeList(L"childalign=\"center\"");
    CControlUI* capped = AddChild<CControlUI>(column, L"maxheight=\"30\" width=\"40\"");
    CControlUI* hidden = AddChild<CControlUI>(column, L"height=\"50\" visible=\"false\"");
    CControlUI* floating = AddChild<CControlUI>(column, L"float=\"true\" pos=\"5,6,25,16\"");
    CControlUI* raised =
        AddChild<CControlUI>(column, L"height=\"5\" minheight=\"12\" maxwidth=\"60\"");
    CControlUI* rest = AddChild<CControlUI>(column);
    column.SetPos({0, 0, 100, 100});
    // With no fixed height, capped is a stretch child limited to 30. With width 40 in 100,
    // centring puts it at 30 to 70.
    EXPECT_EQ(capped->GetPos(), (CRect{30, 0, 70, 30}));
    EXPECT_EQ(hidden->GetPos(), (CRect{}));
    // A floating child keeps its pos as given and takes no room from the others.
    EXPECT_EQ(floating->GetPos(), (CRect{5, 6, 25, 16}));
    // Height 5 is raised to the minimum of 12, starting where capped ends at 30. Its width, capped
    // at 60, is centred in 100 (20 to 80).
    EXPECT_EQ(raised->GetPos(), (CRect{20, 30, 80, 42}));
    // Stretch share (100 - 12) / 2 = 44; the last stretch child takes the rest.
    EXPECT_EQ(rest->GetPos(), (CRect{0, 42, 100, 100}));

    CHorizontalLayoutUI row;
    row.ApplyAttributeList(L"childvalign=\"bottom\"");
    CControlUI* low = AddChild<CControlUI>(row, L"width=\"10\" height=\"20\" padding=\"0,0,0,4\"");
    row.SetPos({0, 0, 50, 50});
    // Bottom-aligned, ending 4 above the row's bottom for its padding: 50-4 = 46, and 46-20 = 26.
    EXPECT_EQ(low->GetPos(), (CRect{0, 26, 10, 46}));
}

TEST(Label, EstimatesItsHeightFromTheFont) {
    CPaintManager manager;
    manager.AddFont(0, {L"face", 14}, true, false);
    CVerticalLayoutUI column;
    CLabelUI* label = AddChild<CLabelUI>(column, L"text=\"abcd\" textpadding=\"2,1,2,3\"");
    manager.AttachControlTree(&column);
    column.SetPos({0, 0, 200, 100});
    // Font height 14 + 8 + text padding 1 + 3; four narrow characters of 7.
    EXPECT_EQ(label->GetPos(), (CRect{0, 0, 32, 26}));
    // Detached before the column goes, since the column is destroyed before the manager.
    manager.AttachControlTree(nullptr);
}

// Without a window a label measures with the estimate in the 12-pixel
// fallback font: a line is 12 pixels high, a CJK character 12 wide, others 6.
const wchar_t kUpdateQuestion[] = L"检测到计算机中已存在此软件，是否为您更新为最新版本？";

// Adapts AddChild to return the base pointer, so children of different types fit one
// function-pointer field in a table of cases.
template <typename T>
CControlUI* AddAny(CContainerUI& box, const std::wstring& attributes) {
    return AddChild<T>(box, attributes);
}

// The message row of the tip windows: icon and spacers of fixed width around
// a wrapped text without a width of its own.
TEST(HorizontalLayout, WrappedTextTakesWhatItsFixedNeighboursLeave) {
    CHorizontalLayoutUI row;
    AddChild<CControlUI>(row, L"width=\"34\"");
    CLabelUI* icon = AddChild<CLabelUI>(row, L"bkimage=\"icoWarn.png\" width=\"40\" height=\"40\"");
    AddChild<CControlUI>(row, L"width=\"20\"");
    CLabelUI* text = AddChild<CLabelUI>(
        row, std::wstring(L"multiline=\"true\" text=\"") + kUpdateQuestion + L"\"");
    CControlUI* right = AddChild<CControlUI>(row, L"width=\"32\"");
    row.SetPos({1, 61, 359, 101});
    // The fixed children take 34+40+20+32 = 126 of the 358-wide row, so the text gets 232 (95 to
    // 327). The icon starts at 1+34.
    EXPECT_EQ(icon->GetPos(), (CRect{35, 61, 75, 101}));
    EXPECT_EQ(text->GetPos(), (CRect{95, 61, 327, 101}));
    EXPECT_EQ(right->GetPos(), (CRect{327, 61, 359, 101}));
    // The wrapped lines fit the label's rectangle.
    CSize wrapped = MeasureText(EstimatingTextMeasurer(), TFontInfo{}, kUpdateQuestion, 232, true);
    EXPECT_LE(wrapped.cx, text->GetPos().Width());
    EXPECT_LE(wrapped.cy, text->GetPos().Height());
}

TEST(HorizontalLayout, WrappedTextSharesLikeAStretchChild) {
    struct Case {
        std::wstring label;
        int left;  // the stretch spacer before the label ends here
        int right;
    };
    const std::wstring question = std::wstring(L"text=\"") + kUpdateQuestion + L"\" ";
    // The row is 220 wide and the fixed spacer takes 20, leaving 200. A multiline label without a
    // width splits that with the spacer, 100 each. A width of 60 leaves the spacer 140. One line
    // of abcd is 4 times 6 = 24 wide, which leaves 176.
    const Case cases[] = {
        {question + L"multiline=\"true\"", 100, 200},
        // A width of its own stays, as does a single line's text width.
        {question + L"multiline=\"true\" width=\"60\"", 140, 200},
        {L"text=\"abcd\"", 176, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.label));
        CHorizontalLayoutUI row;
        CControlUI* before = AddChild<CControlUI>(row);
        CLabelUI* label = AddChild<CLabelUI>(row, c.label);
        AddChild<CControlUI>(row, L"width=\"20\"");
        row.SetPos({0, 0, 220, 40});
        EXPECT_EQ(before->GetPos(), (CRect{0, 0, c.left, 40}));
        EXPECT_EQ(label->GetPos(), (CRect{c.left, 0, c.right, 40}));
    }
}

// Wrapped text in a column is as high as its lines at the width it gets: the
// column's less the label's padding, less the text padding.
TEST(VerticalLayout, WrappedTextIsAsHighAsItsLinesAtItsWidth) {
    CVerticalLayoutUI column;
    CLabelUI* label =
        AddChild<CLabelUI>(column,
                           L"multiline=\"true\" padding=\"10,0,10,0\" textpadding=\"5,0,5,0\" "
                           L"text=\"当前网络环境较差请稍后\"");
    // The label's rectangle is the column's width less padding 10 on each side, 10 to 90; the text
    // width is 5 less again on each side, 70.
    column.SetPos({0, 0, 100, 300});
    // Eleven characters of 12 in 70 pixels: five a line, three lines.
    EXPECT_EQ(label->GetPos(), (CRect{10, 0, 90, 36}));
}

// A child without a fixed height is as high as its row (less its padding),
// whatever a font or a default would make of it; a fixed height stays even
// when it is taller than the row.
TEST(HorizontalLayout, ChildrenWithoutFixedHeightTakeTheRowHeight) {
    struct Case {
        const char* what;
        CControlUI* (*add)(CContainerUI&, const std::wstring&);
        std::wstring attributes;
        int rowHeight;
        int top;
        int bottom;
    };
    const Case cases[] = {
        {"text beside a 40-pixel edit", &AddAny<CLabelUI>, L"text=\"安装路径：\" width=\"70\"", 40,
         0, 40},
        {"install button", &AddAny<CButtonUI>, L"text=\"立即安装\" width=\"232\"", 50, 0, 50},
        {"check box in a shorter row", &AddAny<CCheckBoxUI>,
         L"text=\"创建桌面快捷方式\" width=\"138\"", 18, 0, 18},
        {"progress bar in a thin row", &AddAny<CProgressUI>, L"width=\"410\"", 8, 0, 8},
        {"image-only label", &AddAny<CLabelUI>, L"bkimage=\"ilogo.png\" width=\"30\"", 30, 0, 30},
        {"wrapped text", &AddAny<CLabelUI>, L"multiline=\"true\" text=\"重试\"", 40, 0, 40},
        {"padding", &AddAny<CLabelUI>, L"text=\"abc\" padding=\"0,5,0,3\"", 40, 5, 37},
        {"fixed height taller than the row", &AddAny<CLabelUI>,
         L"text=\"温馨提示\" width=\"152\" height=\"40\"", 30, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHorizontalLayoutUI row;
        CControlUI* child = c.add(row, c.attributes);
        // A stretch sibling is added so the child is not alone in the row; the row's top is 100,
        // so expected tops and bottoms are offsets from it.
        AddChild<CControlUI>(row);
        row.SetPos({0, 100, 500, 100 + c.rowHeight});
        EXPECT_EQ(child->GetPos().top, 100 + c.top);
        EXPECT_EQ(child->GetPos().bottom, 100 + c.bottom);
    }
}

// In a column a progress bar without a height keeps its default one, and a
// label without text is sized like a plain control: it stretches.
TEST(VerticalLayout, ProgressDefaultHeightAndImageOnlyLabel) {
    CVerticalLayoutUI column;
    CProgressUI* bar = AddChild<CProgressUI>(column);
    CLabelUI* image = AddChild<CLabelUI>(column, L"bkimage=\"ilogo.png\"");
    CControlUI* rest = AddChild<CControlUI>(column);
    column.SetPos({0, 0, 100, 100});
    EXPECT_EQ(bar->GetPos(), (CRect{0, 0, 100, CProgressUI::kDefaultHeight}));
    // These numbers take the bar's default height as 12: the two stretch children then split the
    // remaining 88 into 44 each.
    EXPECT_EQ(image->GetPos(), (CRect{0, 12, 100, 56}));
    EXPECT_EQ(rest->GetPos(), (CRect{0, 56, 100, 100}));
}

// Records each notification as type:sender name:wParam:lParam, in order, so tests can compare the
// whole sequence.
class NotifyLog : public INotifyReceiver {
public:
    // Focus moves with the selection; what is told here is the selection.
    void Notify(TNotifyMsg& msg) override {
        // Selection also moves the focus, so focus messages are dropped to keep the log to the
        // selection.
        if (msg.type == L"setfocus" || msg.type == L"killfocus") return;
        events.push_back(msg.type + L":" + msg.sender->GetName() + L":" +
                         std::to_wstring(msg.wParam) + L":" + std::to_wstring(msg.lParam));
    }
    std::vector<std::wstring> events;
};

TEST(TabLayout, SelectionRules) {
    CPaintManager manager;
    NotifyLog log;
    manager.AddNotifier(&log);
    CTabLayoutUI tabs;
    tabs.SetName(L"pages");
    CControlUI* hiddenFirst = AddChild<CControlUI>(tabs, L"visible=\"false\"");
    CControlUI* page1 = AddChild<CControlUI>(tabs, L"height=\"30\"");
    CControlUI* page2 = AddChild<CControlUI>(tabs);
    manager.AttachControlTree(&tabs);
    // The first visible child added is the selection; later ones are hidden.
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_FALSE(hiddenFirst->IsVisible());
    EXPECT_FALSE(page2->IsVisible());
    tabs.SetPos({0, 0, 50, 60});
    // The fixed height 30 holds inside the 60-high tab area.
    EXPECT_EQ(page1->GetPos(), (CRect{0, 0, 50, 30}));

    // With three children, 3 and -1 are out of range and are refused.
    EXPECT_FALSE(tabs.SelectItem(3));
    EXPECT_FALSE(tabs.SelectItem(-1));
    // Selecting the current page succeeds but notifies nothing.
    EXPECT_TRUE(tabs.SelectItem(1));
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(tabs.SelectItem(2));
    // wParam is the new index (2) and lParam the old one (1).
    EXPECT_EQ(log.events, std::vector<std::wstring>{L"tabselect:pages:2:1"});
    EXPECT_TRUE(page2->IsVisible());
    EXPECT_FALSE(page1->IsVisible());
    EXPECT_EQ(manager.GetFocus(), page2);
    // A second argument of false selects without a notification, so the log keeps one entry.
    EXPECT_TRUE(tabs.SelectItem(0, false));
    EXPECT_EQ(log.events.size(), 1u);

    // Removing the selected page selects the first.
    EXPECT_TRUE(tabs.Remove(hiddenFirst));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(page1->IsVisible());
    tabs.RemoveAll();
    // With no children left, the selection is -1.
    EXPECT_EQ(tabs.GetCurSel(), -1);
    manager.AttachControlTree(nullptr);
}

TEST(Option, GroupsSelectOneAtATime) {
    CPaintManager manager;
    NotifyLog log;
    manager.AddNotifier(&log);
    CHorizontalLayoutUI row;
    COptionUI* a = AddChild<COptionUI>(row, L"name=\"a\" group=\"g\"");
    COptionUI* b = AddChild<COptionUI>(row, L"name=\"b\" group=\"g\"");
    COptionUI* loose = AddChild<COptionUI>(row, L"name=\"c\"");
    manager.AttachControlTree(&row);
    a->Selected(true);
    b->Selected(true);
    // Options in the same group exclude each other: choosing b clears a, and the log shows no
    // event for a losing its selection.
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    b->Selected(true);  // no change, no event
    // A second argument of false selects without a notification; an option with no group leaves a
    // and b alone.
    loose->Selected(true, false);
    EXPECT_EQ(log.events,
              (std::vector<std::wstring>{L"selectchanged:a:0:0", L"selectchanged:b:0:0"}));
    EXPECT_TRUE(loose->IsSelected());
    b->SetEnabled(false);
    // The disabled option still reports its selected state.
    EXPECT_EQ(b->GetButtonState(), COptionUI::kSelected);
    manager.AttachControlTree(nullptr);
}

TEST(Control, ClassAndInterfaceQueries) {
    CTabLayoutUI tabs;
    EXPECT_EQ(tabs.GetClass(), kTabLayoutClass);
    // Each name up the class chain returns the same control.
    EXPECT_EQ(tabs.GetInterface(L"TabLayout"), &tabs);
    EXPECT_EQ(tabs.GetInterface(L"Container"), &tabs);
    // Compared against the IContainerUI subobject, whose address may differ from the tab's under
    // multiple inheritance.
    EXPECT_EQ(tabs.GetInterface(L"IContainer"), static_cast<IContainerUI*>(&tabs));
    EXPECT_EQ(tabs.GetInterface(L"Control"), &tabs);
    EXPECT_EQ(tabs.GetInterface(L"Button"), nullptr);
    CButtonUI button;
    // A button answers to Label, its base, but is no container.
    EXPECT_EQ(button.GetInterface(L"Label"), &button);
    EXPECT_EQ(button.GetInterface(L"IContainer"), nullptr);
}

TEST(Control, AttributesAndCustomOnes) {
    CLabelUI label;
    label.ApplyAttributeList(
        L"width=\"10\" pos=\"1,2,31,42\" userdata=\"u\" tag=\"7\" isstretchfore=\"false\" "
        L"align=\"center right\" valign=\"bottom\" multiline=\"true\" bordersize=\"2\"");
    // Attributes apply in order, so pos, coming after width=10, sets the fixed size to 31-1 by
    // 42-2.
    EXPECT_EQ(label.GetFixedWidth(), 30);
    EXPECT_EQ(label.GetFixedHeight(), 40);
    EXPECT_EQ(label.GetUserData(), L"u");
    EXPECT_EQ(label.GetTag(), 7);
    // An attribute the control does not know is kept as a custom one, with its text value.
    ASSERT_TRUE(label.GetCustomAttribute(L"isstretchfore"));
    EXPECT_EQ(*label.GetCustomAttribute(L"isstretchfore"), L"false");
    // Given center right, the horizontal bits end up as right alone.
    EXPECT_EQ(label.GetTextStyle() & TextStyle::kHorizontalMask, TextStyle::kRight);
    EXPECT_EQ(label.GetTextStyle() & TextStyle::kVerticalMask, TextStyle::kBottom);
    EXPECT_TRUE(label.IsMultiLine());
    // A single border size applies to all four sides.
    EXPECT_EQ(label.GetBorderSize(), (CRect{2, 2, 2, 2}));
    label.SetAttribute(L"width", L"-5");  // negative sizes are ignored
    EXPECT_EQ(label.GetFixedWidth(), 30);
}

}  // namespace

namespace {

TEST(Layout, HugeValuesStayInRange) {
    using namespace SkinUI;
    CHorizontalLayoutUI row;
    row.ApplyAttributeList(L"childpadding=\"2147483647\" inset=\"-2147483648,0,0,0\"");
    std::vector<CControlUI*> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(AddChild<CControlUI>(
            row, L"width=\"99999999999\" padding=\"2147483647,0,2147483647,0\""));
    }
    CControlUI* stretch = AddChild<CControlUI>(row);
    // Each width, padding, inset and the position itself lies beyond what a control takes. The
    // checks require every result to be clamped to the named limits, not wrapped around.
    row.SetPos({0, 0, 2147483647, 100});
    EXPECT_EQ(children[0]->GetFixedWidth(), kMaxExtent);
    EXPECT_EQ(row.GetPos().right, kMaxCoordinate);
    for (CControlUI* child : children) EXPECT_LE(child->GetPos().right, kMaxCoordinate);
    // What is left is far more than a control may take.
    EXPECT_EQ(stretch->GetPos().Width(), CControlUI::kMaxSize);
}

}  // namespace
