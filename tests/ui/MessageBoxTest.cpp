// The installer's message boxes, each opened by ShowMessageBox inside
// skin-view over a window of its own and driven by a script as a person would
// use it: what every button returns, what the keys and the system's close
// command do, where the box stands and what it says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

struct BoxRun {
    std::string output;
    // The result the box returned, -1 when skin-view printed none.
    int result = -1;
    bool leftOpen = false;

    bool Printed(const std::string& line) const {
        std::istringstream lines(output);
        for (std::string l; std::getline(lines, l);) {
            if (l == line) return true;
        }
        return false;
    }
    // The words after "state NAME" in the line skin-view printed for it;
    // "missing" when there is no such line.
    std::string StateOf(const std::string& name) const {
        const std::string start = "state " + name;
        std::istringstream lines(output);
        for (std::string l; std::getline(lines, l);) {
            if (l == start || l.rfind(start + " ", 0) == 0) return l.substr(start.size());
        }
        return "missing";
    }
};

// Runs skin-view --message-box with the script; text and caption when given.
BoxRun ShowBox(const std::string& skin, const std::string& script,
               const std::vector<std::wstring>& extra = {}) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "script.txt", script);
    std::wstring command =
        platform::QuoteArgument(testing_support::ToolPath(QM_SKIN_VIEW).wstring()) +
        L" --message-box --script " + platform::QuoteArgument((dir / "script.txt").wstring());
    for (const std::wstring& argument : extra) command += L" " + platform::QuoteArgument(argument);
    command += L" " + platform::FromUtf8(skin);
    const testing_support::ProgramResult run = testing_support::RunProgram(command);
    BoxRun box{run.output};
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("result ", 0) == 0) box.result = std::stoi(line.substr(7));
        if (line == "open") box.leftOpen = true;
    }
    return box;
}

struct ButtonCase {
    const char* skin;
    const char* button;
    int result;
};

class MessageBoxButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MessageBoxButton, ClosesTheBoxWithItsResult) {
    const ButtonCase& c = GetParam();
    const BoxRun box = ShowBox(c.skin, std::string("click ") + c.button + "\n");
    EXPECT_FALSE(box.leftOpen) << box.output;
    EXPECT_EQ(box.result, c.result) << box.output;
    EXPECT_TRUE(box.Printed(std::string("notify click \"") + c.button + "\" 0 0")) << box.output;
}

// 0 the confirming button, 1 the cancelling one, 2 the title bar's close button.
INSTANTIATE_TEST_SUITE_P(Skins, MessageBoxButton,
                         ::testing::Values(ButtonCase{"MessageBox1Wnd.xml", "closebtn", 2},
                                           ButtonCase{"MessageBox2Wnd.xml", "closebtn", 2},
                                           ButtonCase{"InstalledPathTipWnd.xml", "okBtn", 0},
                                           ButtonCase{"InstalledPathTipWnd.xml", "cancelBtn", 1},
                                           ButtonCase{"InstalledPathTipWnd.xml", "closebtn", 2},
                                           ButtonCase{"ExitTipWnd.xml", "okBtn", 0},
                                           ButtonCase{"ExitTipWnd.xml", "cancelBtn", 1},
                                           ButtonCase{"ExitTipWnd.xml", "closebtn", 2},
                                           ButtonCase{"NetworkTipWnd.xml", "okBtn", 0},
                                           ButtonCase{"NetworkTipWnd.xml", "cancelBtn", 1},
                                           ButtonCase{"NetworkTipWnd.xml", "closebtn", 2}));

class MessageBoxKeys : public ::testing::TestWithParam<const char*> {};

// Escape leaves the box as it is (the box answers the query after it); Alt+F4,
// the system's close command, closes it with the cancelling result.
TEST_P(MessageBoxKeys, EscapeDoesNothingAndTheSystemCloseGivesOne) {
    const BoxRun box = ShowBox(GetParam(), "key Escape\nwait 300\nstate closebtn\nkey Alt+F4\n");
    // Neither pressed nor focused by the key. The pointer may rest over the
    // button ("hot"): where it is depends on what used the display before.
    const std::string state = box.StateOf("closebtn");
    EXPECT_TRUE(state == "" || state == " hot") << box.output;
    EXPECT_FALSE(box.leftOpen) << box.output;
    EXPECT_EQ(box.result, 1) << box.output;
}

// Escape alone, as the last thing the script does: the box is still open.
TEST(MessageBox, EscapeLeavesTheBoxOpen) {
    const BoxRun box = ShowBox("ExitTipWnd.xml", "key Escape\nwait 300\n");
    EXPECT_TRUE(box.leftOpen) << box.output;
}

TEST(MessageBox, SystemCloseCommandKeepsTheCancellingResult) {
    const BoxRun box = ShowBox("InstalledPathTipWnd.xml", "sysclose\n");
    EXPECT_FALSE(box.leftOpen) << box.output;
    EXPECT_EQ(box.result, 1) << box.output;
}

INSTANTIATE_TEST_SUITE_P(Skins, MessageBoxKeys,
                         ::testing::Values("MessageBox1Wnd.xml", "MessageBox2Wnd.xml",
                                           "InstalledPathTipWnd.xml", "ExitTipWnd.xml",
                                           "NetworkTipWnd.xml"));

class GenericMessageBox : public ::testing::TestWithParam<const char*> {};

TEST_P(GenericMessageBox, ShowsTheCallersTextAndCaption) {
    const BoxRun box =
        ShowBox(GetParam(), "text textLbl\ntext captionLbl\nclick closebtn\n",
                {L"--text", L"当前磁盘剩余空间低于1GB，请修改安装路径", L"--caption", L"温馨提示"});
    EXPECT_TRUE(box.Printed("text textLbl \"当前磁盘剩余空间低于1GB，请修改安装路径\""))
        << box.output;
    EXPECT_TRUE(box.Printed("text captionLbl \"温馨提示\"")) << box.output;
    EXPECT_EQ(box.result, 2) << box.output;
}

// A caller that passes neither leaves the skin's own texts.
TEST_P(GenericMessageBox, KeepsTheSkinsTextsWithoutTheCallers) {
    const BoxRun box = ShowBox(GetParam(), "text textLbl\ntext captionLbl\nclick closebtn\n");
    EXPECT_TRUE(box.Printed("text textLbl \"TEXT\"")) << box.output;
    EXPECT_TRUE(box.Printed("text captionLbl \"CAPTION\"")) << box.output;
}

INSTANTIATE_TEST_SUITE_P(Skins, GenericMessageBox,
                         ::testing::Values("MessageBox1Wnd.xml", "MessageBox2Wnd.xml"));

// The box stands centred on its owner, which takes no input while it is open.
TEST(MessageBox, IsCentredOnItsOwnerWhichItDisables) {
    const BoxRun box = ShowBox("NetworkTipWnd.xml", "placement\nclick cancelBtn\n");
    std::istringstream lines(box.output);
    std::string line;
    while (std::getline(lines, line) && line.rfind("placement ", 0) != 0) {
    }
    std::istringstream words(line);
    std::string word, owner, enabled;
    int l = 0, t = 0, r = 0, b = 0, ol = 0, ot = 0, orr = 0, ob = 0;
    ASSERT_TRUE(words >> word >> l >> t >> r >> b >> owner >> ol >> ot >> orr >> ob >> enabled)
        << box.output;
    EXPECT_EQ(r - l, 360);
    EXPECT_EQ(b - t, 180);
    EXPECT_LE(std::abs((l + r) - (ol + orr)), 1) << line;
    EXPECT_LE(std::abs((t + b) - (ot + ob)), 1) << line;
    EXPECT_EQ(enabled, "disabled");
    EXPECT_EQ(box.result, 1) << box.output;
}

// skin-view --embedded opens a skin from the archive built into it, found by
// the name the installer asks for ("MainWnd.xml" for the file mainWnd.xml).
TEST(SkinView, EmbeddedArchiveHoldsTheInstallersSkins) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "script.txt", "text defaultInstallBtn\nclose\n");
    const testing_support::ProgramResult run = testing_support::RunProgram(
        platform::QuoteArgument(testing_support::ToolPath(QM_SKIN_VIEW).wstring()) +
        L" --embedded --script " + platform::QuoteArgument((dir / "script.txt").wstring()) +
        L" MainWnd.xml");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("text defaultInstallBtn \"立即安装\"\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("closed 0"), std::string::npos) << run.output;
}

// What a screen reader is told of the shown controls after the script: name,
// role, states and value, one line each, without the places.
std::vector<std::string> ToldOf(const std::string& script) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "script.txt", script + "a11y\nclose\n");
    const testing_support::ProgramResult run = testing_support::RunProgram(
        platform::QuoteArgument(testing_support::ToolPath(QM_SKIN_VIEW).wstring()) +
        L" --embedded --script " + platform::QuoteArgument((dir / "script.txt").wstring()) +
        L" MainWnd.xml");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    std::vector<std::string> told;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("a11y ", 0) != 0 || line.find("invisible") != std::string::npos) continue;
        for (int field = 0; field < 4; ++field) line.erase(line.rfind(' '));
        told.push_back(line);
    }
    return told;
}

// Each page as a screen reader hears it: image-only buttons by the names the
// installer gives them, the link as a link, check boxes with their state, the
// folder field with its text as its value.
TEST(SkinView, TellsEachControlsNameRoleStatesAndValue) {
    EXPECT_EQ(ToldOf("key Tab\n"), (std::vector<std::string>{
                                       R"(a11y "最小化" "push button" focused,focusable "")",
                                       R"(a11y "关闭" "push button" focusable "")",
                                       R"(a11y "立即安装" "push button" focusable "")",
                                       R"(a11y "自定义安装" "link" focusable "")",
                                   }));
    EXPECT_EQ(ToldOf("select mainTabLt 1\nselect titleTabLt 1\n"),
              (std::vector<std::string>{
                  R"(a11y "返回" "push button" focusable "")",
                  R"(a11y "最小化" "push button" focusable "")",
                  R"(a11y "关闭" "push button" focusable "")",
                  R"(a11y "安装路径：" "static text" - "")",
                  R"(a11y "安装路径" "editable text" focusable "")",
                  R"(a11y "修改" "push button" focusable "")",
                  R"(a11y "其他选项：" "static text" - "")",
                  R"(a11y "创建桌面快捷方式" "check box" focusable,checked "")",
                  R"(a11y "添加到快速启动栏" "check box" focusable,checked "")",
                  R"(a11y "立即安装" "push button" focusable "")",
              }));
}

}  // namespace
