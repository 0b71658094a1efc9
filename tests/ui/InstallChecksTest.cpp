// What StartInstall checks before it asks for an install, in its order, with
// the machine around the window played by the test.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "MainWndFixture.h"
#include "pipeline/InstallationRecord.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/VolumeRoot.h"
#include "skinui/Control.h"
#include "ui/InstallChecks.h"

namespace mainwnd_test {
namespace {

namespace fs = std::filesystem;

const std::wstring kRunning = L"安装程序检测到Quillmark Reader\r\n正在运行，请退出程序后再安装";

using InstallChecks = MainWindow;

// Records a previous installation in folder, as a finished install does.
void RecordPrevious(const fs::path& folder) {
    fs::create_directories(folder);
    testing_support::WriteFile(folder / "uninst.ep", "");
    RecordInstallation(folder.wstring(), L"");
}

// Every refusal shows its message and stops; the refusals that leave the
// user on the page send "install" with 0, which enables the button again.
TEST_F(InstallChecks, EachCheckRefusesWithItsMessage) {
    struct Case {
        const char* what;
        std::function<fs::path()> arrange;
        SeenBox box;
        bool closes;
        std::vector<uint32_t> installs;
    };
    const Case cases[] = {
        {"uninstaller running, no installed copy",
         [this] {
             machine.SetRunning(L"Quillmark_un_asa.exe", true);
             return dir / "a";
         },
         {L"MessageBox1Wnd.xml", kRunning, L"温馨提示"},
         false,
         {}},
        {"product running",
         [this] {
             machine.SetRunning(L"Quillmark.exe", true);
             return dir / "b";
         },
         {L"MessageBox1Wnd.xml", kRunning, L"温馨提示"},
         true,
         {}},
        {"path of 261 characters",
         [this] {
             const std::wstring base = Wide(dir / "long");
             return fs::path(base + platform::kPathSeparator +
                             std::wstring(261 - base.size() - 1, L'x'));
         },
         {L"MessageBox2Wnd.xml", L"无效路径", L"温馨提示"},
         false,
         {0}},
        {"folder below a file",
         [this] {
             testing_support::WriteFile(dir / "file", "");
             return dir / "file" / "Quillmark";
         },
         {L"MessageBox2Wnd.xml", L"无效路径", L"温馨提示"},
         false,
         {0}},
        {"one byte under 1 GB",
         [this] {
             machine.freeBytes = (uint64_t{1} << 30) - 1;
             return dir / "c";
         },
         {L"MessageBox2Wnd.xml", L"当前磁盘剩余空间低于1GB，请修改安装路径", L"温馨提示"},
         false,
         {0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open()) << c.what;
        machine.SetRunning(L"Quillmark_un_asa.exe", false);
        machine.SetRunning(L"Quillmark.exe", false);
        machine.freeBytes = uint64_t{100} << 30;
        const fs::path folder = c.arrange();
        boxes.seen.clear();
        EXPECT_FALSE(window->StartInstall(folder.wstring(), true, true)) << c.what;
        EXPECT_EQ(boxes.seen, std::vector<SeenBox>{c.box}) << c.what;
        if (Alive()) Pump();
        EXPECT_EQ(!Alive(), c.closes) << c.what;
        EXPECT_EQ(log.installs, c.installs) << c.what;
        if (Alive()) {
            EXPECT_TRUE(Find(L"customeInstallBtn")->IsEnabled()) << c.what;
            EXPECT_EQ(Page(), CMainWnd::kStartPage) << c.what;
        }
    }
    // The long path was refused before anything was made on the disk.
    EXPECT_FALSE(fs::exists(dir / "long"));
}

// The checks without a window, as the unattended install makes them: with
// several obstacles at once the first in the order answers, and nothing after
// it is tried (a folder that could be made is not, no free space is asked for).
TEST(CheckInstallTarget, TheFirstObstacleAnswersAndNothingAfterItIsTried) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "file", "");
    struct Case {
        const char* what;
        bool uninstaller, product, fileInTheWay;
        uint64_t freeBytes;
        InstallRefusal refusal;
        bool made;
        size_t spaceAsked;
    };
    const uint64_t gib = uint64_t{1} << 30;
    const Case cases[] = {
        {"both programs, no space", true, true, false, 0, InstallRefusal::kUninstallerRunning,
         false, 0},
        {"product, no space", false, true, false, 0, InstallRefusal::kProductRunning, false, 0},
        {"folder and space", false, false, true, 0, InstallRefusal::kInvalidFolder, false, 0},
        {"space", false, false, false, gib - 1, InstallRefusal::kLowDiskSpace, true, 1},
        {"nothing", false, false, false, gib, InstallRefusal::kNone, true, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.SetRunning(L"Quillmark_un_asa.exe", c.uninstaller);
        machine.SetRunning(L"Quillmark.exe", c.product);
        machine.freeBytes = c.freeBytes;
        const fs::path folder =
            (c.fileInTheWay ? dir / "file" : dir / std::to_string(++n)) / "Quillmark";
        EXPECT_EQ(CheckInstallTarget(machine.Environment(), folder.wstring()), c.refusal) << c.what;
        EXPECT_EQ(fs::is_directory(folder), c.made) << c.what;
        EXPECT_EQ(machine.FreeSpaceAsked().size(), c.spaceAsked) << c.what;
    }
}

// Exactly 1 GB free is enough: the install is asked for and the progress page
// comes. The space is asked for on the folder's volume.
TEST_F(InstallChecks, OneGigabyteIsEnough) {
    ASSERT_TRUE(Open());
    machine.freeBytes = uint64_t{1} << 30;
    const fs::path folder = dir / "programs" / "Quillmark";
    StartInstalling(folder);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(machine.FreeSpaceAsked(),
              std::vector<std::wstring>{platform::VolumeRootOf(folder.wstring())});
    EXPECT_EQ(log.installs, std::vector<uint32_t>{1});
}

// With an installed copy, a running uninstaller ends the installer: the user
// chose "安装最新版本" when it started, and the check refused.
TEST_F(InstallChecks, AnUninstallerRunningOverAnInstalledCopyClosesTheInstaller) {
    RecordPrevious(dir / "old");
    machine.SetRunning(L"Quillmark_un_asa.exe", true);
    boxes.answers = {L"okBtn"};
    EXPECT_FALSE(Open());
    ASSERT_TRUE(window);
    if (Alive()) {
        EXPECT_TRUE(PumpUntil([this] { return !Alive(); }));
    }
    EXPECT_EQ(boxes.seen, (std::vector<SeenBox>{{L"InstalledPathTipWnd.xml", L"", L""},
                                                {L"MessageBox1Wnd.xml", kRunning, L"温馨提示"}}));
}

// The start-up question about an installed copy: "打开软件" starts it and
// leaves, the close button leaves, "安装最新版本" installs into its folder.
// The old copy's uninstaller here is an empty file that cannot start, so that
// install's removal stage fails, which ends the installer with the running
// box as every failed removal over an installed copy does; when that happens
// (before or after the window's first layout) is the pipeline's business.
TEST_F(InstallChecks, AnInstalledCopyIsOfferedAtStartUp) {
    const fs::path old = dir / "old";
    RecordPrevious(old);
    struct Case {
        const wchar_t* answer;
        bool installs;
        size_t opened;
    };
    const Case cases[] = {{L"cancelBtn", false, 1}, {L"closebtn", false, 0}, {L"okBtn", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.answer));
        boxes.seen.clear();
        boxes.answers = {c.answer};
        const size_t before = machine.OpenedTargets().size();
        const size_t asked = machine.FreeSpaceAsked().size();
        const bool open = Open();
        ASSERT_EQ(machine.OpenedTargets().size(), before + c.opened);
        if (c.opened) {
            EXPECT_EQ(
                machine.OpenedTargets().back(),
                (Opened{platform::JoinPath(old.wstring(), L"Quillmark.exe"), old.wstring(), 1}));
        }
        if (!c.installs) {
            EXPECT_FALSE(open);
            EXPECT_EQ(machine.FreeSpaceAsked().size(), asked);
            continue;
        }
        if (Alive()) {
            EXPECT_TRUE(PumpUntil([this] { return !Alive(); }));
        }
        ASSERT_EQ(machine.FreeSpaceAsked().size(), asked + 1);
        EXPECT_EQ(machine.FreeSpaceAsked().back(), platform::VolumeRootOf(old.wstring()));
        EXPECT_EQ(boxes.seen,
                  (std::vector<SeenBox>{{L"InstalledPathTipWnd.xml", L"", L""},
                                        {L"MessageBox1Wnd.xml", kRunning, L"温馨提示"}}));
    }
}

// With the network check on, the answer comes from a worker thread: an
// unusable network shows its message and refuses, a usable one installs.
TEST_F(InstallChecks, TheNetworkCheckDecidesOnItsWorker) {
    GetInstallerConfig().IsCheckNet = true;
    ASSERT_TRUE(Open());
    machine.network = 0x10000;
    EXPECT_TRUE(window->StartInstall(Wide(dir / "a"), true, true));
    ASSERT_TRUE(PumpUntil([this] { return log.installs.size() == 1; }));
    EXPECT_EQ(log.installs, std::vector<uint32_t>{0});
    EXPECT_EQ(boxes.seen,
              (std::vector<SeenBox>{{L"MessageBox2Wnd.xml",
                                     L"当前网络环境较差，请在网络通畅时进行安装", L"温馨提示"}}));
    EXPECT_EQ(Page(), CMainWnd::kStartPage);
    machine.network = 0x0040;  // connected, IPv4 Internet
    EXPECT_TRUE(window->StartInstall(Wide(dir / "a"), true, true));
    ASSERT_TRUE(PumpUntil([this] { return Page() == CMainWnd::kProgressPage; }));
    EXPECT_EQ(log.installs, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(boxes.seen.size(), 1u);
}

// Two quick requests: the second waits for the first check's worker before it
// starts its own, so the two never run at once and both answers arrive.
TEST_F(InstallChecks, ASecondNetworkCheckWaitsForTheFirst) {
    GetInstallerConfig().IsCheckNet = true;
    ASSERT_TRUE(Open());
    std::mutex mutex;
    std::condition_variable changed;
    int lookups = 0;  // two per StartInstall
    int running = 0;
    int mostAtOnce = 0;
    int finished = 0;
    machine.onFindProcess = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        ++lookups;
        changed.notify_all();
    };
    machine.probe = [&]() -> uint32_t {
        std::unique_lock<std::mutex> lock(mutex);
        mostAtOnce = std::max(mostAtOnce, ++running);
        // The first check lasts until the second request has begun.
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return lookups > 2; });
        --running;
        ++finished;
        // The usable answer the fake machine gives: 0 for the first, which
        // the window then installs on; refused for the second.
        return finished == 1 ? 0 : 0x10000;
    };
    EXPECT_TRUE(window->StartInstall(Wide(dir / "a"), true, true));
    EXPECT_TRUE(window->StartInstall(Wide(dir / "a"), true, true));
    {
        // The second check may have ended too by now; the first must have.
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_GE(finished, 1) << "the second request returned before the first check ended";
    }
    ASSERT_TRUE(PumpUntil([this] { return log.installs.size() == 2; }));
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(log.installs, (std::vector<uint32_t>{1, 0}));
}

}  // namespace
}  // namespace mainwnd_test
