/*
 * Checks platform::SameFolder on pairs of folder paths, each pair in both orders, so the answer
 * must not depend on which side a path is on. Trailing separators never count on either target. On
 * Windows, either slash and any letter case also match, while on POSIX case counts and a backslash
 * is part of a name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FolderMatch.h"
#include "platform/Text.h"

namespace {

struct FolderCase {
    std::wstring a;
    std::wstring b;
    bool same;
};

// A failure prints the pair as UTF-8. The swapped call catches a comparison that strips or folds
// only one of its two sides.
void ExpectMatches(const std::vector<FolderCase>& cases) {
    for (const FolderCase& c : cases) {
        EXPECT_EQ(platform::SameFolder(c.a, c.b), c.same)
            << platform::ToUtf8(c.a) << " and " << platform::ToUtf8(c.b);
        EXPECT_EQ(platform::SameFolder(c.b, c.a), c.same) << "not symmetric";
    }
}

TEST(SameFolder, TrailingSeparatorsDoNotCountButOtherTextDoes) {
    // An empty path does not match the root, while the root matches itself even though it is
    // nothing but a separator.
    ExpectMatches({
        {L"/opt/q", L"/opt/q", true},
        {L"/opt/q", L"/opt/q/", true},
        {L"/opt/q//", L"/opt/q", true},
        {L"/", L"/", true},
        {L"/opt/q", L"/opt/qq", false},
        {L"/opt/q", L"/opt", false},
        {L"/opt/q", L"/opt/q/x", false},
        {L"", L"/", false},
    });
}

#ifdef _WIN32
TEST(SameFolder, OnWindowsEitherSeparatorAndAnyCaseMatch) {
    ExpectMatches({
        {L"C:\\Apps\\Q", L"c:\\apps\\q", true},
        {L"C:\\Apps\\Q", L"C:/Apps/Q/", true},
        {L"C:\\Apps\\Q\\", L"C:\\APPS\\q", true},
        {L"C:\\Apps\\Q", L"C:\\Apps\\Q2", false},
        {L"C:\\Apps\\Q", L"D:\\Apps\\Q", false},
    });
}
#else
TEST(SameFolder, OnPosixCaseCountsAndABackslashIsAName) {
    ExpectMatches({
        {L"/opt/Quill", L"/opt/quill", false},
        {L"/opt/q", L"/opt\\q", false},
        {L"/opt/q\\", L"/opt/q", false},
    });
}
#endif

}  // namespace
