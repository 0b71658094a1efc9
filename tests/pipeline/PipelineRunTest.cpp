/*
 * Runs the pipeline-run program end to end against a local PackageServer that serves a fake
 * package, and parses its tab-separated output lines into an Outcome. SetUp seeds the InstallPath
 * and UnInstallEp registry values with "before" so that each test can tell what a run wrote or
 * left. Every Run also checks that the downloaded package file is gone afterwards. Tests cover
 * removing an old copy first, download and package failures, checksum retries and recording the
 * install, and KilledRun resumes a download after the process is killed mid-transfer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DownloadFixtures.h"
#include "FakePrograms.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/TestSupport.h"
#include "utils/Registry.h"

namespace {

namespace fs = std::filesystem;
using pipeline_test::Wide;

// One output line of pipeline-run: code, value and text, separated by tabs in that order.
struct Line {
    int code;
    double value;
    std::string text;
};

struct Outcome {
    uint32_t exitCode;
    std::vector<Line> lines;
    // Every code but the progress reports, in order.
    std::vector<int> Milestones() const {
        std::vector<int> codes;
        for (const auto& line : lines) {
            // 1002, 2002 and 5002 are the progress codes; a plain install leaves milestones such
            // as 1001, 1003, 2001, 3000, 2003.
            if (line.code != 1002 && line.code != 2002 && line.code != 5002) {
                codes.push_back(line.code);
            }
        }
        return codes;
    }
    bool Has(int code, const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.code == code && l.text == text; });
    }
    bool HasCode(int code) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.code == code; });
    }
};

// Turns a UTF-8 literal into a std::string so that Has and Case can compare it with output text.
std::string Text(const char* utf8) {
    return utf8;
}

// A path as script text, where a backslash starts an escape.
std::string ScriptText(const std::filesystem::path& path) {
    std::string text;
    for (char c : platform::ToUtf8(Wide(path))) {
        if (c == '\\') text += '\\';
        text += c;
    }
    return text;
}

// One package server over the scratch folder's "server" folder; each test
// makes its package there and runs pipeline-run into "Quill mark". pipeline-run
// records the installation below the test program's registry root, which it
// inherits (TestMain).
class PipelineRunTest : public testing::Test {
protected:
    // The "before" values let tests tell a value the run overwrote from one it left alone; the
    // folder is made before the server, which serves from it.
    void SetUp() override {
        fs::create_directories(root());
        Utils::WriteRegString(L"InstallPath", L"before");
        Utils::WriteRegString(L"UnInstallEp", L"before");
        server_ = std::make_unique<download_tests::PackageServer>(root());
    }

    fs::path root() const { return dir_ / "server"; }
    fs::path installDir() const { return dir_ / "Quill mark"; }
    fs::path package() const { return installDir() / "__Package_Quillmark.exe"; }

    void MakePackage(const std::string& script, const fs::path& attach = {}) {
        pipeline_test::MakeFake("fake-package", script, root() / "pkg.exe", attach);
    }
    // An old copy in its folder, whose uninstaller plays the script.
    fs::path MakeOldCopy(const fs::path& folder, const std::string& script) {
        fs::create_directories(folder);
        pipeline_test::MakeFake("fake-uninstaller", script, folder / "uninst.ep");
        return folder / "uninst.ep";
    }

    // extra is appended as it stands, so callers start it with a space. type goes to --type, and
    // the killed-run test passes 1 or 3.
    Outcome Run(const std::string& query = "", const std::wstring& extra = L"", int type = 1) {
        const std::wstring line =
            platform::QuoteArgument(Wide(pipeline_test::ToolPath("pipeline-run"))) + L" --url " +
            platform::QuoteArgument(server_->Url("/download/pkg.exe" + query)) + L" --dir " +
            platform::QuoteArgument(Wide(installDir())) + L" --type " + std::to_wstring(type) +
            extra;
        // Each output line is split at its first two tabs; everything after the second tab is the
        // text.
        const auto result = testing_support::RunProgram(line);
        Outcome outcome{result.exitCode, {}};
        std::istringstream lines(result.output);
        for (std::string text; std::getline(lines, text);) {
            std::istringstream fields(text);
            Line parsed;
            std::string code, value;
            std::getline(fields, code, '\t');
            std::getline(fields, value, '\t');
            std::getline(fields, parsed.text);
            // stoi and stod throw on a line that does not start with numbers, which fails the test
            // rather than skipping the line.
            parsed.code = std::stoi(code);
            parsed.value = std::stod(value);
            outcome.lines.push_back(parsed);
        }
        // Checked on every run, including failed ones.
        EXPECT_FALSE(fs::exists(package())) << "the package file outlived the run";
        return outcome;
    }

    static std::wstring Registry(const wchar_t* name) {
        uint32_t type = 0;
        std::wstring text;
        return Utils::ReadRegString(name, type, text) ? text : L"<none>";
    }

    testing_support::ScratchDir dir_;
    std::unique_ptr<download_tests::PackageServer> server_;
};

TEST_F(PipelineRunTest, WithoutAnOldCopyDownloadsInstallsAndRecordsTheFolder) {
    // installDir() goes through ScriptText, so InstPath reports the real folder, and the registry
    // then holds it.
    MakePackage("out Progress=0.5\nfile product.txt ok\nout InstPath=" + ScriptText(installDir()) +
                "\nout State=Success\n");
    const Outcome run = Run("", L" --instcmd -channel=7");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.Milestones(), (std::vector<int>{1001, 1003, 2001, 3000, 2003}));
    EXPECT_TRUE(fs::exists(installDir() / "product.txt"));
    EXPECT_EQ(Registry(L"InstallPath"), Wide(installDir()));
    // No uninstall entry was reported and none was left: the value stays.
    EXPECT_EQ(Registry(L"UnInstallEp"), L"before");
}

TEST_F(PipelineRunTest, TheRecordTakesTheReportedEntryOrTheOneInTheFolder) {
    // First pass: the package reports no entry, and the record becomes uninst.ep inside the
    // install folder. Second pass: UninstEp names entry.ep, the run reports it as 3003 and the
    // registry takes it.
    const fs::path uninstaller = dir_ / "u.exe";
    pipeline_test::MakeFake("fake-uninstaller", "out State=Success\n", uninstaller);
    MakePackage("uninst-ep\nout State=Success\n", uninstaller);
    EXPECT_EQ(Run().exitCode, 0u);
    EXPECT_EQ(Registry(L"UnInstallEp"), Wide(installDir() / "uninst.ep"));

    // Kept as UTF-8 to match the output text, then converted back for the registry comparison.
    const std::string reported = platform::ToUtf8(Wide(installDir() / "entry.ep"));
    MakePackage("file entry.ep x\nout UninstEp=" + ScriptText(installDir() / "entry.ep") +
                "\nout State=Success\n");
    const Outcome run = Run();
    EXPECT_TRUE(run.Has(3003, reported));
    EXPECT_EQ(Registry(L"UnInstallEp"), platform::FromUtf8(reported));
}

TEST_F(PipelineRunTest, AnOldCopyIsRemovedFirstWithItsFolderOnTheCommandLine) {
    // The old copy's script writes removed.txt in its own folder. The run opens with a 5002 at 0
    // and removes the old copy (5003) before the download milestones begin.
    const fs::path old =
        MakeOldCopy(dir_ / "Old copy", "file removed.txt x\nout Progress=1\nout State=Success\n");
    MakePackage("out State=Success\n");
    const Outcome run = Run("", L" --old-uninstaller " + platform::QuoteArgument(Wide(old)));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.Milestones(), (std::vector<int>{5003, 1001, 1003, 2001, 2003}));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front().code, 5002);
    EXPECT_EQ(run.lines.front().value, 0);
    EXPECT_TRUE(fs::exists(dir_ / "Old copy" / "removed.txt"));
}

TEST_F(PipelineRunTest, AFailedRemovalEndsTheRunBeforeAnyDownload) {
    MakePackage("out State=Success\n");
    struct Case {
        std::string script;
        int code;
        std::string text;
    };
    // Whether the old copy reports an error or State=Fail, the run exits with 1 and 5005 is its
    // only milestone, so no download starts; State=Fail carries a fixed text.
    const Case cases[] = {
        {"out Error=old copy in use\n", 5005, "old copy in use"},
        {"out Progress=0.3\nout State=Fail\n", 5005, Text("安装包卸载失败")},
    };
    for (const auto& c : cases) {
        const fs::path old = MakeOldCopy(dir_ / "Old copy", c.script);
        const Outcome run = Run("", L" --old-uninstaller " + platform::QuoteArgument(Wide(old)));
        EXPECT_EQ(run.exitCode, 1u) << c.script;
        EXPECT_EQ(run.Milestones(), (std::vector<int>{c.code})) << c.script;
        EXPECT_TRUE(run.Has(c.code, c.text)) << c.script;
    }
    // Without a private temporary folder there is no copy to run.
    const fs::path old = MakeOldCopy(dir_ / "Old copy", "out State=Success\n");
    const std::wstring missing = Wide(dir_ / "no such folder" / "tmp");
    // Pointing TMPDIR, TMP and TEMP at a missing folder gives 5004 with its fixed text; the
    // ScopedEnvironment objects restore the values when the test ends.
    testing_support::ScopedEnvironment tmpdir(L"TMPDIR", missing), tmp(L"TMP", missing),
        temp(L"TEMP", missing);
    const Outcome run = Run("", L" --old-uninstaller " + platform::QuoteArgument(Wide(old)));
    EXPECT_EQ(run.Milestones(), (std::vector<int>{5004}));
    EXPECT_TRUE(run.Has(5004, Text("可执行卸载文件不存在")));
}

TEST_F(PipelineRunTest, AnOldCopyInTheChosenFolderThatAsksToStayIsKept) {
    // The old copy sits in the chosen install folder, and set.ini's IsOverride=false there makes
    // the run skip it: there are no 5xxx milestones and removed.txt is never written.
    const fs::path old = MakeOldCopy(installDir(), "file removed.txt x\nout State=Success\n");
    testing_support::WriteFile(installDir() / "set.ini", "[Uninstall]\nIsOverride=false\n");
    MakePackage("out State=Success\n");
    const Outcome run = Run("", L" --old-uninstaller " + platform::QuoteArgument(Wide(old)));
    EXPECT_EQ(run.Milestones(), (std::vector<int>{1001, 1003, 2001, 2003}));
    EXPECT_FALSE(fs::exists(installDir() / "removed.txt"));
}

TEST_F(PipelineRunTest, FailuresOfTheDownloadOrThePackageEndTheRunAndDropThePackageFile) {
    // A package error gives 2004 with the reported text, exit code 1, and no 3000 or 2003.
    MakePackage("out Progress=0.2\nout Error=disk full\n");
    const Outcome failed = Run();
    EXPECT_EQ(failed.exitCode, 1u);
    EXPECT_EQ(failed.Milestones(), (std::vector<int>{1001, 1003, 2001, 2004}));
    EXPECT_TRUE(failed.Has(2004, "disk full"));

    // A 404 from the server ends on 1004 and never starts the package.
    const Outcome missing = Run("?status=404");
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_EQ(missing.Milestones().back(), 1004);
    EXPECT_FALSE(missing.HasCode(2001));
}

TEST_F(PipelineRunTest, AChecksumMismatchDownloadsOnceMoreAndThenFails) {
    MakePackage("out State=Success\n");
    // With type 3 and a wrong checksum, the run downloads twice (two 1001s) with two 1006s and one
    // 1005, and ends on 1004 without starting the package.
    const Outcome run = Run("?md5=wrong", L"", 3);
    EXPECT_EQ(run.exitCode, 1u);
    const auto codes = run.Milestones();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1001), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1005), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1006), 2);
    EXPECT_EQ(codes.back(), 1004);
    EXPECT_FALSE(run.HasCode(2001));
}

}  // namespace

namespace {

// A run killed part-way through the download, as by a crash or a power cut,
// and the next run: it asks only for what the part files lack, and the
// package it joins verifies and installs.
class KilledRun : public PipelineRunTest, public testing::WithParamInterface<int> {
protected:
    // Which part files exist depends on the download type under test.
    std::vector<fs::path> PartFiles() const {
        return download_tests::PartFiles(GetParam(), package());
    }
};

TEST_P(KilledRun, TheNextRunFetchesOnlyWhatWasMissing) {
    // Two parts of the multi-part download; each stalls after 6 MB.
    testing_support::WriteFile(dir_ / "ballast", download_tests::MakeContent(24 << 20, 7));
    MakePackage("out State=Success\n", dir_ / "ballast");
    const std::wstring line =
        platform::QuoteArgument(Wide(pipeline_test::ToolPath("pipeline-run"))) + L" --url " +
        platform::QuoteArgument(server_->Url("/download/pkg.exe?stall=120&at=6000000")) +
        L" --dir " + platform::QuoteArgument(Wide(installDir())) + L" --type " +
        std::to_wstring(GetParam());
    // Started directly rather than through Run so that it can be killed while it stalls.
    platform::Process run;
    ASSERT_TRUE(run.Start(line));
    // Waits for bytes of every part in the files, then kills the run mid-stall.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] {
            const auto held = download_tests::HeldBytes(PartFiles());
            return std::count(held.begin(), held.end(), 0) == 0;
        },
        60000));
    ASSERT_TRUE(run.Kill());
    run.Wait();
    // Requests made so far are counted so that only the next run's ranges are compared.
    const size_t before = server_->BodyRanges().size();
    const std::vector<int64_t> held = download_tests::HeldBytes(PartFiles());
    ASSERT_TRUE(fs::exists(package().string() + ".resume"));

    const Outcome next = Run("", L"", GetParam());
    EXPECT_EQ(next.exitCode, 0u);
    EXPECT_TRUE(next.HasCode(2003));
    const int64_t size = static_cast<int64_t>(fs::file_size(root() / "pkg.exe"));
    const auto all = server_->BodyRanges();
    // Sorted because the parts may ask in any order; the expected ranges are derived from the
    // bytes each part held and the package size.
    std::vector<std::string> asked(all.begin() + static_cast<long>(before), all.end());
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, download_tests::ResumedRanges(GetParam(), held, size));
    // A successful resume removes the part files and the .resume file.
    for (const auto& file : PartFiles()) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(package().string() + ".resume"));
}

INSTANTIATE_TEST_SUITE_P(Types, KilledRun, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names the instances Type1 and Type3.
                             return "Type" + std::to_string(info.param);
                         });

}  // namespace
