// The main window's handling of the pipeline's events, posted to a real
// window as the pipeline posts them: the progress arithmetic and texts, the
// failure messages, the package's settings and the finished install.
#include <filesystem>

#include "MainWndFixture.h"
#include "WindowFixture.h"
#include "pipeline/InstallationRecord.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "skinui/Control.h"

namespace mainwnd_test {
namespace {

std::wstring Waiting(int percent) {
    return L"正在安装中:" + std::to_wstring(percent) + L"%，请稍候...";
}

std::wstring Patient(int percent) {
    return L"正在安装中:" + std::to_wstring(percent) + L"%，请耐心等待...";
}

using StatusEvents = MainWindow;

// With a download share of 0.3: the download fills 30 points, each install
// report without news moves 10.5 points on until the floor of 0.95 (96%), a
// report past the floor counts, and one below it no longer pulls it back.
TEST_F(StatusEvents, ProgressFollowsTheDownloadShareAndTheInstallFloor) {
    ASSERT_TRUE(Open());
    struct Step {
        int code;
        double value;
        int percent;
    };
    const Step steps[] = {
        {1002, 0.5, 15},  {1002, 1.0, 30}, {2002, 0, 40},    {2002, 0, 51}, {2002, 0, 61},
        {2002, 0, 72},    {2002, 0, 82},   {2002, 0, 93},    {2002, 0, 96}, {2002, 0, 96},
        {2002, 0.97, 97}, {2002, 0.5, 96}, {2002, 1.0, 100},
    };
    int at = 0;
    for (const Step& step : steps) {
        Status(step.code, step.value);
        EXPECT_EQ(ProgressValue(), step.percent) << "step " << at;
        EXPECT_EQ(ProgressText(), Waiting(step.percent)) << "step " << at;
        ++at;
    }
}

// The text asks for patience once the download began more than 60 seconds
// before; the same clock speaks during the install.
TEST_F(StatusEvents, TheTextAsksForPatienceAfterSixtySecondsOfDownload) {
    ASSERT_TRUE(Open());
    Status(2002, 0.2);
    EXPECT_EQ(ProgressText(), Waiting(44)) << "no download started yet";
    machine.tick = 5000;
    Status(1001);
    machine.tick = 65000;
    Status(1002, 0.5);
    EXPECT_EQ(ProgressText(), Waiting(15)) << "exactly 60 seconds";
    machine.tick = 65001;
    Status(1002, 0.6);
    EXPECT_EQ(ProgressText(), Patient(18));
    Status(2002, 0.5);
    EXPECT_EQ(ProgressText(), Patient(65));
}

// A progress label with a format of its own ("userdata") uses it.
TEST_F(StatusEvents, TheLabelsOwnFormatWins) {
    ASSERT_TRUE(Open());
    Find(L"progressLb")->SetAttribute(L"userdata", L"%d%% %s");
    Status(1002, 1.0);
    // A conversion without its argument is shown as written, never read.
    EXPECT_EQ(ProgressText(), L"30% %s");
}

struct FailureCase {
    double downloadShare;
    int code;
    double value;
    int before;
    bool reset;
};

// An install failure after the bar passed 69% starts the text and bar again
// from 0; at 69% and below they stay. Either way the start page comes back.
// (The events come while the custom page shows: the page they leave does not
// matter, and a real run would not let a second one start.)
TEST_F(StatusEvents, AnInstallFailureAboveSixtyNineResetsTheBar) {
    const FailureCase cases[] = {
        {0.5, 1002, 1.0, 50, false},
        {0.5, 2002, 0.38, 69, false},
        {0.5, 2002, 0.4, 70, true},
        {0.3, 2002, 0.97, 97, true},
    };
    for (const FailureCase& c : cases) {
        ASSERT_TRUE(Open());
        GetInstallerConfig().DownloadScale = c.downloadShare;
        Click(L"customeBtn");
        ASSERT_TRUE(PumpUntil([this] { return Page() == CMainWnd::kCustomPage; }));
        Status(c.code, c.value);
        ASSERT_EQ(ProgressValue(), c.before);
        const std::wstring text = ProgressText();
        boxes.seen.clear();
        window->PostStatus(2004, 7, L"磁盘已满");
        ASSERT_TRUE(PumpUntil([this] { return Page() == CMainWnd::kStartPage; })) << c.before;
        EXPECT_EQ(boxes.seen,
                  (std::vector<SeenBox>{{L"MessageBox2Wnd.xml", L"磁盘已满", L"温馨提示"}}));
        EXPECT_EQ(ProgressValue(), c.reset ? 0 : c.before) << c.before;
        EXPECT_EQ(ProgressText(), c.reset ? L"正在安装中:0%，请稍候..." : text) << c.before;
    }
}

TEST_F(StatusEvents, AnInstallFailureWithoutTextSaysInstallFailed) {
    ASSERT_TRUE(Open());
    window->PostStatus(2004, 1, L"");
    ASSERT_TRUE(PumpUntil([this] { return boxes.seen.size() == 1; }));
    Pump();
    EXPECT_EQ(boxes.seen[0], (SeenBox{L"MessageBox2Wnd.xml", L"安装失败", L"温馨提示"}));
}

TEST_F(StatusEvents, MessagesFromThePackageAndAFailedRemovalAreShown) {
    ASSERT_TRUE(Open());
    window->PostStatus(3009, 0, L"请先关闭浏览器");
    window->PostStatus(5004, 1, L"可执行卸载文件不存在");
    window->PostStatus(5005, 0, L"安装包卸载失败");
    ASSERT_TRUE(PumpUntil([this] { return boxes.seen.size() == 3; }));
    Pump();
    const std::wstring running = L"安装程序检测到Quillmark Reader\r\n正在运行，请退出程序后再安装";
    EXPECT_EQ(boxes.seen, (std::vector<SeenBox>{{L"MessageBox1Wnd.xml", L"请先关闭浏览器", L"消息"},
                                                {L"MessageBox1Wnd.xml", running, L"温馨提示"},
                                                {L"MessageBox1Wnd.xml", running, L"温馨提示"}}));
    // Without an installed copy the installer stays, on the start page.
    EXPECT_TRUE(Alive());
    EXPECT_EQ(Page(), CMainWnd::kStartPage);
}

// The startup style is the value cut to an integer: 2 starts the product from
// "立即体验", anything else does not (1 starts it at once on success).
TEST_F(StatusEvents, TheStartupStyleIsTheValueCutToAnInteger) {
    struct Case {
        double value;
        bool launchedOnSuccess;
        bool launchedOnButton;
    };
    const Case cases[] = {{2.9, false, true},  {1.9, true, false},    {2.0, false, true},
                          {0.0, false, false}, {1e300, false, false}, {-2.5, false, false}};
    for (const Case& c : cases) {
        ForgetInstallation();
        ASSERT_TRUE(Open());
        const size_t before = machine.OpenedTargets().size();
        Status(3000, 0, Wide(dir / "installed").c_str());
        Status(3004, 0, L"https://quillmark.example.com/welcome");
        Status(3005, c.value);
        Status(3008, 0);
        Status(2003);
        EXPECT_EQ(Page(), CMainWnd::kFinishPage) << c.value;
        EXPECT_EQ(machine.OpenedTargets().size(), before + (c.launchedOnSuccess ? 1 : 0))
            << c.value;
        Click(L"openProduceBtn");
        ASSERT_TRUE(PumpUntil([this] { return !Alive(); })) << c.value;
        const std::vector<Opened> opened = machine.OpenedTargets();
        const size_t launches = (c.launchedOnSuccess ? 1 : 0) + (c.launchedOnButton ? 1 : 0);
        ASSERT_EQ(opened.size(), before + launches) << c.value;
        if (launches) {
            EXPECT_EQ(opened.back(), (Opened{L"https://quillmark.example.com/welcome", L"", 3}));
        }
    }
}

// Success: the finish page, a full bar, the installation recorded, and the
// two timers of the package: forward after its delay, closed after its own.
TEST_F(StatusEvents, SuccessRecordsTheInstallationAndClosesAfterTheCloseDelay) {
    ASSERT_TRUE(Open());
    const std::filesystem::path installed = dir / "installed";
    std::filesystem::create_directories(installed);
    testing_support::WriteFile(installed / "uninst.ep", "");
    Status(3000, 0, Wide(installed).c_str());
    Status(3007, 20);
    Status(3008, 200);
    Status(2003);
    EXPECT_EQ(Page(), CMainWnd::kFinishPage);
    EXPECT_EQ(ProgressValue(), 100);
    const OldInstallation recorded = FindOldInstallation();
    EXPECT_EQ(recorded.installDir, Wide(installed));
    EXPECT_EQ(recorded.uninstallEntry, Wide(installed / "uninst.ep"));
    EXPECT_TRUE(std::filesystem::exists(installed / "set.ini"));
    EXPECT_TRUE(Alive());
    EXPECT_TRUE(PumpUntil([this] { return !Alive(); })) << "timer 11 closes the window";
}

// Only records the window posted itself are taken: a stranger's message 2024
// with an address of its own changes nothing and frees nothing.
TEST_F(StatusEvents, AStatusMessageFromElsewhereIsIgnored) {
    ASSERT_TRUE(Open());
    Status(1002, 0.5);
    int local = 0;
    platform::PostWindowMessage(window->GetHWND(), CMainWnd::kStatusMessage, 0,
                                reinterpret_cast<intptr_t>(&local));
    platform::PostWindowMessage(window->GetHWND(), CMainWnd::kStatusMessage, 0, 0);
    Pump();
    EXPECT_TRUE(Alive());
    EXPECT_EQ(ProgressValue(), 15);
}

// A failed download asks whether to try again: "稍后再试" and the close button
// go back to the start page; "重新安装" runs the checks again and installs.
TEST_F(StatusEvents, AFailedDownloadOffersToTryAgain) {
    struct Case {
        const wchar_t* answer;
        std::vector<uint32_t> installs;
        int page;
    };
    const Case cases[] = {{L"cancelBtn", {}, CMainWnd::kStartPage},
                          {L"closebtn", {}, CMainWnd::kStartPage},
                          {L"okBtn", {1}, CMainWnd::kProgressPage}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Open());
        boxes.seen.clear();
        boxes.answers = {c.answer};
        window->PostStatus(1004, 28, L"Timeout was reached");
        ASSERT_TRUE(PumpUntil([this] { return boxes.seen.size() == 1; }));
        ASSERT_TRUE(PumpUntil([&] { return Page() == c.page; })) << platform::ToUtf8(c.answer);
        EXPECT_EQ(boxes.seen[0], (SeenBox{L"NetworkTipWnd.xml", L"", L""}));
        EXPECT_EQ(log.installs, c.installs) << platform::ToUtf8(c.answer);
        EXPECT_TRUE(Alive());
    }
}

}  // namespace
}  // namespace mainwnd_test
