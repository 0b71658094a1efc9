// The installer as a screen reader's user meets it on Windows: every page
// read out, the element under each point, the install started by the default
// action, the progress announced, a failure box read as it opens, and the
// question before leaving answered through the reader.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "FakePrograms.h"
#include "InstallerFixture.h"
#include "ScreenReader.h"
#include "platform/Text.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// What the start page says, shown part by shown part.
const std::vector<std::string> kStartPage = {
    R"("最小化" "push button" focusable "")",
    R"("关闭" "push button" focusable "")",
    R"("立即安装" "push button" focusable "")",
    R"("自定义安装" "link" focusable "")",
};

const std::vector<std::string> kFinishPage = {
    R"("最小化" "push button" focusable "")",   R"("关闭" "push button" focusable "")",
    R"("安装完成" "static text" - "")",         R"("立即体验" "push button" focusable "")",
    R"("Quillmark Reader" "static text" - "")",
};

// The question the close button asks.
const std::vector<std::string> kExitQuestion = {
    R"("温馨提示" "static text" - "")",
    R"("关闭" "push button" focusable "")",
    R"("您确定要退出安装吗？" "static text" - "")",
    R"("是" "push button" focusable "")",
    R"("否" "push button" focusable "")",
};

// The box after a failed download.
const std::vector<std::string> kNetworkBox = {
    R"("温馨提示" "static text" - "")",
    R"("关闭" "push button" focusable "")",
    R"("当前网络环境较差，请在网络通畅时进行重试" "static text" - "")",
    R"("稍后再试" "push button" focusable "")",
    R"("重新安装" "push button" focusable "")",
};

// The question when an installed copy is found.
const std::vector<std::string> kInstalledCopyQuestion = {
    R"("温馨提示" "static text" - "")",
    R"("关闭" "push button" focusable "")",
    R"("检测到计算机中已存在此软件，是否为您更新为最新版本？" "static text" - "")",
    R"("打开软件" "push button" focusable "")",
    R"("安装最新版本" "push button" focusable "")",
};

// The custom page, its folder field holding the default folder, its install
// button focused as the page comes.
std::vector<std::string> CustomPage(const std::string& folder) {
    return {
        R"("返回" "push button" focusable "")",
        R"("最小化" "push button" focusable "")",
        R"("关闭" "push button" focusable "")",
        R"("安装路径：" "static text" - "")",
        R"("安装路径" "editable text" focusable ")" + folder + "\"",
        R"("修改" "push button" focusable "")",
        R"("其他选项：" "static text" - "")",
        R"("创建桌面快捷方式" "check box" focusable,checked "")",
        R"("添加到快速启动栏" "check box" focusable,checked "")",
        R"("立即安装" "push button" focused,focusable "")",
    };
}

// Each case with a screen reader of the installer's bitness and with a
// 64-bit one, whose calls cross into the 32-bit installer.
class ScreenReader : public InstallerTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        if (!fs::exists(testing_support::ToolPath(Client())))
            GTEST_SKIP() << Client() << " was not built (no 64-bit compiler)";
    }
    const std::string& Client() const { return GetParam(); }
    uint32_t Pid() const { return sandbox->ProcessId(); }
    std::vector<Element> Read() const { return ReadWindow(Client(), Pid(), kMainTitle); }
    std::vector<std::string> Page() const { return SaidOfShownParts(Read()); }
    bool PressPart(const std::string& name) const {
        return Press(Client(), Pid(), kMainTitle, name);
    }

    // A box as a screen reader's user meets it: announced as it opens, read
    // whole, answered by pressing one of its buttons. The index of the line
    // that announced its end.
    size_t ReadBoxAndPress(Listener& listener, size_t from,
                           const std::vector<std::string>& expected,
                           const std::string& button) const {
        const size_t opened = listener.WaitFor("event dialogstart", from);
        EXPECT_EQ(SaidOfShownParts(ReadWindow(Client(), Pid(), kBoxTitle)), expected);
        EXPECT_TRUE(Press(Client(), Pid(), kBoxTitle, button));
        return listener.WaitFor("event dialogend", opened);
    }

    // Every shown part is what a screen reader finds at its centre.
    void ExpectEachPartAtItsCentre() const {
        for (const Element& part : Read()) {
            if (!part.Shown() || part.role == "dialog") continue;
            SCOPED_TRACE(part.Said());
            const auto found = ElementAt(Client(), Pid(), kMainTitle, part.x + part.width / 2,
                                         part.y + part.height / 2);
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->Said(), part.Said());
        }
    }
};

TEST_P(ScreenReader, HearsAWholeInstallationStartedByTheDefaultAction) {
    const fs::path gate = dir / "gate";
    MakePackage("out Progress=0.4\nfile product.txt installed\n" + pipeline_test::AwaitLine(gate) +
                "out Progress=0.9\nout State=Success\n");
    Configure();
    Launch();
    Listener listener(Client(), Pid());

    const std::vector<Element> start = Read();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.front().name, kMainTitle);
    EXPECT_EQ(start.front().role, "dialog");
    EXPECT_EQ(SaidOfShownParts(start), kStartPage);
    ExpectEachPartAtItsCentre();

    ASSERT_TRUE(PressPart("立即安装"));
    // The progress page: its bar and its text announce each step.
    const size_t shown = listener.WaitFor(R"(event show "安装进度" "progress bar")");
    listener.WaitFor(R"(event value "安装进度" "progress bar")", shown);
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"); }, kWaitMs));
    const std::vector<std::string> progress = Page();
    EXPECT_NE(std::find_if(progress.begin(), progress.end(),
                           [](const std::string& said) {
                               return said.rfind(R"("安装进度" "progress bar" - ")", 0) == 0;
                           }),
              progress.end())
        << testing::PrintToString(progress);
    testing_support::WriteFile(gate, "");

    WaitInstalled();
    listener.WaitFor(R"(event show "立即体验" "push button")");
    EXPECT_EQ(Page(), kFinishPage);
    ExpectEachPartAtItsCentre();
    // The default action is the click: the same reports, the same ending.
    ASSERT_TRUE(PressPart("立即体验"));
    EXPECT_EQ(ExitCode(), 0u);
    std::vector<std::string> expected = InstallEvents({"立即安装"});
    expected.push_back("KxEventClick 立即体验");
    EXPECT_EQ(Events(), expected);

    const std::vector<std::string> heard = listener.Lines();
    const auto count = [&](const std::string& start) {
        return std::count_if(heard.begin(), heard.end(),
                             [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    // At most one value change a whole percent, and the text named each step.
    EXPECT_GE(count(R"(event value "安装进度")"), 2);
    EXPECT_LE(count(R"(event value "安装进度")"), 101);
    EXPECT_GE(count(R"(event name "正在安装中)"), 1);
    std::cout << "What the screen reader heard:\n";
    for (const std::string& line : heard) std::cout << "  " << line << "\n";
}

TEST_P(ScreenReader, ReadsTheCustomPageAndFocusesByName) {
    Configure();
    Launch();
    Listener listener(Client(), Pid());
    ASSERT_TRUE(PressPart("自定义安装"));
    WaitForPage(1);
    EXPECT_EQ(Page(), CustomPage(platform::ToUtf8(sandbox->DefaultFolder())));
    ExpectEachPartAtItsCentre();

    // The folder field focused by name, then a check box pressed: each change
    // is announced.
    ASSERT_TRUE(Focus(Client(), Pid(), kMainTitle, "安装路径"));
    listener.WaitFor(R"(event focus "安装路径" "editable text" focused,focusable)");
    ASSERT_TRUE(PressPart("创建桌面快捷方式"));
    listener.WaitFor(R"(event state "创建桌面快捷方式" "check box" focusable "")");
}

TEST_P(ScreenReader, ReadsAFailureBoxAsItOpens) {
    MakePackage("out Progress=0.5\nout Error=disk full\nexit 1\n");
    Configure();
    Launch();
    Listener listener(Client(), Pid());
    ASSERT_TRUE(PressPart("立即安装"));
    const size_t opened = listener.WaitFor("event dialogstart");
    // The box's own parts follow its start: its title and the package's message.
    listener.WaitFor(R"(a11y "温馨提示" "static text")", opened);
    listener.WaitFor("disk full", opened);
    AnswerBox(kMessageBox2Tree, "closebtn");
    listener.WaitFor("event dialogend", opened);
    WaitForPage(0);

    // The question before leaving, read and answered through the screen reader.
    ASSERT_TRUE(PressPart("关闭"));
    ReadBoxAndPress(listener, listener.WaitFor("event dialogend", opened) + 1, kExitQuestion, "否");
    WaitForPage(0);
    EXPECT_TRUE(sandbox->Running());
}

TEST_P(ScreenReader, ReadsTheNetworkBoxAndTriesAgainThroughIt) {
    MakePackage("file product.txt installed\nout State=Success\n");
    Configure(1, "?status=404");
    Launch();
    Listener listener(Client(), Pid());
    ASSERT_TRUE(PressPart("立即安装"));
    // "重新安装" fails again; "稍后再试" leads back to the start page.
    const size_t first = ReadBoxAndPress(listener, 0, kNetworkBox, "重新安装");
    ReadBoxAndPress(listener, first + 1, kNetworkBox, "稍后再试");
    WaitForPage(0);
    EXPECT_EQ(Page(), kStartPage);
}

TEST_P(ScreenReader, ReadsThePackagesMessageInABox) {
    MakePackage(
        "out Encode=UTF8\nout Message=请先关闭浏览器\n"
        "file product.txt installed\nout State=Success\n");
    Configure();
    Launch();
    Listener listener(Client(), Pid());
    ASSERT_TRUE(PressPart("立即安装"));
    ReadBoxAndPress(listener, 0,
                    {R"("消息" "static text" - "")", R"("关闭" "push button" focusable "")",
                     R"("请先关闭浏览器" "static text" - "")"},
                    "关闭");
    WaitInstalled();
    EXPECT_TRUE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
}

// The question comes before the main window: the reader listens to every
// process from before the installer starts.
TEST_P(ScreenReader, ReadsTheInstalledCopyQuestionBeforeTheWindow) {
    const fs::path old = MakeInstalledCopy("file uninstalled.txt done\nout State=Success\n");
    MakePackage("file product.txt installed\nout State=Success\n");
    Configure();
    Listener listener(Client(), 0);
    sandbox->Start();
    ReadBoxAndPress(listener, 0, kInstalledCopyQuestion, "安装最新版本");
    ASSERT_TRUE(WaitForWindow(kMainTitle, window));
    WaitInstalled();
    EXPECT_TRUE(fs::exists(old / "uninstalled.txt"));
    EXPECT_TRUE(fs::exists(old / "product.txt"));
}

INSTANTIATE_TEST_SUITE_P(Clients, ScreenReader,
                         testing::Values("a11y-client.exe", "a11y-client64.exe"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param == "a11y-client.exe" ? "SameBitness" : "Bits64";
                         });

}  // namespace
}  // namespace e2e
#endif
