/*
 * Tests how InstallerConfig is filled: LoadConfiguration sets defaults and reads
 * VarenInstallerConfig.ini from the folder of the given executable path, then ApplyCommandLine
 * overrides fields from parsed switches. Load and Apply chain these calls in that order, and Apply
 * takes its config by value, so one loaded base can be reused across many cases. The cases fix the
 * parsing rules: booleans need the exact lower-case text "true", DownloadScale is range-checked,
 * long values are cut, ${ROUTE} is replaced by the OS route, and some keys only switches can set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "config/InstallerConfig.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"
#include "utils/SystemVersion.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFile;

// Loads the configuration of an executable placed in dir, with the given file
// contents beside it (no file when ini is null).
InstallerConfig Load(const ScratchDir& dir, const char* ini) {
    if (ini) WriteFile(dir / "VarenInstallerConfig.ini", ini);
    InstallerConfig config;
    // The executable need not exist; only its folder is used to find the file, and ExeName is
    // expected to equal this file name.
    LoadConfiguration(config, (dir / "QuillmarkSetup.exe").wstring());
    return config;
}

InstallerConfig Apply(InstallerConfig config, const std::wstring& commandLine) {
    Utils::CommandLineArgs args;
    // Parse is given a whole command line, so a program name goes before the switches.
    args.Parse(L"setup.exe " + commandLine);
    ApplyCommandLine(config, args);
    return config;
}

TEST(LoadConfiguration, DefaultsWithoutAFile) {
    ScratchDir dir;
    const InstallerConfig c = Load(dir, nullptr);
    EXPECT_EQ(c.ProductName, L"Quillmark");
    EXPECT_EQ(c.ProductVersion, L"1.7.9");
    EXPECT_EQ(c.ExeName, L"QuillmarkSetup.exe");
    EXPECT_EQ(c.DlAppNameSuffix, L".downloader");
    EXPECT_EQ(c.DlAppVersion, L"");
    EXPECT_EQ(c.InstCmd, L"");
    EXPECT_EQ(c.DownloadUrl, L"http://dl.quillmark-reader.example/software/166");
    EXPECT_EQ(c.DownloadType, 1);
    EXPECT_FALSE(c.IsCheckNet);
    EXPECT_TRUE(c.IsEnableAnalytics);
    EXPECT_EQ(c.DownloadScale, 0.7);
    EXPECT_TRUE(c.LibcurlReady);
    EXPECT_EQ(c.AbGroup, L"IN");
}

TEST(LoadConfiguration, SectionAloneTurnsTheNetworkCheckOn) {
    ScratchDir dir;
    const InstallerConfig c = Load(dir, "[Install]\n");
    // A file holding only the section header turns IsCheckNet on although no key sets it, unlike
    // the no-file case above.
    EXPECT_TRUE(c.IsCheckNet);
    EXPECT_TRUE(c.IsEnableAnalytics);
    EXPECT_EQ(c.DownloadType, 1);
    EXPECT_EQ(c.DownloadScale, 0.7);
    EXPECT_EQ(c.DownloadUrl, L"http://dl.quillmark-reader.example/software/166");
}

TEST(LoadConfiguration, EveryKey) {
    ScratchDir dir;
    const InstallerConfig c = Load(dir,
                                   "[Install]\r\n"
                                   "DownloadUrl=http://h/${ROUTE}/p?r=${ROUTE}\r\n"
                                   "DownloadType=3\r\n"
                                   "IsCheckNet=True\r\n"
                                   "IsEnableAnalytics=false\r\n"
                                   "DlAppNameSuffix=.web\r\n"
                                   "m_DlAppVersion=2.0\r\n"
                                   "DownloadScale=0.5 of it\r\n"
                                   "InstCmd=/quiet \"x\"\r\n"
                                   "ProductName=Other\r\n");
    std::wstring family, label;
    Utils::GetOsName(family, label);
    // The route depends on the running OS, so the expected URL is built from the same label; both
    // ${ROUTE} occurrences are replaced.
    const std::wstring route = DownloadRouteFor(label);
    EXPECT_EQ(c.DownloadUrl, L"http://h/" + route + L"/p?r=" + route);
    EXPECT_EQ(c.DownloadType, 3);
    EXPECT_FALSE(c.IsCheckNet);  // only the exact text "true" counts
    EXPECT_FALSE(c.IsEnableAnalytics);
    EXPECT_EQ(c.DlAppNameSuffix, L".web");
    // The file key is named m_DlAppVersion, not DlAppVersion.
    EXPECT_EQ(c.DlAppVersion, L"2.0");
    // Leading numeric text is used: "0.5 of it" gives 0.5.
    EXPECT_EQ(c.DownloadScale, 0.5);
    EXPECT_EQ(c.InstCmd, L"/quiet \"x\"");
    // ProductName in the file is ignored, so the built-in name stays.
    EXPECT_EQ(c.ProductName, L"Quillmark");
}

TEST(LoadConfiguration, DownloadScaleValues) {
    struct Case {
        const char* value;
        double scale;
    };
    // Text that does not parse ("abc", empty) gives 0.0, while a parsed value that is not finite
    // or lies outside 0..1 (nan, inf, -0.5, 1.5) gives the default 0.7; "1e999" overflows and
    // gives 0.0.
    const Case cases[] = {
        {"0.25", 0.25}, {"  1", 1.0},  {"0", 0.0},     {"abc", 0.0},   {"", 0.0},
        {"nan", 0.7},   {"inf", 0.7},  {"-0.5", 0.7},  {"1.5", 0.7},   {"1e999", 0.0},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string ini = std::string("[Install]\nDownloadScale=") + c.value + "\n";
        EXPECT_EQ(Load(dir, ini.c_str()).DownloadScale, c.scale) << c.value;
    }
}

TEST(LoadConfiguration, LongValuesAreCut) {
    ScratchDir dir;
    const std::string url = "http://h/" + std::string(400, 'a');
    const InstallerConfig c = Load(dir, ("[Install]\nDownloadUrl=" + url + "\n").c_str());
    EXPECT_EQ(c.DownloadUrl.size(), 259u);
}

TEST(ApplyCommandLine, Switches) {
    ScratchDir dir;
    const InstallerConfig loaded = Load(dir, "[Install]\nInstCmd=/from-file\nDownloadType=2\n");
    // -downloadtype=3x gives 3 from its leading digits, -isenableanalytics=1 gives false because
    // only "true" counts, empty values clear the string fields, and the unknown switch is ignored.
    const InstallerConfig c = Apply(loaded,
                                    L"-downloadurl=http://x/${ROUTE} -downloadtype=3x "
                                    L"-downloadscale=0.4 -ischecknet=true -isenableanalytics=1 "
                                    L"-dlappnamesuffix= -dlappversion=9 -instcmd= -unknown=1");
    std::wstring family, label;
    Utils::GetOsName(family, label);
    EXPECT_EQ(c.DownloadUrl, L"http://x/" + DownloadRouteFor(label));
    EXPECT_EQ(c.DownloadType, 3);
    EXPECT_EQ(c.DownloadScale, 0.4);
    EXPECT_TRUE(c.IsCheckNet);
    EXPECT_FALSE(c.IsEnableAnalytics);
    EXPECT_EQ(c.DlAppNameSuffix, L"");
    EXPECT_EQ(c.DlAppVersion, L"9");
    EXPECT_EQ(c.InstCmd, L"");
}

TEST(ApplyCommandLine, ValueRules) {
    ScratchDir dir;
    const InstallerConfig base = Load(dir, "[Install]\nDownloadType=2\nIsCheckNet=true\n");
    // "x3" has no leading digit and gives 0.
    EXPECT_EQ(Apply(base, L"-downloadtype=x3").DownloadType, 0);
    // With a repeated switch the first one wins.
    EXPECT_EQ(Apply(base, L"-downloadtype=2 -downloadtype=3").DownloadType, 2);
    // A number too large for the field gives 0, and a switch with no value also gives 0 instead of
    // keeping the file's 2.
    EXPECT_EQ(Apply(base, L"-downloadtype=99999999999").DownloadType, 0);
    EXPECT_EQ(Apply(base, L"-downloadtype").DownloadType, 0);
    EXPECT_EQ(Apply(base, L"").DownloadType, 2);
    EXPECT_TRUE(Apply(base, L"-IsCheckNet=false").IsCheckNet);  // wrong case: ignored
    EXPECT_FALSE(Apply(base, L"-ischecknet").IsCheckNet);
    EXPECT_FALSE(Apply(base, L"-ischecknet=True").IsCheckNet);
    // Slash and double-dash prefixes are not recognised, so only -ischecknet=no applies, and it is
    // not "true".
    EXPECT_FALSE(Apply(base, L"/ischecknet=true --ischecknet=true -ischecknet=no").IsCheckNet);
    // A URL switch without a value empties the URL, whereas a rejected DownloadScale switch below
    // leaves the default 0.7.
    EXPECT_EQ(Apply(base, L"-downloadurl").DownloadUrl, L"");
    // Quotes around the whole switch keep the spaces inside its value.
    EXPECT_EQ(Apply(base, L"\"-instcmd=/S /D=C:\\a b\"").InstCmd, L"/S /D=C:\\a b");
    for (const wchar_t* bad : {L"-downloadscale=abc", L"-downloadscale=nan", L"-downloadscale=inf",
                               L"-downloadscale=-0.1", L"-downloadscale=1.01", L"-downloadscale",
                               L"-downloadscale=1e999"}) {
        EXPECT_EQ(Apply(base, bad).DownloadScale, 0.7) << testing::PrintToString(std::wstring(bad));
    }
    EXPECT_EQ(Apply(base, L"-downloadscale=1").DownloadScale, 1.0);
}

// The unattended install comes from the switches only: the file's keys of the
// same names do nothing, and the shortcuts stay on unless a switch says "false".
TEST(ApplyCommandLine, UnattendedInstallSwitches) {
    ScratchDir dir;
    const InstallerConfig base =
        Load(dir, "[Install]\nSilent=true\nInstallDir=C:\\from-file\nDesktopShortcut=false\n");
    const InstallerConfig plain = Apply(base, L"");
    EXPECT_FALSE(plain.Silent);
    EXPECT_EQ(plain.InstallDir, L"");
    EXPECT_TRUE(plain.DesktopShortcut);
    EXPECT_TRUE(plain.QuickLaunch);

    const InstallerConfig silent =
        Apply(base, L"-silent=true \"-installdir=C:\\Program Files\\Q R\" -desktopshortcut=false");
    EXPECT_TRUE(silent.Silent);
    EXPECT_EQ(silent.InstallDir, L"C:\\Program Files\\Q R");
    EXPECT_FALSE(silent.DesktopShortcut);
    // QuickLaunch stays on because no switch names it.
    EXPECT_TRUE(silent.QuickLaunch);

    struct Case {
        const wchar_t* switches;
        bool silent, desktop, quick;
    };
    // -silent=True and -Silent do not count; a shortcut switch turns its shortcut off for any
    // value but the exact "true", so "0" turns it off too.
    const Case cases[] = {
        {L"-silent=True -quicklaunch=false", false, true, false},
        {L"-silent -desktopshortcut=0", false, false, true},
        {L"-Silent=true -quicklaunch=true -desktopshortcut=true", false, true, true},
        {L"-silent=false -silent=true", false, true, true},  // the first one counts
    };
    for (const Case& c : cases) {
        const InstallerConfig got = Apply(base, c.switches);
        const std::string what = testing::PrintToString(std::wstring(c.switches));
        EXPECT_EQ(got.Silent, c.silent) << what;
        EXPECT_EQ(got.DesktopShortcut, c.desktop) << what;
        EXPECT_EQ(got.QuickLaunch, c.quick) << what;
    }
}

TEST(ResolveDownloadRoute, Routes) {
    // Labels beginning with XP, with or without a suffix, get the xp route; other labels get the
    // plain route.
    EXPECT_EQ(DownloadRouteFor(L"XP"), L"download_silent_xp");
    EXPECT_EQ(DownloadRouteFor(L"XP-"), L"download_silent_xp");
    EXPECT_EQ(DownloadRouteFor(L"XP+"), L"download_silent_xp");
    EXPECT_EQ(DownloadRouteFor(L"7"), L"download_silent");
    EXPECT_EQ(DownloadRouteFor(L"10"), L"download_silent");
    // A URL without the ${ROUTE} placeholder passes through unchanged.
    EXPECT_EQ(ResolveDownloadRoute(L"http://h/software/166"), L"http://h/software/166");
}

}  // namespace
