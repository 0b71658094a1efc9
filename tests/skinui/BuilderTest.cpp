/*
 * Checks that CSkinBuilder turns window markup into a control tree, registers named controls with
 * a CPaintManager, and passes window settings to the manager and its host. Built wires a manager
 * to a RecordingHost, builds from text, and attaches the root so that FindControl can reach named
 * controls; it detaches the tree again before its members go. RecordingHost only records the size
 * and opacity the build applies. The tests cover attribute order, fonts, window attributes,
 * skipped elements, Default and Include, the order in which control creators are consulted, load
 * failures, and a full build from the embedded archive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SkinFixtures.h"
#include "platform/ModuleResource.h"
#include "skinui/Button.h"
#include "skinui/ControlFactory.h"
#include "skinui/Label.h"
#include "skinui/PaintManager.h"
#include "skinui/Progress.h"
#include "skinui/SkinBuilder.h"
#include "skinui/TabLayout.h"
#include "support/TestSupport.h"

namespace {

using namespace SkinUI;

// Stands in for the native window. opacity starts at -1 so a test can tell an applied opacity from
// none.
class RecordingHost : public IWindowHost {
public:
    void ApplyInitialSize(const CSize& size) override { initialSize = size; }
    void ApplyOpacity(int alpha) override { opacity = alpha; }
    CSize initialSize;
    int opacity = -1;
};

struct Built {
    CPaintManager manager;
    RecordingHost host;
    CSkinBuilder builder;
    std::unique_ptr<CControlUI> root;

    // The host is set before Create because the build hands window size and opacity to it. The
    // tree is attached only when Create returned a root.
    explicit Built(const std::wstring& markup, ISkinBuilderCallback* callback = nullptr) {
        manager.SetWindowHost(&host);
        root = builder.Create(SkinSource::FromText(markup), callback, &manager);
        if (root) manager.AttachControlTree(root.get());
    }
    // Detaches the tree before the members are destroyed, so the manager does not keep the root
    // attached while root, declared last and therefore destroyed first, is freed.
    ~Built() {
        if (root) manager.AttachControlTree(nullptr);
    }
    CControlUI* Find(const wchar_t* name) { return manager.FindControl(name); }
};

// Within one element, attributes apply in order. For a, pos sets a 30x40 fixed size after width=10
// was applied. For b, width=10 comes last and overrides the 30 from pos.
TEST(SkinBuilder, LaterAttributesWin) {
    Built built(
        L"<Window><VerticalLayout><Control name=\"a\" width=\"10\" pos=\"0,0,30,40\"/>"
        L"<Control name=\"b\" pos=\"0,0,30,40\" width=\"10\"/></VerticalLayout></Window>");
    ASSERT_TRUE(built.root);
    EXPECT_EQ(built.Find(L"a")->GetFixedWidth(), 30);
    EXPECT_EQ(built.Find(L"a")->GetFixedHeight(), 40);
    EXPECT_EQ(built.Find(L"b")->GetFixedWidth(), 10);
}

// A font needs both an id and a name, and id -1 is refused. A missing size gives 12. A repeated id
// replaces the earlier font entirely, bold included. The 36-character name is cut to 31
// characters.
TEST(SkinBuilder, FontsNeedIdAndName) {
    Built built(
        L"<Window><Font name=\"NoId\" size=\"30\"/><Font id=\"2\" size=\"30\"/>"
        L"<Font id=\"-1\" name=\"Negative\"/><Font id=\"3\" name=\"NoSize\"/>"
        L"<Font id=\"0\" name=\"Base\" size=\"14\" default=\"true\"/>"
        L"<Font id=\"4\" name=\"Bold\" size=\"22\" bold=\"true\" underline=\"true\"/>"
        L"<Font id=\"4\" name=\"Replaced\" size=\"40\"/>"
        L"<Font id=\"5\" name=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\" size=\"9\"/>"
        L"<Control/></Window>");
    const CPaintManager& m = built.manager;
    EXPECT_FALSE(m.HasFont(2));
    EXPECT_FALSE(m.HasFont(-1));
    ASSERT_TRUE(m.HasFont(3));
    EXPECT_EQ(m.GetFont(3).size, 12);
    EXPECT_EQ(m.GetDefaultFont().face, L"Base");
    EXPECT_EQ(m.GetFont(4).face, L"Replaced");
    EXPECT_FALSE(m.GetFont(4).bold);
    EXPECT_EQ(m.GetFont(5).face.size(), 31u);
    // Unknown ids fall back to the default font.
    EXPECT_EQ(m.GetFont(99).face, L"Base");
    EXPECT_EQ(m.GetFont(-1).face, L"Base");
}

// CAPTION in capitals is still recognised, so window attribute names match without regard to case.
TEST(SkinBuilder, WindowAttributesGoToTheManager) {
    Built built(
        L"<Window size=\"600,400\" CAPTION=\"0,0,0,35\" roundcorner=\"2,2\" opacity=\"200\" "
        L"showshadow=\"true\" shadowcolor=\"#26003B76\"><Control/></Window>");
    const TWindowSettings& s = built.manager.GetWindowSettings();
    EXPECT_EQ(s.initSize, (CSize{600, 400}));
    EXPECT_EQ(built.host.initialSize, (CSize{600, 400}));
    EXPECT_EQ(s.caption, (CRect{0, 0, 0, 35}));
    EXPECT_EQ(s.roundCorner, (CSize{2, 2}));
    EXPECT_EQ(built.host.opacity, 200);
    // Attributes the manager has no setting for, such as showshadow and shadowcolor, are kept as
    // text under their names.
    ASSERT_TRUE(built.manager.GetWindowCustomAttribute(L"showshadow"));
    EXPECT_EQ(*built.manager.GetWindowCustomAttribute(L"shadowcolor"), L"#26003B76");

    // Without a native window, and for a root not named Window, nothing is applied.
    CPaintManager headless;
    CSkinBuilder builder;
    auto root = builder.Create(SkinSource::FromText(L"<Window size=\"1,2\"><Control/></Window>"),
                               nullptr, &headless);
    EXPECT_TRUE(root);
    // With no host set, the size is not applied even though the build itself succeeds.
    EXPECT_EQ(headless.GetWindowSettings().initSize, (CSize{}));
    Built other(L"<Dialog size=\"1,2\"><Control/></Dialog>");
    EXPECT_EQ(other.manager.GetWindowSettings().initSize, (CSize{}));
}

// An unknown element is dropped together with everything inside it, and TileLayout is not built
// either. The builder still goes on to the later sibling, so the root ends up holding only after.
TEST(SkinBuilder, UnknownElementsAreSkippedWithTheirSubtree) {
    Built built(
        L"<Window><VerticalLayout name=\"root\"><Gadget name=\"g\"><Button name=\"inner\"/>"
        L"</Gadget><TileLayout name=\"t\"/><Label name=\"after\"/></VerticalLayout></Window>");
    ASSERT_TRUE(built.root);
    EXPECT_FALSE(built.Find(L"g"));
    EXPECT_FALSE(built.Find(L"inner"));
    // Asking the root for kContainerInterface gives its container view, which is cast here to
    // count and read the children.
    auto* box = static_cast<IContainerUI*>(built.root->GetInterface(kContainerInterface));
    ASSERT_EQ(box->GetCount(), 1);
    EXPECT_EQ(box->GetItemAt(0), built.Find(L"after"));
}

// A Label holds no children, so the buttons inside it are skipped. The builder then resumes with
// the Label's next sibling z.
TEST(SkinBuilder, ParentWithoutContainerStopsThatLevel) {
    Built built(
        L"<Window><VerticalLayout><Label name=\"l\"><Button name=\"x\"/><Button name=\"y\"/>"
        L"</Label><Button name=\"z\"/></VerticalLayout></Window>");
    ASSERT_TRUE(built.root);
    EXPECT_TRUE(built.Find(L"l"));
    EXPECT_FALSE(built.Find(L"x"));
    EXPECT_FALSE(built.Find(L"y"));
    EXPECT_TRUE(built.Find(L"z"));
    // Building into a parent that holds no children gives nothing.
    CLabelUI label;
    CSkinBuilder builder;
    EXPECT_EQ(builder.Create(SkinSource::FromText(L"<Window><Button/></Window>"), nullptr, nullptr,
                             &label),
              nullptr);
}

// Default carries an escaped attribute list that is applied to every element of the named class
// before the element's own attributes. So b's width=70 overrides 50 while b keeps height 20, and
// the Label gets none of the Button defaults.
TEST(SkinBuilder, DefaultsApplyBeforeTheElementsOwnAttributes) {
    Built built(
        L"<Window><Default name=\"Button\" value=\"width=&quot;50&quot; height=&quot;20&quot;\"/>"
        L"<HorizontalLayout><Button name=\"a\"/><Button name=\"b\" width=\"70\"/><Label "
        L"name=\"c\"/>"
        L"</HorizontalLayout></Window>");
    EXPECT_EQ(built.Find(L"a")->GetFixedWidth(), 50);
    EXPECT_EQ(built.Find(L"b")->GetFixedWidth(), 70);
    EXPECT_EQ(built.Find(L"b")->GetFixedHeight(), 20);
    EXPECT_EQ(built.Find(L"c")->GetFixedWidth(), 0);
}

// Of two controls with the same name, FindControl returns the first one built. Names match with
// case, so DUP finds nothing.
TEST(SkinBuilder, NameMapFirstRegistrationWins) {
    Built built(
        L"<Window><VerticalLayout><Label name=\"dup\" text=\"first\"/><Label name=\"dup\" "
        L"text=\"second\"/></VerticalLayout></Window>");
    ASSERT_TRUE(built.Find(L"dup"));
    EXPECT_EQ(built.Find(L"dup")->GetText(), L"first");
    EXPECT_FALSE(built.Find(L"DUP"));
}

// Records every class name the builder asks for, and supplies a label only for SequenceLabel.
class Callback : public ISkinBuilderCallback {
public:
    std::unique_ptr<CControlUI> CreateControl(const std::wstring& className) override {
        asked.push_back(className);
        if (className == L"SequenceLabel") return std::make_unique<CLabelUI>();
        return nullptr;
    }
    std::vector<std::wstring> asked;
};

// A creator registered through AddControlCreator; it answers only for the name Plugged.
std::unique_ptr<CControlUI> PluginCreator(std::wstring_view className) {
    if (className == L"Plugged") return std::make_unique<CButtonUI>();
    return nullptr;
}

// Built-in names such as VBox, hbox and checkbox resolve first, in any case, then registered
// creators, then the callback. The callback is asked only for SequenceLabel and Nothing; Nothing,
// which it refuses, builds no control.
TEST(SkinBuilder, BuiltinsThenPluginsThenTheCallback) {
    AddControlCreator(PluginCreator);
    Callback callback;
    Built built(
        L"<Window><VBox><hbox name=\"h\"/><Plugged name=\"p\"/><SequenceLabel name=\"s\"/>"
        L"<Nothing/><checkbox name=\"c\"/></VBox></Window>",
        &callback);
    // The creator is removed straight after the build so that it does not stay registered for
    // later tests.
    RemoveControlCreator(PluginCreator);
    EXPECT_EQ(built.root->GetClass(), kVerticalLayoutClass);
    EXPECT_EQ(built.Find(L"h")->GetClass(), kHorizontalLayoutClass);
    EXPECT_EQ(built.Find(L"p")->GetClass(), kButtonClass);
    EXPECT_EQ(built.Find(L"s")->GetClass(), kLabelClass);
    EXPECT_EQ(built.Find(L"c")->GetClass(), kCheckBoxClass);
    EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"SequenceLabel", L"Nothing"}));
}

// Include copies the root children of another file into the parent, count times. Here that gives 3
// + 1 items, nothing for the missing file, and one chain for the file that includes itself,
// nesting down to kMaxIncludeDepth levels.
TEST(SkinBuilder, IncludeRepeatsAFileIntoTheParent) {
    skinui_test::ResourceStateGuard guard;
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "item.xml",
                               "<Window><Label name=\"item\" height=\"5\"/></Window>");
    testing_support::WriteFile(dir / "self.xml",
                               "<Window><VerticalLayout><Include source=\"self.xml\"/>"
                               "</VerticalLayout></Window>");
    SetResourcePath(skinui_test::WidePath(dir.path()));
    Built built(
        L"<Window><VerticalLayout><Include source=\"item.xml\" count=\"3\"/><Include "
        L"source=\"item.xml\"/><Include source=\"missing.xml\"/><Include source=\"self.xml\"/>"
        L"</VerticalLayout></Window>");
    ASSERT_TRUE(built.root);
    auto* box = static_cast<IContainerUI*>(built.root->GetInterface(kContainerInterface));
    // Four items, then the self-including file nested until the depth limit.
    ASSERT_EQ(box->GetCount(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(box->GetItemAt(i)->GetName(), L"item");
    int depth = 0;
    // Walks down the first child of each level of the self-include chain, counting levels until a
    // control with no container or no children.
    for (CControlUI* c = box->GetItemAt(4); c; ++depth) {
        auto* inner = static_cast<IContainerUI*>(c->GetInterface(kContainerInterface));
        c = inner && inner->GetCount() ? inner->GetItemAt(0) : nullptr;
    }
    EXPECT_EQ(depth, CSkinBuilder::kMaxIncludeDepth);
}

// Failures return null, and the markup object keeps the reason. FromText with a plain file name
// loads that file, so nothing.xml reports a failed file open.
TEST(SkinBuilder, LoadFailuresReturnNullWithTheReason) {
    skinui_test::ResourceStateGuard guard;
    CSkinBuilder builder;
    EXPECT_FALSE(
        builder.Create(SkinSource::FromText(L"<Window><Button></Window>"), nullptr, nullptr));
    EXPECT_EQ(builder.GetMarkup().GetLastErrorMessage(), L"Unmatched closing tag");
    EXPECT_FALSE(builder.Create(SkinSource::FromText(L"nothing.xml"), nullptr, nullptr));
    EXPECT_EQ(builder.GetMarkup().GetLastErrorMessage(), L"Error opening file");
    // A resource id that the program does not contain also makes Create fail.
    EXPECT_FALSE(builder.Create(SkinSource::FromResource(4242, L"xml"), nullptr, nullptr));
}

TEST(SkinBuilder, BuildsTheFixtureSkinFromTheEmbeddedArchive) {
    skinui_test::ResourceStateGuard guard;
    auto bytes = platform::FindModuleResource(nullptr, platform::ResourceIdName(147), L"ZIPRES");
    ASSERT_FALSE(bytes.empty());
    // MainWnd.xml is read from the archive in memory; the name is given as text, as FromText takes
    // a file name too.
    SetResourceZipMemory(bytes.data(), bytes.size());
    CPaintManager manager;
    RecordingHost host;
    manager.SetWindowHost(&host);
    CSkinBuilder builder;
    auto root = builder.Create(SkinSource::FromText(L"MainWnd.xml"), nullptr, &manager);
    ASSERT_TRUE(root) << builder.GetMarkup().GetLastErrorMessage();
    manager.AttachControlTree(root.get());
    // The layout uses the size the markup handed to the host, so positions below are those of a
    // 600x400 window.
    root->SetPos({0, 0, host.initialSize.cx, host.initialSize.cy});
    EXPECT_EQ(host.initialSize, (CSize{600, 400}));
    auto* install = static_cast<CButtonUI*>(manager.FindControl(L"installBtn"));
    ASSERT_TRUE(install);
    // 600 wide, the 232-pixel button between two spacers.
    EXPECT_EQ(install->GetPos().left, 184);
    // The left edge follows from the spacers: (600 - 232) / 2 = 184.
    EXPECT_EQ(install->GetPos().Width(), 232);
    EXPECT_EQ(install->GetTextColor(), 0xFF112233u);
    EXPECT_EQ(install->GetText(), L"立即安装");
    auto* pages = static_cast<CTabLayoutUI*>(manager.FindControl(L"pages"));
    ASSERT_TRUE(pages);
    // Page 0 is selected, so the later pages, progressPage among them, are laid out hidden.
    EXPECT_EQ(pages->GetCurSel(), 0);
    EXPECT_FALSE(manager.FindControl(L"progressPage")->IsVisible());
    EXPECT_EQ(manager.FindControl(L"footer")->GetText(), L"Quillmark & friends");
    // Both footers were included; the first keeps the name.
    auto* box = static_cast<IContainerUI*>(root->GetInterface(kContainerInterface));
    EXPECT_EQ(box->GetCount(), 4);
    // A label without width takes its text's: 19 narrow characters of the
    // 14-pixel default font, 7 each, until a text renderer measures them.
    EXPECT_EQ(box->GetItemAt(3)->GetPos(), (CRect{0, 380, 133, 400}));
    // Detached before root goes out of scope, as in Built.
    manager.AttachControlTree(nullptr);
}

}  // namespace
