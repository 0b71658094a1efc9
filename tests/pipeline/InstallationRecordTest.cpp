/*
 * Checks the registry record of an installation under the test program's root. FindOldInstallation
 * reads InstallPath and UnInstallEp, KeepOldInstallation decides from a set.ini in the chosen
 * folder, and RecordInstallation writes the folder and an entry file. The fixture blanks both
 * values before each test, so every test starts from empty strings and a fresh scratch directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakePrograms.h"
#include "pipeline/InstallationRecord.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"
#include "utils/Registry.h"

namespace {

namespace fs = std::filesystem;
using pipeline_test::Wide;

std::wstring Read(const wchar_t* name) {
    uint32_t type = 0;
    std::wstring text;
    return Utils::ReadRegString(name, type, text) ? text : L"<none>";
}

// The record lives below the test program's own registry root (TestMain),
// away from the product key of an installed copy.
class InstallationRecordTest : public testing::Test {
protected:
    void SetUp() override {
        Utils::WriteRegString(L"InstallPath", L"");
        Utils::WriteRegString(L"UnInstallEp", L"");
    }

    testing_support::ScratchDir dir_;
};

TEST_F(InstallationRecordTest, FindsTheRecordedCopyAndItsEntryFile) {
    OldInstallation none = FindOldInstallation();
    EXPECT_EQ(none.installDir, L"");
    EXPECT_EQ(none.uninstallEntry, L"");

    // With only the folder recorded, the entry file defaults to uninst.ep joined onto it.
    Utils::WriteRegString(L"InstallPath", L"C:\\Apps\\Q");
    OldInstallation onlyFolder = FindOldInstallation();
    EXPECT_EQ(onlyFolder.installDir, L"C:\\Apps\\Q");
    EXPECT_EQ(onlyFolder.uninstallEntry, platform::JoinPath(L"C:\\Apps\\Q", L"uninst.ep"));

    // A recorded UnInstallEp takes the place of that default.
    Utils::WriteRegString(L"UnInstallEp", L"D:\\Other\\uninst.ep");
    EXPECT_EQ(FindOldInstallation().uninstallEntry, L"D:\\Other\\uninst.ep");
}

TEST_F(InstallationRecordTest, KeepsTheOldCopyOnlyInItsOwnFolderWhenSetIniSaysSo) {
    const fs::path q = dir_ / "Q";
    const fs::path other = dir_ / "Other";
    fs::create_directories(q);
    fs::create_directories(other);
    const std::wstring sep(1, platform::kPathSeparator);
    struct Case {
        const char* setIni;  // nullptr: no file
        std::wstring chosen;
        bool keep;
    };
    // Only the lowercase IsOverride=false under [Uninstall] in the old folder itself keeps the
    // copy; a trailing separator still matches, while FALSE, another section, no file or another
    // folder do not.
    const Case cases[] = {
        {"[Uninstall]\nIsOverride=false\n", Wide(q), true},
        {"[Uninstall]\nIsOverride=false\n", Wide(q) + sep, true},
        {"[Uninstall]\nIsOverride=true\n", Wide(q), false},
        {"[Uninstall]\nIsOverride=FALSE\n", Wide(q), false},
        {"[Other]\nIsOverride=false\n", Wide(q), false},
        {nullptr, Wide(q), false},
        {"[Uninstall]\nIsOverride=false\n", Wide(other), false},
    };
    for (const auto& c : cases) {
        // Both files go each round so one case's set.ini cannot decide the next.
        fs::remove(q / "set.ini");
        fs::remove(other / "set.ini");
        if (c.setIni) {
            testing_support::WriteFile(fs::path(c.chosen) / "set.ini", c.setIni);
        }
        EXPECT_EQ(KeepOldInstallation(Wide(q), c.chosen), c.keep)
            << (c.setIni ? c.setIni : "no set.ini") << " in " << fs::path(c.chosen);
    }
}

TEST_F(InstallationRecordTest, RecordsTheFolderAndOnlyAnEntryFileThatExists) {
    const std::wstring q = Wide(dir_ / "Q");
    fs::create_directories(dir_ / "Q");
    const std::wstring defaultEntry = platform::JoinPath(q, L"uninst.ep");
    const std::wstring reported = Wide(dir_ / "reported.ep");

    // The preset value shows which calls leave UnInstallEp untouched: neither uninst.ep nor
    // reported.ep exists yet.
    Utils::WriteRegString(L"UnInstallEp", L"earlier");
    RecordInstallation(q, L"");
    EXPECT_EQ(Read(L"InstallPath"), q);
    EXPECT_EQ(Read(L"UnInstallEp"), L"earlier");

    RecordInstallation(q, reported);
    EXPECT_EQ(Read(L"UnInstallEp"), L"earlier");

    // Once uninst.ep exists, an empty reported entry falls back to it.
    testing_support::WriteFile(dir_ / "Q" / "uninst.ep", "program");
    RecordInstallation(q, L"");
    EXPECT_EQ(Read(L"UnInstallEp"), defaultEntry);

    testing_support::WriteFile(dir_ / "reported.ep", "program");
    RecordInstallation(q, reported);
    EXPECT_EQ(Read(L"UnInstallEp"), reported);
}

}  // namespace
