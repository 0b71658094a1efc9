#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EmbeddedSkin.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string ExpectedTree(const std::string& file) {
    std::ifstream in(testing_support::ProgramFolder() / "skin-expected" / file, std::ios::binary);
    EXPECT_TRUE(in) << "no expected tree " << file;
    return WithoutCarriageReturns({std::istreambuf_iterator<char>(in), {}});
}

// skin-dump's control tree of one window, laid out at the window's size.
std::string DumpTree(const std::wstring& source, const std::wstring& name) {
    auto result = testing_support::RunProgram(
        platform::QuoteArgument(testing_support::ToolPath(QM_SKIN_DUMP).wstring()) + L" " + source +
        L" " + platform::QuoteArgument(name));
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    return WithoutCarriageReturns(result.output);
}

// The embedded archive as a file, for skin-dump to open.
fs::path WriteArchive(const ScratchDir& dir) {
    auto bytes = skin_test::EmbeddedSkinBytes();
    testing_support::WriteFile(dir / "skin.7z", std::string(bytes.begin(), bytes.end()));
    return dir / "skin.7z";
}

// Each window by the name it is asked for, against the tree its description
// must build; a change to a description shows here as a diff of the tree.
TEST(SkinMarkupTree, EveryWindowBuildsItsTree) {
    struct Case {
        const wchar_t* requested;
        const char* expected;
    };
    const Case cases[] = {
        {L"MainWnd.xml", "mainWnd.txt"},
        {L"MessageBox1Wnd.xml", "MessageBox1Wnd.txt"},
        {L"MessageBox2Wnd.xml", "MessageBox2Wnd.txt"},
        {L"InstalledPathTipWnd.xml", "InstalledPathTipWnd.txt"},
        {L"ExitTipWnd.xml", "exitTipWnd.txt"},
        {L"NetworkTipWnd.xml", "NetworkTipWnd.txt"},
    };
    ScratchDir dir;
    const std::wstring archive =
        L"--archive " + platform::QuoteArgument(WriteArchive(dir).wstring());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DumpTree(archive, c.requested), ExpectedTree(c.expected));
    }
}

// A hidden page is not laid out, so each later page of the main window is
// dumped with its tab selected as the window selects it: the custom page and
// the progress page under the title item with the back button, the finish
// page under the empty third title item.
TEST(SkinMarkupTree, MainWindowPagesLayOutWhenSelected) {
    auto archive = skin_test::OpenEmbeddedSkin();
    ASSERT_TRUE(archive);
    const std::string markup = skin_test::EntryBytes(*archive, L"mainWnd.xml");
    struct Case {
        int page;
        int titleItem;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, "mainWnd.page1.txt"},
        {2, 1, "mainWnd.page2.txt"},
        {3, 2, "mainWnd.page3.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string selected = markup;
        const std::pair<const char*, int> selections[] = {{"\"mainTabLt\"", c.page},
                                                          {"\"titleTabLt\"", c.titleItem}};
        for (auto [tabs, item] : selections) {
            size_t at = selected.find(std::string("name=") + tabs);
            ASSERT_NE(at, std::string::npos) << tabs;
            at += 5 + std::strlen(tabs);
            selected.insert(at, " selectedid=\"" + std::to_string(item) + "\"");
        }
        ScratchDir dir;
        testing_support::WriteFile(dir / "mainWnd.xml", selected);
        EXPECT_EQ(
            DumpTree(L"--dir " + platform::QuoteArgument(dir.path().wstring()), L"mainWnd.xml"),
            ExpectedTree(c.expected));
    }
}

}  // namespace
