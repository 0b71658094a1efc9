// Leaving the installer, a second installer, and the analytics switch and policy.
#include "FakePrograms.h"
#include "InstallerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct ClosingCase {
    const char* name;
    int page;
    const char* keepingAnswer;  // the exit prompt's button that keeps the installer
};

class ClosePrompt : public InstallerTest, public testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosePrompt, KeepsTheWindowUnlessTheAnswerIsYes) {
    Configure();
    Launch();
    const int page = GetParam().page;
    if (page == 1) {
        Click(0, "customeBtn");
        WaitForPage(1);
    }
    Click(page, "closebtn");
    AnswerBox(kExitTipTree, GetParam().keepingAnswer);
    WaitForPage(page);
    EXPECT_TRUE(sandbox->Running());
    EXPECT_EQ(FindWindows(kMainTitle).size(), 1u);

    Click(page, "closebtn");
    AnswerBox(kExitTipTree, "okBtn");
    EXPECT_EQ(ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, ClosePrompt,
                         testing::Values(ClosingCase{"StartPageNo", 0, "cancelBtn"},
                                         ClosingCase{"CustomPageNo", 1, "cancelBtn"},
                                         ClosingCase{"StartPageBoxClosed", 0, "closebtn"}),
                         [](const testing::TestParamInfo<ClosingCase>& info) {
                             return std::string(info.param.name);
                         });

// The system's close command ends the installer on the start page, without
// the prompt, which shows that the keys reach the window.
TEST_F(InstallerTest, AltF4ClosesTheStartPageAtOnce) {
    Configure();
    Launch();
    PressKeys(window, "alt+F4");
    EXPECT_EQ(ExitCode(), 0u);
}

// While the package runs, the progress page cannot be closed.
TEST_F(InstallerTest, AltF4IsIgnoredWhileInstalling) {
    const fs::path gate = dir / "gate";
    MakePackage("file product.txt installed\n" + pipeline_test::AwaitLine(gate) +
                "args\nout State=Success\n");
    Configure();
    Launch();
    Click(0, "defaultInstallBtn");
    const fs::path folder = sandbox->DefaultFolder();
    ASSERT_TRUE(
        testing_support::WaitUntil([&] { return fs::exists(folder / "product.txt"); }, kWaitMs));
    PressKeys(window, "alt+F4");
    // The installer goes on to show the package's message and the finish page.
    testing_support::WriteFile(gate, "");
    AnswerBox(kMessageBox1Tree, "closebtn");
    WaitInstalled();
    EXPECT_TRUE(sandbox->Running());
    Click(3, "openProduceBtn");
    EXPECT_EQ(ExitCode(), 0u);
    const auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "KxEventClick 立即体验");
}

TEST_F(InstallerTest, ASecondInstallerLeavesAtOnceAndShowsNothing) {
    Configure();
    Launch();
    EXPECT_EQ(sandbox->RunAnother(), SecondInstanceExitCode());
    EXPECT_EQ(FindWindows(kMainTitle).size(), 1u);
    EXPECT_TRUE(FindWindows(kBoxTitle).empty());
    EXPECT_TRUE(sandbox->Running());

    Click(0, "closebtn");
    AnswerBox(kExitTipTree, "okBtn");
    EXPECT_EQ(ExitCode(), 0u);
    // Once the first has gone, the next one starts as usual.
    Launch();
    PressKeys(window, "alt+F4");
    EXPECT_EQ(ExitCode(), 0u);
}

// Installs with analytics kept off by the switches given or by more: the
// collector hears nothing, and the product's hand-off (set.ini), which does
// not depend on analytics, is written all the same.
class AnalyticsOff : public InstallerTest {
protected:
    void InstallHearingNothing(const std::wstring& switches) {
        MakePackage("file product.txt installed\nout State=Success\n");
        Configure();
        Launch(switches);
        Click(0, "defaultInstallBtn");
        WaitInstalled();
        Click(3, "openProduceBtn");
        EXPECT_EQ(ExitCode(), 0u);
        EXPECT_TRUE(Events().empty());
        EXPECT_TRUE(fs::exists(fs::path(sandbox->DefaultFolder()) / "set.ini"));
    }
};

TEST_F(AnalyticsOff, WithTheSwitchTheCollectorHearsNothing) {
    InstallHearingNothing(L"-isenableanalytics=false");
}

// An administrator's policy outranks the switch that asks for analytics.
TEST_F(AnalyticsOff, WithTheMachinePolicyTheCollectorHearsNothing) {
    testing_support::StorePolicy(platform::PolicyScope::kMachine, L"DisableAnalytics", L"1");
    InstallHearingNothing(L"-isenableanalytics=true");
}

}  // namespace
}  // namespace e2e
