#include "Screenshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/CommandLine.h"
#include "support/TestSupport.h"

namespace ui_screens {

#ifdef _WIN32
// Chosen at compile time, each build names itself and the other, so the two builds look in each
// other's folders.
const char kTarget[] = "win32";
const char kOtherTarget[] = "linux";
#else
const char kTarget[] = "linux";
const char kOtherTarget[] = "win32";
#endif

fs::path OwnScreens() {
    return fs::path("..") / "screens" / kTarget;
}

fs::path OtherScreens() {
    // An empty QM_OTHER_SCREENS counts as unset and falls back to the sibling build's path.
    if (const char* folder = std::getenv("QM_OTHER_SCREENS"); folder && *folder) return folder;
    return fs::path("..") / ".." / kOtherTarget / "screens" / kOtherTarget;
}

namespace {

// The generic boxes show what their caller passes.
std::vector<std::wstring> GenericBox(const wchar_t* skin) {
    return {L"--message-box", L"--text",   L"当前磁盘剩余空间低于1GB，请修改安装路径",
            L"--caption",     L"温馨提示", skin};
}

// The last four numbers of a line.
bool TrailingRect(const std::string& line, Rect& r) {
    // Reading starts after the last quote, so digits inside a quoted name or value are never taken
    // as numbers; with no quote, rfind gives npos and npos + 1 wraps to 0, so the whole line is
    // read.
    std::istringstream words(line.substr(line.rfind('"') + 1));
    int x, y, w, h;
    if (!(words >> x >> y >> w >> h)) return false;
    // The line gives x, y, width and height, while Rect holds edges: "10 20 30 40" becomes {10,
    // 20, 40, 60}.
    r = {x, y, x + w, y + h};
    return true;
}

}  // namespace

const std::vector<Screen> kScreens = {
    {"mainWnd.page0", {L"--embedded", L"MainWnd.xml"}, "", "close"},
    {"mainWnd.page1", {L"--embedded", L"MainWnd.xml"}, "select mainTabLt 1", "close"},
    {"mainWnd.page2", {L"--embedded", L"MainWnd.xml"}, "select mainTabLt 2", "close"},
    {"mainWnd.page3", {L"--embedded", L"MainWnd.xml"}, "select mainTabLt 3", "close"},
    {"MessageBox1Wnd", GenericBox(L"MessageBox1Wnd.xml"), "", "click closebtn"},
    {"MessageBox2Wnd", GenericBox(L"MessageBox2Wnd.xml"), "", "click closebtn"},
    {"InstalledPathTipWnd", {L"--message-box", L"InstalledPathTipWnd.xml"}, "", "click closebtn"},
    {"exitTipWnd", {L"--message-box", L"ExitTipWnd.xml"}, "", "click closebtn"},
    {"NetworkTipWnd", {L"--message-box", L"NetworkTipWnd.xml"}, "", "click closebtn"},
};

// Lets gtest print a parameter by its name.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

SkinUI::ImagePtr ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SkinUI::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 0);
}

Shot TakeShot(const Screen& screen, const std::string& file, const std::string& actions) {
    fs::create_directories(OwnScreens());
    const fs::path path = OwnScreens() / (file + ".png");
    // Removing the old file first means a run that writes no screenshot cannot leave a stale image
    // for ReadPng to pick up.
    fs::remove(path);
    testing_support::ScratchDir dir;
    // The shot paints the window first, which lays out what the actions
    // changed: the text rectangles are read after it.
    testing_support::WriteFile(dir / "script.txt", std::string(screen.prepare) + "\n" + actions +
                                                       "\nshot " + path.generic_string() +
                                                       "\ntextrects\ncorners\na11y\n" +
                                                       screen.close + "\n");
    std::wstring command =
        platform::QuoteArgument(testing_support::ToolPath(QM_SKIN_VIEW).wstring()) + L" --script " +
        platform::QuoteArgument((dir / "script.txt").wstring());
    for (const std::wstring& argument : screen.arguments)
        command += L" " + platform::QuoteArgument(argument);
    const testing_support::ProgramResult run = testing_support::RunProgram(command);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    // Any "error" anywhere in skin-view's output fails the test.
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    Shot shot;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        Rect r{};
        if (!(words >> word)) continue;
        // textrect lines already carry left, top, right and bottom, unlike the width and height on
        // a11y lines.
        if (word == "textrect" && words >> r.left >> r.top >> r.right >> r.bottom)
            shot.textRects.push_back(r);
        if (word == "corners") words >> shot.cornerWidth >> shot.cornerHeight;
        // Only controls whose states, printed right after the quoted role, begin with focused are
        // recorded.
        if (word == "a11y" && line.find("\" focused") != std::string::npos && TrailingRect(line, r))
            shot.focused.push_back(r);
    }
    shot.image = ReadPng(path);
    return shot;
}

}  // namespace ui_screens
