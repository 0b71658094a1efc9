// What goes wrong on the way: downloads cut short or held up (which the
// installer gets over), downloads that cannot succeed, a package that fails,
// and install folders the checks refuse.
#include <algorithm>

#include "InstallerFixture.h"
#include "SmallDisk.h"
#include "platform/Text.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kOnePackage[] = "file product.txt installed\nout State=Success\n";

bool Contains(const std::vector<std::string>& events, const std::string& wanted) {
    return std::find(events.begin(), events.end(), wanted) != events.end();
}

bool HasTask(const std::vector<std::string>& events, const std::string& name) {
    return std::any_of(events.begin(), events.end(), [&](const std::string& event) {
        return event.rfind("KxEventTask " + name, 0) == 0;
    });
}

struct RecoveringCase {
    const char* name;
    int downloadType;
    const char* faults;
};

class RecoveringDownload : public InstallerTest,
                           public testing::WithParamInterface<RecoveringCase> {};

// A second request picks the download up again; the finish page's close
// button then ends the installer at once.
TEST_P(RecoveringDownload, StillInstallsAndTheFinishPageClosesWithoutAsking) {
    MakePackage(kOnePackage);
    Configure(GetParam().downloadType, GetParam().faults);
    Launch();
    Click(0, "defaultInstallBtn");
    WaitInstalled();
    EXPECT_TRUE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
    EXPECT_GE(Downloads().size(), 2u) << "the fault did not cut the first request";

    Click(3, "closebtn");
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_EQ(Events(), InstallEvents({"立即安装"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, RecoveringDownload,
                         testing::Values(RecoveringCase{"Dropped", 1, "?drop=200000&first=1"},
                                         RecoveringCase{"Stalled", 3,
                                                        "?stall=60&at=200000&first=1"}),
                         [](const testing::TestParamInfo<RecoveringCase>& info) {
                             return std::string(info.param.name);
                         });

struct FailingCase {
    const char* name;
    const char* faults;
};

class FailingDownload : public InstallerTest, public testing::WithParamInterface<FailingCase> {};

// "重新安装" tries again and fails again; "稍后再试" leaves the user on the
// start page, from which the installer can be left.
TEST_P(FailingDownload, EndsInTheNetworkBoxAndBackOnTheStartPage) {
    MakePackage(kOnePackage);
    Configure(1, GetParam().faults);
    Launch();
    Click(0, "defaultInstallBtn");
    AnswerBox(kNetworkTipTree, "okBtn");
    AnswerBox(kNetworkTipTree, "cancelBtn");
    WaitForPage(0);
    EXPECT_FALSE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), L"<none>");

    Click(0, "closebtn");
    AnswerBox(kExitTipTree, "okBtn");
    EXPECT_EQ(ExitCode(), 0u);
    const auto events = Events();
    EXPECT_TRUE(HasTask(events, "下载失败原因"));
    EXPECT_FALSE(HasTask(events, "安装成功"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingDownload,
                         testing::Values(FailingCase{"ChecksumMismatch", "?md5=wrong"},
                                         FailingCase{"NotFound", "?status=404"}),
                         [](const testing::TestParamInfo<FailingCase>& info) {
                             return std::string(info.param.name);
                         });

class ResumedDownload : public InstallerTest, public testing::WithParamInterface<int> {};

// A server that stops answering part-way fails the download for good; once it
// is back, "重新安装" resumes from what the part files hold.
TEST_P(ResumedDownload, TryingAgainFetchesOnlyWhatWasMissing) {
    // Two parts of the multi-part download.
    testing_support::WriteFile(dir / "ballast", download_tests::MakeContent(24 << 20, 5));
    MakePackage(kOnePackage, dir / "ballast");
    Configure(GetParam(), "?die=6000000");
    const auto parts = download_tests::PartFiles(
        GetParam(), fs::path(sandbox->DefaultFolder()) / "__Package_Quillmark.exe");
    Launch();
    Click(0, "defaultInstallBtn");
    const WindowPlace box = WaitForBox(kNetworkTipTree);
    const std::vector<int64_t> held = download_tests::HeldBytes(parts);
    EXPECT_GT(download_tests::TotalHeld(parts), 0);
    const int port = server->port();
    server = std::make_unique<download_tests::PackageServer>(dir / "server", port, L"--no-faults");

    ClickInBox(box, kNetworkTipTree, "okBtn");
    WaitInstalled();
    EXPECT_TRUE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
    auto asked = Downloads();
    std::sort(asked.begin(), asked.end());
    const auto size = static_cast<int64_t>(fs::file_size(dir / "server" / "pkg.exe"));
    EXPECT_EQ(asked, download_tests::ResumedRanges(GetParam(), held, size));
    for (const auto& part : parts) EXPECT_FALSE(fs::exists(part)) << part;
}

INSTANTIATE_TEST_SUITE_P(Types, ResumedDownload, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Type" + std::to_string(info.param);
                         });

class AlteredPackage : public InstallerTest, public testing::WithParamInterface<int> {};

// A package changed after its publisher signed it never runs: the generic box
// says so (trying again would fetch the same bytes) and the user is back on
// the start page; the reports name the reason.
TEST_P(AlteredPackage, IsRefusedWithItsBoxAndNeverRuns) {
    MakePackage(kOnePackage);
    TamperWithPackage();
    Configure(GetParam());
    Launch();
    Click(0, "defaultInstallBtn");
    AnswerBox(kMessageBox2Tree, "closebtn");
    WaitForPage(0);
    EXPECT_FALSE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
    EXPECT_FALSE(fs::exists(fs::path(sandbox->DefaultFolder()) / "__Package_Quillmark.exe"));
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), L"<none>");
    EXPECT_EQ(Downloads().size(), 1u) << "no second attempt";

    Click(0, "closebtn");
    AnswerBox(kExitTipTree, "okBtn");
    EXPECT_EQ(ExitCode(), 0u);
    const auto events = Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& event) {
        return event.rfind("KxEventTask 下载失败原因 | :1.code=0；2.msg=安装包签名校验失败：", 0) ==
               0;
    })) << testing::PrintToString(events);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& event) {
        return event.find("2.msg=安装包签名校验失败；") != std::string::npos;
    })) << testing::PrintToString(events);
    EXPECT_FALSE(HasTask(events, "安装成功"));
}

INSTANTIATE_TEST_SUITE_P(DownloadTypes, AlteredPackage, testing::Values(1, 2, 3));

TEST_F(InstallerTest, AFailingPackageShowsItsMessageAndReturnsToTheStartPage) {
    MakePackage("out Progress=0.5\nout Error=disk full\nexit 1\n");
    Configure();
    Launch();
    Click(0, "defaultInstallBtn");
    AnswerBox(kMessageBox2Tree, "closebtn");
    WaitForPage(0);
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), L"<none>");

    Click(0, "closebtn");
    AnswerBox(kExitTipTree, "okBtn");
    EXPECT_EQ(ExitCode(), 0u);
    // The box showed the package's message; the report carries the same text.
    EXPECT_TRUE(Contains(Events(), "KxEventTask 安装失败原因 | :1.code=1000；2.msg=disk full"))
        << testing::PrintToString(Events());
}

// Types folder on the custom page and asks to install there; the checks
// answer with a box and the user stays on the custom page.
class RefusedFolder : public InstallerTest {
protected:
    void InstallInto(const fs::path& folder) {
        MakePackage(kOnePackage);
        Configure();
        Launch();
        Click(0, "customeBtn");
        WaitForPage(1);
        Click(1, "installDirEdit");
        PressKeys(window, "End shift+Home");
        TypeText(window, platform::ToUtf8(folder.wstring()));
        Click(1, "customeInstallBtn");
        AnswerBox(kMessageBox2Tree, "closebtn");
        WaitForPage(1);
        EXPECT_TRUE(Downloads().empty());

        Click(1, "closebtn");
        AnswerBox(kExitTipTree, "okBtn");
        EXPECT_EQ(ExitCode(), 0u);
    }
};

TEST_F(RefusedFolder, AFolderThatCannotBeCreated) {
    testing_support::WriteFile(dir / "a file", "in the way");
    InstallInto(dir / "a file" / "below");
}

// A small memory file system stands in for a nearly full disk.
TEST_F(RefusedFolder, ADriveWithLessThanOneGigabyteFree) {
    const SmallDisk small(dir / "small");
    if (!small.Mounted()) GTEST_SKIP() << small.Failure();
    InstallInto(small.Folder());
}

}  // namespace
}  // namespace e2e
