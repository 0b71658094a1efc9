// The portable command-line splitter (the one POSIX uses) against the system's
// CommandLineToArgvW on the same random command lines: quotes in runs,
// backslashes before and away from quotes, tabs, empty arguments, blanks in
// front of the program name, the program name quoted and not.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

#include "platform/CommandLine.h"

namespace {

constexpr unsigned kSeeds[] = {11, 12, 13};
constexpr int kLinesPerSeed = 2000;
constexpr int kReportedFailures = 12;

class RandomCommandLine {
public:
    explicit RandomCommandLine(unsigned seed) : random_(seed) {}

    std::wstring Line() {
        std::wstring line = OneIn(4) ? Blanks() : L"";
        line += Program();
        for (size_t n = Below(6); n > 0; --n) line += Blanks() + Argument();
        if (OneIn(4)) line += Blanks();
        return line;
    }

private:
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool OneIn(size_t n) { return Below(n) == 0; }
    template <size_t N>
    const wchar_t* Pick(const wchar_t* const (&items)[N]) {
        return items[Below(N)];
    }

    // Separators, and characters that only look like one to a reader.
    std::wstring Blanks() {
        const wchar_t* const blanks[] = {L" ", L" ", L"\t", L"  ", L" \t", L"\v", L"\u3000"};
        std::wstring text = Pick(blanks);
        if (OneIn(3)) text += Pick(blanks);
        return text;
    }

    std::wstring Program() {
        const wchar_t* const pieces[] = {L"prog", L"C:\\dir\\", L"a b", L"\\",     L"\"",
                                         L"\\\"", L"x.exe",     L"\t",  L"\u00e9", L"\"\""};
        std::wstring name;
        for (size_t n = Below(4); n > 0; --n) name += Pick(pieces);
        if (OneIn(2)) return L"\"" + name + (OneIn(5) ? L"" : L"\"");
        return name;
    }

    std::wstring Argument() {
        const wchar_t* const pieces[] = {L"a",    L"word",   L"\\",     L"\\\\", L"\\\\\\", L"\"",
                                         L"\"\"", L"\"\"\"", L"\\\"",   L" ",    L"\t",     L"=",
                                         L"-x",   L"\u4e2d", L"\\\\\"", L"'"};
        std::wstring argument;
        for (size_t n = Below(5); n > 0; --n) argument += Pick(pieces);
        return argument;
    }

    std::mt19937 random_;
};

TEST(CommandLineDifferential, SplitsAsTheSystemDoes) {
    int compared = 0;
    int failures = 0;
    for (unsigned seed : kSeeds) {
        RandomCommandLine random(seed);
        for (int i = 0; i < kLinesPerSeed; ++i) {
            const std::wstring line = random.Line();
            if (line.empty()) continue;  // that gives the program's own path, tested apart
            ++compared;
            const auto system = platform::SplitCommandLine(line);
            const auto portable = platform::SplitCommandLineLikeShell(line);
            if (system == portable) continue;
            if (++failures <= kReportedFailures) {
                ADD_FAILURE() << "seed " << seed << ", line " << i << " "
                              << testing::PrintToString(line)
                              << "\n  system:   " << testing::PrintToString(system)
                              << "\n  portable: " << testing::PrintToString(portable);
            }
        }
    }
    std::cout << "compared " << compared << " command lines, " << failures << " differed\n";
}

}  // namespace
#endif
