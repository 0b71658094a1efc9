// Whole installations, clicked through as a person makes them: the start
// page, the custom page, and an old copy found on the machine.
#include <fstream>
#include <iterator>

#include "FakePrograms.h"
#include "InstallerFixture.h"
#include "platform/Text.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A package that installs one file; the install waits at the gate file until
// the test has looked at the progress page.
std::string GatedPackage(const fs::path& gate) {
    return "out Progress=0.4\nfile product.txt installed\n" + pipeline_test::AwaitLine(gate) +
           "out Progress=0.9\nout State=Success\n";
}

// The downloaded package and its part files ("__Package_Quillmark.exe", "…_0").
std::vector<std::string> PackageFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = platform::ToUtf8(entry.path().filename().wstring());
        if (name.rfind("__Package_", 0) == 0) names.push_back(name);
    }
    return names;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> WithLaunch(std::vector<std::string> events) {
    events.push_back("KxEventClick 立即体验");
    return events;
}

class FullInstall : public InstallerTest, public testing::WithParamInterface<int> {};

TEST_P(FullInstall, GoesFromTheStartPageThroughProgressToTheFinishPage) {
    const fs::path gate = dir / "gate";
    MakePackage(GatedPackage(gate));
    Configure(GetParam());
    Launch();
    Click(0, "defaultInstallBtn");

    // The package runs: the progress page has taken the start page's place.
    const fs::path folder = sandbox->DefaultFolder();
    ASSERT_TRUE(
        testing_support::WaitUntil([&] { return fs::exists(folder / "product.txt"); }, kWaitMs));
    const std::string where = PixelColour(ControlCorner(window, PageTree(0), "defaultInstallBtn"));
    EXPECT_NE(where, "#227EFA");
    EXPECT_NE(where, "#4896FF");
    testing_support::WriteFile(gate, "");

    WaitInstalled();
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), folder.wstring());
    // The package and its part files are gone; the product's analytics hand-off stays.
    EXPECT_TRUE(PackageFiles(folder).empty()) << testing::PrintToString(PackageFiles(folder));
    EXPECT_TRUE(fs::exists(folder / "set.ini"));
    EXPECT_EQ(Downloads().size(), 1u);

    Click(3, "openProduceBtn");
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_EQ(Events(), WithLaunch(InstallEvents({"立即安装"})));
}

INSTANTIATE_TEST_SUITE_P(DownloadTypes, FullInstall, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Type" + std::to_string(info.param);
                         });

// The keyboard alone, as a person without a mouse installs: Tab brings the
// focus to the page's main button, Return and Space press it.
TEST_F(InstallerTest, InstallsAndLaunchesWithTheKeyboardAlone) {
    MakePackage("file product.txt installed\nout State=Success\n");
    Configure();
    Launch();
    PressKeys(window, "Tab Return");
    WaitInstalled();
    EXPECT_TRUE(fs::exists(fs::path(sandbox->DefaultFolder()) / "product.txt"));
    PressKeys(window, "Tab space");
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_EQ(Events(), WithLaunch(InstallEvents({"立即安装"})));
}

// The custom page without a mouse: Shift+Tab back from its main button to
// the folder field, the folder typed, a shortcut switched off with Space.
TEST_F(InstallerTest, TheCustomPageWorksWithTheKeyboardAlone) {
    MakePackage("args-file args.txt\nfile product.txt installed\nout State=Success\n");
    Configure();
    Launch();
    PressKeys(window, "Tab Tab Return");
    WaitForPage(1);
    // The page gives its "立即安装" the focus; four steps back reach the folder.
    PressKeys(window, "shift+Tab shift+Tab shift+Tab shift+Tab End shift+Home");
    const fs::path typed = dir / "keyboard place";
    TypeText(window, platform::ToUtf8(typed.wstring()));
    PressKeys(window, "Tab Tab space Tab Tab Return");
    WaitInstalled();
    const fs::path folder = typed / "Quillmark";
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), folder.wstring());
    const std::string arguments = ReadText(folder / "args.txt");
    EXPECT_NE(arguments.find(" -dsc=false -ssc=true "), std::string::npos) << arguments;
}

// The typed folder gets the product's folder appended, and the shortcut
// check boxes reach the package's command line.
TEST_F(InstallerTest, TheCustomPageInstallsIntoTheTypedFolderWithTheChosenShortcuts) {
    MakePackage("args-file args.txt\nargs\nfile product.txt installed\nout State=Success\n");
    Configure();
    Launch();
    Click(0, "customeBtn");
    WaitForPage(1);

    const fs::path typed = dir / "custom place";
    Click(1, "installDirEdit");
    PressKeys(window, "End shift+Home");
    TypeText(window, platform::ToUtf8(typed.wstring()));
    Click(1, "createDSCb");  // no desktop shortcut
    Click(1, "customeInstallBtn");
    // The package's "Message=" line, here its own command line, in a box.
    AnswerBox(kMessageBox1Tree, "closebtn");
    WaitInstalled();

    const fs::path folder = typed / "Quillmark";
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), folder.wstring());
    EXPECT_TRUE(fs::exists(folder / "product.txt"));
    const std::string arguments = ReadText(folder / "args.txt");
    EXPECT_NE(arguments.find(" -dsc=false -ssc=true "), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("/D=" + platform::ToUtf8(folder.wstring())), std::string::npos)
        << arguments;

    Click(3, "openProduceBtn");
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_EQ(Events(), WithLaunch(InstallEvents({"自定义安装", "自定义安装_立即安装"})));
}

// An installed copy is found at start; "安装最新版本" removes it through its
// own uninstaller before the new copy goes into the same folder.
TEST_F(InstallerTest, AnOldCopyIsRemovedByItsUninstallerBeforeTheNewOneIsInstalled) {
    const fs::path old = MakeInstalledCopy("file uninstalled.txt done\nout State=Success\n");
    MakePackage("file product.txt installed\nout State=Success\n");
    Configure();

    // The question comes while the main window is being made.
    sandbox->Start();
    AnswerBox(kInstalledTipTree, "okBtn");
    ASSERT_TRUE(WaitForWindow(kMainTitle, window));
    WaitInstalled();
    EXPECT_TRUE(fs::exists(old / "uninstalled.txt"));
    EXPECT_TRUE(fs::exists(old / "product.txt"));
    EXPECT_EQ(sandbox->Recorded(L"InstallPath"), old.wstring());

    Click(3, "openProduceBtn");
    EXPECT_EQ(ExitCode(), 0u);
}

}  // namespace
}  // namespace e2e
