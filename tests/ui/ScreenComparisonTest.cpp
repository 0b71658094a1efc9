// Screenshots of the installer's windows, kept in ../screens/<target>/ for a
// person to look at, and compared with the other target's screenshots of the
// same windows when a build of that target has left them. Text is drawn by
// the system's font engine and differs between the targets; every other
// pixel is painted by the toolkit and must be the same on both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "PngWriter.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "skinui/Image.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char kTarget[] = "win32";
constexpr char kOtherTarget[] = "linux";
#else
constexpr char kTarget[] = "linux";
constexpr char kOtherTarget[] = "win32";
#endif

// Relative to the tests' working folder (<build>/tests), which means the same
// to a Windows program under Wine.
fs::path OwnScreens() {
    return fs::path("..") / "screens" / kTarget;
}

// The other target's screenshots: QM_OTHER_SCREENS, or where its build sits
// beside this one (build/linux and build/win32).
fs::path OtherScreens() {
    if (const char* folder = std::getenv("QM_OTHER_SCREENS"); folder && *folder) return folder;
    return fs::path("..") / ".." / kOtherTarget / "screens" / kOtherTarget;
}

struct Screen {
    const char* name;
    // skin-view's arguments besides the script.
    std::vector<std::wstring> arguments;
    // Actions before the shot, and the one that closes the window after it.
    const char* prepare;
    const char* close;
};

// The generic boxes show what their caller passes.
std::vector<std::wstring> GenericBox(const wchar_t* skin) {
    return {L"--message-box", L"--text",   L"当前磁盘剩余空间低于1GB，请修改安装路径",
            L"--caption",     L"温馨提示", skin};
}

const Screen kScreens[] = {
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

struct Rect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Shot {
    SkinUI::ImagePtr image;
    std::vector<Rect> textRects;
    // The window's round corners (cx by cy).
    int cornerWidth = 0, cornerHeight = 0;

    // Where the system shapes windows (Win32 regions) the screen shows
    // what is behind the window at its round corners; elsewhere the window
    // stays a rectangle. Neither is the toolkit's painting.
    bool InCorner(int x, int y) const {
        const int w = image->width, h = image->height;
        const bool left = x < cornerWidth / 2, right = x >= w - cornerWidth / 2;
        const bool top = y < cornerHeight / 2, bottom = y >= h - cornerHeight / 2;
        return (left || right) && (top || bottom);
    }
};

SkinUI::ImagePtr ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SkinUI::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 0);
}

// Opens the window in skin-view, notes where its texts are and writes its
// screenshot to OwnScreens()/<name>.png.
Shot TakeShot(const Screen& screen) {
    fs::create_directories(OwnScreens());
    const fs::path file = OwnScreens() / (std::string(screen.name) + ".png");
    fs::remove(file);
    testing_support::ScratchDir dir;
    // The shot paints the window first, which lays out what the actions
    // changed: the text rectangles are read after it.
    testing_support::WriteFile(dir / "script.txt",
                               std::string(screen.prepare) + "\nshot " + file.generic_string() +
                                   "\ntextrects\ncorners\n" + screen.close + "\n");
    std::wstring command =
        platform::QuoteArgument(testing_support::ToolPath(QM_SKIN_VIEW).wstring()) + L" --script " +
        platform::QuoteArgument((dir / "script.txt").wstring());
    for (const std::wstring& argument : screen.arguments)
        command += L" " + platform::QuoteArgument(argument);
    const testing_support::ProgramResult run = testing_support::RunProgram(command);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    Shot shot;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        Rect r{};
        if (!(words >> word)) continue;
        if (word == "textrect" && words >> r.left >> r.top >> r.right >> r.bottom)
            shot.textRects.push_back(r);
        if (word == "corners") words >> shot.cornerWidth >> shot.cornerHeight;
    }
    shot.image = ReadPng(file);
    return shot;
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class Screens : public ::testing::TestWithParam<Screen> {};

TEST_P(Screens, EqualTheOtherTargetsOutsideTheText) {
    const Screen& screen = GetParam();
    const Shot shot = TakeShot(screen);
    ASSERT_TRUE(shot.image) << "no screenshot of " << screen.name;
    EXPECT_FALSE(shot.textRects.empty()) << screen.name << " shows no text";
    // A text rectangle not laid out yet would leave its text in the comparison.
    for (const Rect& r : shot.textRects)
        EXPECT_TRUE(r.right > r.left && r.bottom > r.top)
            << screen.name << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;

    const fs::path otherFile = OtherScreens() / (std::string(screen.name) + ".png");
    if (!fs::exists(otherFile))
        GTEST_SKIP() << "no " << kOtherTarget << " screenshot to compare with: " << otherFile;
    const SkinUI::ImagePtr other = ReadPng(otherFile);
    ASSERT_TRUE(other) << otherFile;
    const SkinUI::TLoadedImage& own = *shot.image;
    ASSERT_EQ(own.width, other->width) << otherFile;
    ASSERT_EQ(own.height, other->height) << otherFile;

    // The diff: differing pixels red, what is left out (text, cut corners) darkened,
    // the rest as this target shows it.
    std::vector<uint32_t> diff(own.pixels.size());
    int differing = 0;
    for (int y = 0; y < own.height; ++y) {
        for (int x = 0; x < own.width; ++x) {
            const size_t at = static_cast<size_t>(y) * own.width + x;
            const uint32_t pixel = own.Pixel(x, y);
            bool leftOut = false;
            for (const Rect& r : shot.textRects) leftOut = leftOut || r.Contains(x, y);
            leftOut = leftOut || shot.InCorner(x, y);
            if (leftOut) {
                diff[at] = 0xFF000000 | ((pixel >> 2) & 0x3F3F3F);
            } else if (pixel != other->Pixel(x, y)) {
                diff[at] = 0xFFFF0000;
                ++differing;
            } else {
                diff[at] = pixel | 0xFF000000;
            }
        }
    }
    const fs::path diffFile = OwnScreens() / (std::string(screen.name) + ".diff.png");
    fs::remove(diffFile);
    if (differing > 0) {
        EXPECT_TRUE(skin_view::WritePng(diffFile.wstring(), diff, own.width, own.height));
    }
    EXPECT_EQ(differing, 0) << screen.name << ": " << differing
                            << " pixels outside the text differ from " << otherFile << "; see "
                            << diffFile;
}

INSTANTIATE_TEST_SUITE_P(Installer, Screens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

}  // namespace
