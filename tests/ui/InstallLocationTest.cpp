// Where the main window proposes to install, how a typed folder becomes the
// install folder, and what Launch opens.
#include <filesystem>

#include "MainWndFixture.h"
#include "pipeline/InstallationRecord.h"
#include "platform/DataFolders.h"
#include "platform/Paths.h"
#include "platform/ProgramFolders.h"
#include "platform/Text.h"
#include "skinui/Control.h"

namespace mainwnd_test {
namespace {

namespace fs = std::filesystem;
using platform::JoinPath;

using InstallLocation = MainWindow;

// The roaming application data for an elevated installer run by an
// administrator at the console; the program files otherwise.
TEST_F(InstallLocation, TheDefaultFolderFollowsTheUsersRights) {
    ASSERT_TRUE(Open());
    const std::wstring roaming =
        JoinPath(JoinPath(platform::RoamingAppDataFolder(), L"inkwell"), L"Quillmark");
    const std::wstring programs = JoinPath(platform::ProgramFilesFolder(), L"Quillmark");
    ASSERT_EQ(platform::RoamingAppDataFolder(), Wide(dir / "roaming"));
    struct Case {
        AdminRights rights;
        std::wstring folder;
    };
    const Case cases[] = {{{true, true}, roaming},
                          {{true, false}, programs},
                          {{false, true}, programs},
                          {{false, false}, programs}};
    for (const Case& c : cases) {
        machine.rights = c.rights;
        EXPECT_EQ(window->DefaultInstallFolder(), c.folder)
            << c.rights.consoleUser << c.rights.process;
    }
    // What the window proposed when it opened.
    EXPECT_EQ(Find(L"installDirEdit")->GetText(), roaming);
}

// A recorded copy is proposed while its uninstall entry is there; once the
// entry is gone the rights decide again.
TEST_F(InstallLocation, ARecordedCopyIsProposedWhileItsUninstallEntryExists) {
    const fs::path old = dir / "old";
    fs::create_directories(old);
    testing_support::WriteFile(old / "uninst.ep", "");
    RecordInstallation(old.wstring(), L"");
    // The start-up question is left with the title bar's close button.
    EXPECT_FALSE(Open());
    EXPECT_EQ(window->DefaultInstallFolder(), old.wstring());
    fs::remove(old / "uninst.ep");
    EXPECT_EQ(window->DefaultInstallFolder(),
              JoinPath(JoinPath(Wide(dir / "roaming"), L"inkwell"), L"Quillmark"));
}

// A typed folder gets the product's own folder inside it; the default folder
// itself (however it is written) does not get a second one.
TEST_F(InstallLocation, ATypedFolderGetsTheProductFolder) {
    ASSERT_TRUE(Open());
    const std::wstring standard = window->DefaultInstallFolder();
    const std::wstring tools = Wide(dir / "Tools");
    struct Case {
        std::wstring typed;
        std::wstring folder;
    };
    const Case cases[] = {
        {tools, JoinPath(tools, L"Quillmark")},
        {standard, standard},
        {standard + platform::kPathSeparator, standard},
        {JoinPath(standard, L"Quillmark"),
         JoinPath(JoinPath(standard, L"Quillmark"), L"Quillmark")},
    };
    for (const Case& c : cases) {
        Find(L"installDirEdit")->SetText(c.typed);
        EXPECT_TRUE(window->IsDefaultFolder(c.typed) == (c.folder == standard))
            << platform::ToUtf8(c.typed);
        EXPECT_EQ(window->CustomInstallFolder(), c.folder) << platform::ToUtf8(c.typed);
    }
}

// Launch opens a start address longer than five characters, maximised, then
// starts the product when its program is there.
TEST_F(InstallLocation, LaunchOpensTheStartPageAndTheProduct) {
    ASSERT_TRUE(Open());
    const fs::path program = dir / "Quillmark.exe";
    testing_support::WriteFile(program, "");
    struct Case {
        const wchar_t* url;
        fs::path exe;
        std::vector<Opened> opened;
    };
    const Case cases[] = {
        {L"https://quillmark.example.com/guide/start.html",
         {},
         {{L"https://quillmark.example.com/guide/start.html", L"", 3}}},
        {L"a.com", {}, {}},
        {L"ab.com", {}, {{L"ab.com", L"", 3}}},
        {L"", program, {{program.wstring(), L"", 1}}},
        {L"ab.com", dir / "missing.exe", {{L"ab.com", L"", 3}}},
    };
    bool first = true;
    for (const Case& c : cases) {
        // The first case keeps the window's own start page.
        if (!first) Status(3004, 0, c.url);
        first = false;
        Status(3001, 0, c.exe.wstring().c_str());
        const size_t before = machine.OpenedTargets().size();
        window->Launch();
        const std::vector<Opened> all = machine.OpenedTargets();
        EXPECT_EQ(std::vector<Opened>(all.begin() + static_cast<long>(before), all.end()), c.opened)
            << platform::ToUtf8(c.url);
    }
}

}  // namespace
}  // namespace mainwnd_test
