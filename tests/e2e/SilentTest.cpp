// Unattended installs (-silent=true): no window, lines on standard output, and
// one exit code for each outcome.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "FakePrograms.h"
#include "InstallerFixture.h"
#include "SmallDisk.h"
#include "app/ExitCodes.h"
#include "platform/CommandLine.h"
#include "platform/ProcessLookup.h"
#include "platform/Text.h"
#include "support/TinyProxy.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kOnePackage[] = "file product.txt installed\nout State=Success\n";

// What the collector hears from a whole unattended install: the pipeline's
// stages, without the window's clicks and page views.
const std::vector<std::string> kSilentInstallEvents = {
    "KxEventTask 下载器启动", "KxEventTask 开始下载大包", "KxEventTask 大包下载完毕",
    "KxEventTask 安装成功"};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring Switch(const std::wstring& name, const fs::path& value) {
    return platform::QuoteArgument(name + value.wstring());
}

uint32_t Code(ExitCode code) {
    return static_cast<uint32_t>(code);
}

// The percents of the stage's progress lines ("install 50%"), in order.
std::vector<int> Percents(const std::string& output, const std::string& stage) {
    std::vector<int> percents;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(stage + " ", 0) != 0 || line.back() != '%') continue;
        const std::string number = line.substr(stage.size() + 1, line.size() - stage.size() - 2);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        percents.push_back(std::stoi(number));
    }
    return percents;
}

// Progress lines come at most once per whole percent: each one further on.
bool StepsForward(const std::vector<int>& percents) {
    return std::adjacent_find(percents.begin(), percents.end(), std::greater_equal<int>()) ==
               percents.end() &&
           (percents.empty() || (percents.front() >= 0 && percents.back() <= 100));
}

// A program with the product's (or its uninstaller's) file name, running
// until the case ends: a fake package that waits for its gate file.
class HeldProgram {
public:
    HeldProgram(const fs::path& folder, const std::wstring& name) : gate_(folder / "gate") {
        fs::create_directories(folder);
        const fs::path program = folder / name;
        pipeline_test::MakeFake("fake-package", pipeline_test::AwaitLine(gate_), program);
        const bool started = process_.Start(
            platform::QuoteArgument(program.wstring()) +
            L" /S -console=show -version=1.0.0 -adminact=false -authorizationact=false"
            L" -dsc=true -ssc=true");
        if (!started) throw std::runtime_error("cannot start " + platform::ToUtf8(name));
        if (!testing_support::WaitUntil([&] { return platform::FindProcessByName(name) != 0; },
                                        kWaitMs)) {
            throw std::runtime_error(platform::ToUtf8(name) + " is not seen running");
        }
    }
    ~HeldProgram() {
        testing_support::WriteFile(gate_, "");
        process_.Wait();
    }
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

private:
    fs::path gate_;
    platform::Process process_;
};

class SilentTest : public InstallerTest {
protected:
    // Runs the unattended install to its end and returns its exit code.
    uint32_t RunSilent(const std::wstring& switches = L"") {
        sandbox->Start(L"-silent=true" + (switches.empty() ? L"" : L" " + switches));
        return ExitCode();
    }
    // Waits until the installer's output holds the text (the reader may
    // still be behind the program's end).
    bool Said(const std::string& text) {
        return testing_support::WaitUntil(
            [&] { return sandbox->Output().find(text) != std::string::npos; }, kWaitMs);
    }
};

struct InstallCase {
    const char* name;
    int downloadType;
    bool chosenFolder;  // -installdir, else the default folder
    const wchar_t* shortcuts;
    const char* packageSwitches;
};

class SilentInstall : public SilentTest, public testing::WithParamInterface<InstallCase> {};

// The package's progress and its message come as lines, nothing waits for a
// person, and the collector hears the stages of a whole installation.
TEST_P(SilentInstall, InstallsRecordsAndSaysSoWithoutAWindow) {
    // 16 MB more, so that the server's pause (below) falls inside the download.
    testing_support::WriteFile(dir / "ballast", std::string(16 << 20, 'b'));
    // Its message in UTF-8 comes once the installer has read the line that
    // says so (a package's lines are in the system's code page until then).
    const fs::path gate = dir / "gate";
    MakePackage(
        "args-file args.txt\nout Progress=0.5\nfile product.txt installed\n"
        "out Encode=UTF8\nout Message=UTF-8 from here\n" +
            pipeline_test::AwaitLine(gate) + "out Message=半程 halfway\nout State=Success\n",
        dir / "ballast");
    // A pause of the server on the way: the download reports where it is.
    Configure(GetParam().downloadType, "?stall=2&at=4000000");
    const fs::path folder = GetParam().chosenFolder ? dir / "silent place" / "Quillmark"
                                                    : fs::path(sandbox->DefaultFolder());
    std::wstring switches = GetParam().shortcuts;
    if (GetParam().chosenFolder) switches += L" " + Switch(L"-installdir=", folder);

    sandbox->Start(L"-silent=true " + switches);
    ASSERT_TRUE(Said("UTF-8 from here")) << sandbox->Output();
    testing_support::WriteFile(gate, "");
    EXPECT_EQ(ExitCode(), Code(kExitInstalled));
    EXPECT_TRUE(Said("installed to " + platform::ToUtf8(folder.wstring()))) << sandbox->Output();
    const std::string output = sandbox->Output();
    for (const char* line : {"download started", "download done", "install 50%", "半程 halfway"}) {
        EXPECT_NE(output.find(line), std::string::npos) << line;
    }
    const std::vector<int> downloaded = Percents(output, "download");
    EXPECT_FALSE(downloaded.empty());
    EXPECT_TRUE(StepsForward(downloaded)) << testing::PrintToString(downloaded);
    EXPECT_TRUE(StepsForward(Percents(output, "install")));
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), folder.wstring());
    EXPECT_TRUE(fs::exists(folder / "product.txt"));
    EXPECT_TRUE(fs::exists(folder / "set.ini"));
    const std::string arguments = ReadText(folder / "args.txt");
    EXPECT_NE(arguments.find(GetParam().packageSwitches), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("/D=" + platform::ToUtf8(folder.wstring())), std::string::npos)
        << arguments;
    EXPECT_EQ(Events(), kSilentInstallEvents);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SilentInstall,
    testing::Values(
        InstallCase{"DefaultFolder", 3, false, L"-quicklaunch=false", " -dsc=true -ssc=false "},
        InstallCase{"ChosenFolder", 1, true, L"-desktopshortcut=false", " -dsc=false -ssc=true "}),
    [](const testing::TestParamInfo<InstallCase>& info) { return std::string(info.param.name); });

// An installer killed half-way through the download, as by a crash or a power
// cut: the next unattended run asks only for what the part files lack, and
// installs.
class KilledSilentInstall : public SilentTest, public testing::WithParamInterface<int> {};

TEST_P(KilledSilentInstall, TheNextRunResumesTheDownloadAndInstalls) {
    // Two parts of the multi-part download, sent at a pace that lets the kill
    // fall in the middle.
    testing_support::WriteFile(dir / "ballast", download_tests::MakeContent(24 << 20, 3));
    MakePackage(kOnePackage, dir / "ballast");
    Configure(GetParam(), "?rate=" + std::to_string(8 << 20));
    const fs::path folder = dir / "resumed" / "Quillmark";
    const std::wstring switches = L"-silent=true " + Switch(L"-installdir=", folder);
    const auto parts = download_tests::PartFiles(GetParam(), folder / "__Package_Quillmark.exe");
    const auto size = static_cast<int64_t>(fs::file_size(dir / "server" / "pkg.exe"));

    sandbox->Start(switches);
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return download_tests::TotalHeld(parts) >= size / 2; }, kWaitMs))
        << sandbox->Output();
    ASSERT_TRUE(sandbox->Running()) << sandbox->Output();
    sandbox->End();
    const std::vector<int64_t> held = download_tests::HeldBytes(parts);
    const int64_t heldShare = 100 * download_tests::TotalHeld(parts) / size;
    const size_t before = Downloads().size();

    EXPECT_EQ(RunSilent(switches), Code(kExitInstalled)) << sandbox->Output();
    EXPECT_TRUE(fs::exists(folder / "product.txt"));
    // The first progress of the second run already counts what was held.
    const std::string output = sandbox->Output();
    const auto resumed = Percents(output.substr(output.rfind("download started")), "download");
    ASSERT_FALSE(resumed.empty()) << output;
    EXPECT_GE(resumed.front(), heldShare - 1) << output;
    const auto all = Downloads();
    std::vector<std::string> asked(all.begin() + static_cast<long>(before), all.end());
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, download_tests::ResumedRanges(GetParam(), held, size));
    for (const auto& part : parts) EXPECT_FALSE(fs::exists(part)) << part;
}

INSTANTIATE_TEST_SUITE_P(Types, KilledSilentInstall, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Type" + std::to_string(info.param);
                         });

// What stands in the way before anything is installed.
enum class Obstacle {
    kNone,
    kFileInTheWay,  // the folder cannot be created
    kProductRunning,
    kUninstallerRunning,
    kOldCopyInUse,    // an installed copy whose uninstaller fails
    kAlteredPackage,  // the package changed after it was signed
};

struct RefusalCase {
    const char* name;
    Obstacle obstacle;
    const char* query;    // the package server's faults
    const char* package;  // the package's script
    ExitCode code;
    const char* line;   // the output's failure line starts so
    bool downloads;     // whether the package was asked for
    const char* event;  // the analytics event the failure reports, or none at all
};

class SilentRefusal : public SilentTest, public testing::WithParamInterface<RefusalCase> {
protected:
    // Puts the obstacle in place; the switches that lead to it.
    std::wstring Arrange(Obstacle obstacle) {
        switch (obstacle) {
            case Obstacle::kFileInTheWay:
                testing_support::WriteFile(dir / "a file", "in the way");
                return Switch(L"-installdir=", dir / "a file" / "below");
            case Obstacle::kProductRunning:
                held = std::make_unique<HeldProgram>(dir / "running", L"Quillmark.exe");
                return L"";
            case Obstacle::kUninstallerRunning:
                held = std::make_unique<HeldProgram>(dir / "running", L"Quillmark_un_asa.exe");
                return L"";
            case Obstacle::kOldCopyInUse:
                MakeInstalledCopy("out Error=old copy in use\n");
                return L"";
            case Obstacle::kAlteredPackage:
                TamperWithPackage();
                return L"";
            case Obstacle::kNone:
                break;
        }
        return L"";
    }

    std::unique_ptr<HeldProgram> held;
};

bool HasEventStarting(const std::vector<std::string>& events, const std::string& start) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& event) { return event.rfind(start, 0) == 0; });
}

TEST_P(SilentRefusal, EndsWithTheCodeOfWhatWentWrong) {
    const RefusalCase& c = GetParam();
    MakePackage(c.package);
    Configure(1, c.query);
    const std::wstring recordedBefore = sandbox->Recorded(L"InstallPath");
    const std::wstring switches = Arrange(c.obstacle);

    EXPECT_EQ(RunSilent(switches), Code(c.code));
    EXPECT_TRUE(Said(std::string("failed: ") + c.line)) << sandbox->Output();
    EXPECT_EQ(sandbox->Output().find("installed to"), std::string::npos);
    EXPECT_EQ(Downloads().empty(), !c.downloads);
    // Nothing new was recorded, whatever was there before.
    if (c.obstacle != Obstacle::kOldCopyInUse) {
        EXPECT_EQ(sandbox->Recorded(L"InstallPath"), recordedBefore);
    }
    EXPECT_FALSE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
    const auto events = Events();
    if (c.event) {
        EXPECT_TRUE(HasEventStarting(events, c.event)) << testing::PrintToString(events);
        EXPECT_FALSE(HasEventStarting(events, "KxEventTask 安装成功"));
    } else {
        EXPECT_TRUE(events.empty()) << testing::PrintToString(events);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SilentRefusal,
    testing::Values(
        RefusalCase{"InvalidFolder", Obstacle::kFileInTheWay, "", kOnePackage, kExitInvalidFolder,
                    "the folder cannot be created", false, nullptr},
        RefusalCase{"ProductRunning", Obstacle::kProductRunning, "", kOnePackage,
                    kExitProductRunning, "Quillmark Reader is running", false, nullptr},
        RefusalCase{"UninstallerRunning", Obstacle::kUninstallerRunning, "", kOnePackage,
                    kExitProductRunning, "the product's uninstaller is running", false, nullptr},
        RefusalCase{"OldCopyNotRemoved", Obstacle::kOldCopyInUse, "", kOnePackage,
                    kExitOldCopyNotRemoved, "the old copy could not be removed: old copy in use",
                    false, nullptr},
        RefusalCase{"DownloadNotFound", Obstacle::kNone, "?status=404", kOnePackage,
                    kExitDownloadFailed, "download: ", false, "KxEventTask 下载失败原因 | 1.code="},
        RefusalCase{"ChecksumMismatch", Obstacle::kNone, "?md5=wrong", kOnePackage,
                    kExitDownloadFailed, "download: ", true, "KxEventTask 下载失败原因"},
        RefusalCase{"PackageNotSigned", Obstacle::kAlteredPackage, "", kOnePackage,
                    kExitPackageNotSigned, "download: 安装包签名校验失败 (code ", true,
                    "KxEventTask 下载失败原因 | :1.code=0；2.msg=安装包签名校验失败："},
        RefusalCase{"PackageFails", Obstacle::kNone, "",
                    "out Progress=0.5\nout Error=disk full\nexit 1\n", kExitPackageFailed,
                    "install: disk full (code 1000)", true,
                    "KxEventTask 安装失败原因 | :1.code=1000；2.msg=disk full"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SilentTest, ASilentInstallerBesideARunningOneLeavesAtOnce) {
    MakePackage(kOnePackage);
    Configure();
    Launch();
    EXPECT_EQ(sandbox->RunAnother(L"-silent=true"), SecondInstanceExitCode());
    EXPECT_TRUE(Downloads().empty());
    EXPECT_TRUE(sandbox->Running());
    PressKeys(window, "alt+F4");
    EXPECT_EQ(ExitCode(), 0u);
}

TEST_F(SilentTest, ADriveWithLessThanOneGigabyteFree) {
    const SmallDisk small(dir / "small");
    if (!small.Mounted()) GTEST_SKIP() << small.Failure();
    MakePackage(kOnePackage);
    Configure();
    EXPECT_EQ(RunSilent(Switch(L"-installdir=", small.Folder() / "Quillmark")),
              Code(kExitLowDiskSpace));
    EXPECT_TRUE(Said("failed: less than 1 GB free")) << sandbox->Output();
    EXPECT_TRUE(Downloads().empty());
}

#ifndef _WIN32

// In a network namespace of its own the machine has no network but loopback.
// Only the Linux program can be started in one: under Wine the installer is
// a child of the Wine server, which stays where it is.
TEST_F(SilentTest, WithTheNetworkCheckAndNoNetwork) {
    if (RunShell("unshare -n true").status != 0) {
        GTEST_SKIP() << "cannot make a network namespace here (needs root)";
    }
    MakePackage(kOnePackage);
    Configure();
    const fs::path program = sandbox->ProgramFolder() / fs::path(QM_INSTALLER).filename();
    const ShellResult run =
        RunShell("unshare -n " + ShellQuote(UnixPath(program)) + " -silent=true -ischecknet=true");
    EXPECT_EQ(run.status, kExitNoNetwork) << run.output;
    EXPECT_NE(run.output.find("failed: no usable network"), std::string::npos) << run.output;
    EXPECT_TRUE(Downloads().empty());
}

#endif

// The download and the analytics upload of an unattended install both pass
// the proxy of the switch.
TEST_F(SilentTest, InstallsThroughTheProxyOfTheSwitch) {
    if (!testing_support::TinyProxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
    testing_support::TinyProxy proxy;
    MakePackage(kOnePackage);
    Configure(1);
    EXPECT_EQ(RunSilent(platform::FromUtf8("-proxy=" + proxy.Url())), Code(kExitInstalled));
    EXPECT_EQ(Events(), kSilentInstallEvents);
    EXPECT_TRUE(PassedThrough(proxy.Log()));
}

}  // namespace
}  // namespace e2e
