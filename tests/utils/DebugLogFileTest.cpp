// The support log ("-log=FILE"): every line of the channel, appended to the
// file in UTF-8, whole lines from every thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Text.h"
#include "support/TestSupport.h"
#include "utils/DebugLog.h"

namespace {

using testing_support::LogCapture;
using testing_support::ScratchDir;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Stops the support log when the test ends, whatever it asserted.
struct SupportLogOff {
    ~SupportLogOff() { Utils::SetDebugLogFile(L""); }
};

TEST(DebugLogFile, EveryThreadsLinesArriveWholeAfterWhatWasThere) {
    ScratchDir dir;
    const auto path = dir / "support.log";
    testing_support::WriteFile(path, "earlier run\r\n");
    LogCapture capture;
    {
        const SupportLogOff off;
        Utils::SetDebugLogFile(path.wstring());
        constexpr int kThreads = 4;
        constexpr int kLines = 200;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) DEBUG_LOG(L"下载 thread=%d line=%d", t, i);
            });
        }
        for (auto& thread : threads) thread.join();
    }
    DEBUG_LOG(L"after the log was stopped");

    const std::string text = ReadAll(path);
    ASSERT_EQ(text.rfind("earlier run\r\n", 0), 0u);
    std::istringstream lines(text.substr(13));
    std::string line;
    std::vector<std::string> fileLines;
    while (std::getline(lines, line)) fileLines.push_back(line + "\n");
    // The same lines as the channel got, byte for byte in UTF-8 (the two may
    // order the lines of different threads differently).
    std::vector<std::string> channel;
    for (const std::wstring& sent : capture.Lines()) channel.push_back(platform::ToUtf8(sent));
    channel.pop_back();
    std::sort(channel.begin(), channel.end());
    std::sort(fileLines.begin(), fileLines.end());
    EXPECT_EQ(fileLines, channel);
    EXPECT_NE(text.find("下载 thread=3 line=199\r\n"), std::string::npos);
    EXPECT_EQ(text.find("after the log was stopped"), std::string::npos);
}

TEST(DebugLogFile, AFileThatCannotBeOpenedIsLeftOutWithOneLine) {
    ScratchDir dir;
    LogCapture capture;
    const SupportLogOff off;
    // A file in a folder that is not there.
    Utils::SetDebugLogFile((dir / "no-such-folder" / "support.log").wstring());
    DEBUG_LOG(L"still logged");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(L"no-such-folder"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L"still logged"), std::wstring::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

}  // namespace
