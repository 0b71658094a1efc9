// FindProcess against real processes: this test program, copied under names
// of its own and left running until the test lets it go. Never the product's
// names: the end-to-end tests, which may run at the same time, would take such
// a copy for the product or its uninstaller running.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/CommandLine.h"
#include "platform/Pipe.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "support/TestSupport.h"
#include "ui/InstallEnvironment.h"

namespace {

namespace fs = std::filesystem;

QM_CHILD_ENTRY(holdUntilInputEnds) {
    while (std::getchar() != EOF) {
    }
    return 0;
}

// A copy of this program under another file name, running until destroyed.
class RunningCopy {
public:
    RunningCopy(const fs::path& folder, const std::wstring& name) {
        const fs::path copy = folder / name;
        fs::copy_file(platform::ModuleFileName(), copy, fs::copy_options::overwrite_existing);
        platform::NativeHandle readEnd = platform::kNoHandle;
        if (!platform::CreatePipe(readEnd, input_)) throw std::runtime_error("no pipe");
        platform::SpawnOptions options;
        options.stdIn = readEnd;
        const bool started = process_.Start(
            platform::QuoteArgument(copy.wstring()) + L" --child=holdUntilInputEnds", options);
        platform::CloseHandle(readEnd);
        if (!started) throw std::runtime_error("cannot start the copy");
    }
    ~RunningCopy() { Stop(); }
    void Stop() {
        if (input_ == platform::kNoHandle) return;
        platform::CloseHandle(input_);
        process_.Wait();
    }
    uint32_t Id() const { return process_.Id(); }

private:
    platform::Process process_;
    platform::NativeHandle input_ = platform::kNoHandle;
};

// Names are compared whole and with their case; a name longer than the
// kernel keeps for a command is still found.
TEST(FindProcess, FindsARunningProgramByItsExactFileName) {
    struct Case {
        const wchar_t* name;
        std::vector<const wchar_t*> notFound;
    };
    const Case cases[] = {
        {L"QmProbe.exe", {L"qmprobe.exe", L"QmProbe", L"QmProbe.ex", L"QmProbe.exe "}},
        {L"FindProcessProbe.exe", {L"FindProcessProb", L"FindProcessProbe.EXE"}},
    };
    testing_support::ScratchDir dir;
    for (const Case& c : cases) {
        EXPECT_EQ(FindProcess(c.name), 0u) << platform::ToUtf8(c.name);
        RunningCopy copy(dir.path(), c.name);
        EXPECT_EQ(FindProcess(c.name), copy.Id()) << platform::ToUtf8(c.name);
        for (const wchar_t* other : c.notFound)
            EXPECT_EQ(FindProcess(other), 0u) << platform::ToUtf8(other);
        copy.Stop();
        EXPECT_EQ(FindProcess(c.name), 0u) << platform::ToUtf8(c.name);
    }
}

}  // namespace
