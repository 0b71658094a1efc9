#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ini/IniFile.h"
#include "platform/ini/IniText.h"

namespace {

using namespace platform::ini;

// Whatever the file holds, after setting a value the reader finds exactly that
// value, and every other entry the reader saw before is still there.
TEST(IniSetValue, ReaderSeesTheValueInAnyFile) {
    const std::string pieces[] = {"[", "]", "=",  "\r", "\n",       "a",    "A",
                                  "b", " ", "\t", ";",  "\xC3\xA9", "\x80", std::string(1, '\0')};
    std::mt19937 random(20240);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) bytes += pieces[random() % std::size(pieces)];
        // Any length after a UTF-16 mark, odd ones too: a file cut short.
        const char* const marks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        if (round % 7 < 3) bytes.insert(0, marks[round % 7]);

        const Document before = Parse(DecodeFile(bytes));
        const std::string after = SetValue(bytes, L"A", L"a", L"set \u00e9");
        const Document document = Parse(DecodeFile(after));
        const Key* found = Find(document, L"A", L"a");
        ASSERT_TRUE(found && found->value) << testing::PrintToString(bytes);
        EXPECT_EQ(*found->value, L"set \u00e9") << testing::PrintToString(bytes);

        for (const Section& section : before.sections) {
            if (!section.name) continue;
            for (const Key& key : section.keys) {
                if (SameName(*section.name, L"A") && SameName(key.name, L"a")) continue;
                const Key* was = Find(before, *section.name, key.name);
                if (!was) continue;  // shadowed by an earlier entry, or a name no lookup matches
                const Key* kept = Find(document, *section.name, key.name);
                ASSERT_TRUE(kept) << testing::PrintToString(bytes);
                EXPECT_EQ(kept->value, was->value) << testing::PrintToString(bytes);
            }
        }
    }
}

// A value set goes where the reader looks: into the section a header with
// blanks inside its brackets opens, between lines that end at a carriage
// return alone; and every other line keeps its bytes.
TEST(IniSetValue, FindsTheSectionTheReaderFinds) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // after setting Install/k to "new"
    };
    const Case cases[] = {
        {"spaced header", "[ Install ]\r\nk=old\r\n", "[ Install ]\r\nk=new\r\n"},
        {"tab and ctrl-z in the header", "[\tInstall\x1A]\nj=1\n\n[Other]\n",
         "[\tInstall\x1A]\nj=1\nk=new\n\n[Other]\n"},
        {"no-break space is no blank", "[\xC2\xA0Install]\nk=1\n",
         "[\xC2\xA0Install]\nk=1\n[Install]\nk=new\n"},
        {"header without a name", "[ ]\nk=1", "[ ]\nk=1\n[Install]\nk=new\n"},
        {"carriage returns alone", "[Install]\rk=old\rj=1", "[Install]\rk=new\rj=1\r"},
        {"mixed line ends", "[Install]\r\nj=1\rk=old\nl=2", "[Install]\r\nj=1\rk=new\nl=2\r\n"},
        {"new file", "", "[Install]\r\nk=new\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetValue(c.before, L"Install", L"k", L"new"), c.after) << c.name;
    }
}

// Windows compares names through its case table, so letters beyond ASCII
// match their other case; but no letter beyond ASCII matches an ASCII one.
TEST(IniNames, MatchInAnyCaseBeyondAscii) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    const Case cases[] = {
        {L"Install", L"iNSTALL", true},
        {L"\u00c9t\u00e9", L"\u00e9T\u00c9", true},  // Latin-1
        {L"\u0414\u0430", L"\u0434\u0410", true},    // Cyrillic
        {L"\u03a3", L"\u03c2", true},                // final sigma
        {L"\u01c4", L"\u01c6", true},                // a digraph's cases
        {L"\u00ff", L"\u0178", true},                // y with diaeresis leaves Latin-1
        {L"\uff21", L"\uff41", true},                // full-width letters
        {L"\u0131", L"I", false},                    // dotless i
        {L"\u017f", L"S", false},                    // long s
        {L"\u212a", L"k", false},                    // Kelvin sign
        {L"\u00df", L"SS", false},                   // sharp s has no one-letter capital
        {L"\U00010428", L"\U00010400", false},       // outside the 16-bit plane
        {L"Install", L"Instal", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << testing::PrintToString(std::wstring(c.a)) << " "
                                              << testing::PrintToString(std::wstring(c.b));
    }
}

}  // namespace
