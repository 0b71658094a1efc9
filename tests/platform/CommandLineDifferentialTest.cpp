// The portable command-line splitter (the one POSIX uses) against the system's
// CommandLineToArgvW on the same random command lines: quotes in runs,
// backslashes before and away from quotes, tabs, empty arguments, blanks in
// front of the program name, the program name quoted and not.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>

#include "Differential.h"
#include "platform/CommandLine.h"

namespace {

constexpr unsigned kSeeds[] = {11, 12, 13};
constexpr int kLinesPerSeed = 2000;

class RandomCommandLine : differential::RandomPicks {
public:
    using RandomPicks::RandomPicks;

    std::wstring Line() {
        std::wstring line = OneIn(4) ? Blanks() : L"";
        line += Program();
        for (size_t n = Below(6); n > 0; --n) line += Blanks() + Argument();
        if (OneIn(4)) line += Blanks();
        return line;
    }

private:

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
};

TEST(CommandLineDifferential, SplitsAsTheSystemDoes) {
    differential::Comparison comparison("command lines");
    for (unsigned seed : kSeeds) {
        RandomCommandLine random(seed);
        for (int i = 0; i < kLinesPerSeed; ++i) {
            const std::wstring line = random.Line();
            if (line.empty()) continue;  // that gives the program's own path, tested apart
            comparison.Check(platform::SplitCommandLine(line),
                             platform::SplitCommandLineLikeShell(line),
                             "seed " + std::to_string(seed) + ", line " + std::to_string(i) + " " +
                                 testing::PrintToString(line));
        }
    }
}

}  // namespace
#endif
