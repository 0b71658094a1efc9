/*
 * Runs fake package programs built from small scripts through PackageRunner and compares the
 * events that reach the callback (code, value, text) with expected lists. In the script, out
 * writes a line, put writes its text with no line end of its own, pause waits and file creates a
 * file. The fixture builds the package in a scratch folder and starts the runner in a block.
 * Releasing the runner at the end of that block waits for the run, so Events() is complete when it
 * is read. Cases cover the command line, late or split output, encoding switches, failures to
 * start and a second Start on one runner.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "FakePrograms.h"
#include "config/InstallerConfig.h"
#include "pipeline/PackageRunner.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using pipeline_test::Event;
using pipeline_test::EventLog;
using pipeline_test::Wide;

// The expected lines give the order BuildCommandLine keeps: the quoted package, the switches that
// follow from SetOptions, then InstCmd as it stands, then the folder twice, quoted after -instdir=
// and bare after /D=. An empty InstCmd or folder adds nothing, not even a space.
TEST(PackageRunnerCommandLine, CarriesTheSwitchesInstCmdAndTheFolderLast) {
    struct Case {
        std::wstring instCmd;
        std::wstring dir;
        std::wstring expected;
    };
    const std::wstring head =
        L"\"C:\\Q\\__Package_Quillmark.exe\" /S -console=show -version=1.0.0 -adminact=false "
        L"-authorizationact=true -dsc=true -ssc=false";
    const Case cases[] = {
        {L"", L"", head},
        {L"", L"C:\\Program Files\\Q",
         head + L" -instdir=\"C:\\Program Files\\Q\" /D=C:\\Program Files\\Q"},
        {L"-channel=7 -silent", L"", head + L" -channel=7 -silent"},
        {L"-channel=7", L"D:\\Q", head + L" -channel=7 -instdir=\"D:\\Q\" /D=D:\\Q"},
    };
    // InstCmd lives in the shared installer configuration, so it is saved here and put back after
    // the loop; otherwise the last case's value would leak into other tests.
    const std::wstring saved = GetInstallerConfig().InstCmd;
    for (const auto& c : cases) {
        GetInstallerConfig().InstCmd = c.instCmd;
        // The constructor's folder is "unused", yet the first case has no -instdir at all, so the
        // folder on the command line comes only from SetOptions.
        PackageRunner runner([](int, double, const wchar_t*) {},
                             L"\"C:\\Q\\__Package_Quillmark.exe\"", L"unused");
        runner.SetOptions(c.dir, true, false, false, true);
        EXPECT_EQ(runner.BuildCommandLine(), c.expected);
    }
    GetInstallerConfig().InstCmd = saved;
}

class PackageRunnerTest : public testing::Test {
protected:
    // Runs a fake package with the script into the scratch folder "Q dir" and
    // returns the events of the whole run.
    std::vector<Event> Run(const std::string& script) {
        const fs::path package = dir_ / "__Package_Quillmark.exe";
        pipeline_test::MakeFake("fake-package", script, package);
        // The folder must exist before the run so that the script's file lines have somewhere to
        // write; the first whole-run test finds product.txt there.
        fs::create_directories(installDir());
        {
            // The program path is quoted because the runner puts it at the head of the command
            // line as given, and scratch paths may hold spaces.
            PackageRunner runner(log_.Callback(), L"\"" + Wide(package) + L"\"",
                                 Wide(installDir()));
            runner.Start();
        }  // the release waits for the run
        return log_.Events();
    }
    fs::path installDir() const { return dir_ / "Q dir"; }

    testing_support::ScratchDir dir_;
    EventLog log_;
};

// Traced: the run opens with 2001 and a 2002 at 0, Progress=0.5 adds a 2002 with value 0.5,
// InstPath=here a 3000 with text "here", and State=Success the final 2003 with value 0. The file
// line adds no event.
TEST_F(PackageRunnerTest, AWholeRunEndsAtTheFinalStateWithTheFolderFromTheCommandLine) {
    const auto events =
        Run("out Progress=0.5\nfile product.txt installed\nout InstPath=here\nout State=Success\n");
    const std::vector<Event> expected = {
        {2001, 0, L""}, {2002, 0, L""}, {2002, 0.5, L""}, {3000, 0, L"here"}, {2003, 0, L""}};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(fs::exists(installDir() / "product.txt"));
}

// Without a State line the run still ends in 2003, but with value 1 rather than 0, and exit code 9
// changes nothing.
TEST_F(PackageRunnerTest, APackageEndingWithoutAStateSucceedsWithValueOneWhateverItsExitCode) {
    const std::vector<Event> expected = {{2001, 0, L""}, {2002, 0, L""}, {2003, 1, L""}};
    EXPECT_EQ(Run("exit 9\n"), expected);
}

// The last lines arrive while the runner pauses between reads, and the package
// has ended when it looks again: they must still count.
TEST_F(PackageRunnerTest, OutputLeftInThePipeWhenThePackageEndsIsStillParsed) {
    // Error= ends in 2004 with value 1000 and the reported text; State=Fail ends in 2004 with
    // value 0 and the runner's own fixed failure text. The second case uses put, so its last line
    // has no line end.
    const std::pair<std::string, Event> cases[] = {
        {"out Progress=0.1\npause 30\nout Error=late failure\n", {2004, 1000, L"late failure"}},
        {"out Progress=0.1\npause 30\nput State=Fail\n", {2004, 0, L"安装包安装失败"}},
    };
    for (const auto& [script, last] : cases) {
        log_.Clear();
        const auto events = Run(script);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), last) << script;
        // Exactly one 2002 follows the opening one, so the late line ends the run itself rather
        // than being dropped.
        EXPECT_EQ(log_.Codes(), (std::vector<int>{2001, 2002, 2002, 2004})) << script;
    }
}

TEST_F(PackageRunnerTest, ALineCutAcrossWritesIsJoinedBeforeItIsParsed) {
    const fs::path seen = dir_ / "seen";
    // "seen" appears when the failure event is logged, and the script waits for it before writing
    // State=Success. The size of 3 shows that nothing after the decision is reported. "Sta" and
    // "te=Fail" arrive 250 ms apart, so the runner must keep the partial line until its end comes.
    log_.CreateFileOn({2004, 0, L"安装包安装失败"}, seen);
    const auto events = Run("put Sta\npause 250\nout te=Fail\n" + pipeline_test::AwaitLine(seen) +
                            "out State=Success\n");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), (Event{2004, 0, L"安装包安装失败"}));
}

TEST_F(PackageRunnerTest, APackageThatKeepsWritingAfterTheDecisionNeverBlocks) {
    const auto started = std::chrono::steady_clock::now();
    // After the success the package writes a large flood; the run must keep draining it so the
    // package never blocks on a full pipe. The Error= after it adds no event, and the 20-second
    // bound catches a stall.
    const auto events = Run("out State=Success\nflood 4000000\nout Error=ignored\n");
    EXPECT_EQ(events.back(), (Event{2003, 0, L""}));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// A package that starts a program before it ends (the product, say) may hand
// it its output; the run ends with the package, not with that program.
TEST_F(PackageRunnerTest, AProgramThePackageLeftRunningDoesNotHoldTheRunOpen) {
    // The runner stays alive and the test waits on the run-ended handler instead of the release.
    // The script's progress line waits for the success event, and the codes show it never adds a
    // 2002.
    const fs::path package = dir_ / "launcher.exe";
    const fs::path seen = dir_ / "seen";
    log_.CreateFileOn({2003, 0, L""}, seen);
    pipeline_test::MakeFake(
        "fake-package",
        "out State=Success\nlinger 60000\n" + pipeline_test::AwaitLine(seen) + "out Progress=0.5\n",
        package);
    // Atomic because WaitUntil reads the flag while the handler sets it.
    std::atomic<bool> ended{false};
    PackageRunner runner(log_.Callback(), L"\"" + Wide(package) + L"\"", L"");
    runner.SetRunEndedHandler([&] { ended = true; });
    runner.Start();
    EXPECT_TRUE(testing_support::WaitUntil([&] { return ended.load(); }));
    EXPECT_EQ(log_.Codes(), (std::vector<int>{2001, 2002, 2003}));
}

TEST_F(PackageRunnerTest, EncodeLinesDecodeTheFollowingReads) {
    // Each "Encode=" line is followed by a marker message that the test must
    // see before the program writes on. 中文 in GBK is D6 D0 CE C4.
    const fs::path gbk = dir_ / "gbk";
    const fs::path utf8 = dir_ / "utf8";
    log_.CreateFileOn({3009, 0, L"gbk"}, gbk);
    log_.CreateFileOn({3009, 0, L"utf8"}, utf8);
    // The GBK bytes are escapes in the script text, decoded by the fake program, while the UTF-8
    // bytes are raw in the C++ literal. Each message waits for its marker event, so it lands in a
    // read of its own after the Encode= line has been handled.
    const auto events = Run("out Encode=936\nout Message=gbk\n" + pipeline_test::AwaitLine(gbk) +
                            "out Message=\\xD6\\xD0\\xCE\\xC4\n"
                            "out Encode=UTF8\nout Message=utf8\n" +
                            pipeline_test::AwaitLine(utf8) +
                            "out Message=\xE4\xB8\xAD\xE6\x96\x87\nout State=Success\n");
    std::vector<std::wstring> messages;
    for (const auto& e : events) {
        if (e.code == 3009) messages.push_back(e.text);
    }
    // Both encodings must yield the same two characters, which shows that each switch changed the
    // decoding rather than bytes passing through.
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"gbk", L"中文", L"utf8", L"中文"}));
}

TEST_F(PackageRunnerTest, AnEncodeLineDecodesTheLinesAfterItInTheSameRead) {
    // One write: the switch and a message (中文 in UTF-8) reach the installer
    // in one read.
    const auto events =
        Run("put Encode=UTF8\\nMessage=\\xE4\\xB8\\xAD\\xE6\\x96\\x87\\n\nout State=Success\n");
    std::vector<std::wstring> messages;
    for (const auto& e : events) {
        if (e.code == 3009) messages.push_back(e.text);
    }
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"中文"}));
}

TEST_F(PackageRunnerTest, APackageThatCannotStartFailsWithValueTwo) {
    // Missing program, and a command line too long to hand over whole.
    const std::wstring longDir = Wide(dir_.path()) + L"/" + std::wstring(1000, L'd');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"\"" + Wide(dir_ / "missing.exe") + L"\"", L""},
        {L"\"" + Wide(pipeline_test::ToolPath("fake-package")) + L"\"", longDir},
    };
    for (const auto& [package, installDir] : cases) {
        // A fresh log for each case; the fixture's log_ would carry the first case's events into
        // the second.
        EventLog log;
        {
            PackageRunner runner(log.Callback(), package, installDir);
            runner.Start();
            EXPECT_TRUE(log.WaitFor(2004));
        }
        // Even a start failure first reports 2001 and a 2002 at 0, then 2004 with value 2 and no
        // text.
        const std::vector<Event> expected = {{2001, 0, L""}, {2002, 0, L""}, {2004, 2, L""}};
        EXPECT_EQ(log.Events(), expected);
    }
}

TEST_F(PackageRunnerTest, ReleasingTheRunnerWaitsForTheRunningPackage) {
    const fs::path package = dir_ / "slow.exe";
    // pause 300 keeps the package running past the end of the block, so 2003 in the log shows that
    // the release waited rather than cutting the run short.
    pipeline_test::MakeFake("fake-package", "pause 300\nout State=Success\n", package);
    {
        PackageRunner runner(log_.Callback(), L"\"" + Wide(package) + L"\"", L"");
        runner.Start();
    }
    EXPECT_EQ(log_.Codes(), (std::vector<int>{2001, 2002, 2003}));
}

TEST_F(PackageRunnerTest, ASecondStartRunsAgainAndKeepsTheCodePage) {
    const fs::path package = dir_ / "again.exe";
    pipeline_test::MakeFake("fake-package", "out Encode=936\nout Progress=0.5\n", package);
    PackageRunner runner(log_.Callback(), L"\"" + Wide(package) + L"\"", L"");
    runner.Start();
    // The second Start comes only after the first run's 2003, so the two runs never overlap.
    ASSERT_TRUE(log_.WaitFor(2003));
    runner.Start();
    // 8 events are two runs of four: 2001, a 2002 at 0, a 2002 at 0.5 and 2003. Neither run writes
    // a State line.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return log_.Events().size() == 8; }));
    EXPECT_EQ(runner.codePage(), 936u);
    EXPECT_EQ(log_.Codes(), (std::vector<int>{2001, 2002, 2002, 2003, 2001, 2002, 2002, 2003}));
}

}  // namespace
