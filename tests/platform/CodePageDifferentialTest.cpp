// The POSIX conversions of code page 936 (iconv, with the Windows rules around
// it) against the Windows ones (MultiByteToWideChar, WideCharToMultiByte) under
// Wine: this build's codepage-dump and the Windows build's convert the same
// random text, and every line they print must be the same. iconv is not there
// for the Windows build, so the comparison runs here. It needs the Windows
// build's tools folder and the Wine loader, which scripts/test names in
// QM_WINE_TOOLS and QM_WINE once Wine's services run (see HACKING on the
// services and standard output); without them it is skipped.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Differential.h"
#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "support/TestSupport.h"

namespace {

constexpr unsigned kSeeds[] = {31, 32, 33};
constexpr int kConversionsPerSeed = 2000;  // each way

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Dump(const std::wstring& program, unsigned seed) {
    const auto run = testing_support::RunProgram(program + L" 936 " + std::to_wstring(seed) + L" " +
                                                 std::to_wstring(kConversionsPerSeed));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    return Lines(run.output);
}

TEST(CodePageDifferential, Converts936AsWindowsDoes) {
    const auto tools = platform::EnvironmentValue(L"QM_WINE_TOOLS");
    const auto wine = platform::EnvironmentValue(L"QM_WINE");
    if (!tools || !wine) {
        GTEST_SKIP() << "QM_WINE_TOOLS (the Windows build's tools folder) and QM_WINE (the Wine "
                        "loader) name the Windows side";
    }
    const std::filesystem::path windowsTool = std::filesystem::path(*tools) / "codepage-dump.exe";
    ASSERT_TRUE(std::filesystem::exists(windowsTool)) << windowsTool;
    const std::wstring windows =
        platform::QuoteArgument(*wine) + L" " + platform::QuoteArgument(windowsTool.wstring());
    const std::wstring posix =
        platform::QuoteArgument(testing_support::ToolPath("codepage-dump").wstring());

    differential::Comparison comparison("conversions");
    for (unsigned seed : kSeeds) {
        const std::vector<std::string> expected = Dump(windows, seed);
        const std::vector<std::string> actual = Dump(posix, seed);
        ASSERT_EQ(expected.size(), 2u * kConversionsPerSeed) << "seed " << seed;
        ASSERT_EQ(actual.size(), expected.size()) << "seed " << seed;
        for (size_t i = 0; i < expected.size(); ++i) {
            comparison.Check(expected[i], actual[i], "seed " + std::to_string(seed));
        }
    }
}

}  // namespace
#endif
