// What skin-view puts on the screen is what the toolkit painted: outside the
// text the presented pixels equal a headless paint of the same skin (no
// fonts), and inside the text rectangles there is text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SkinFixtures.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "skinui/Control.h"
#include "skinui/Image.h"
#include "skinui/Label.h"
#include "skinui/PaintManager.h"
#include "skinui/Resources.h"
#include "skinui/SkinBuilder.h"
#include "support/TestSupport.h"

namespace {

using namespace SkinUI;

// Every visible string sits in title, hint or go, the three controls whose text rectangles the
// pixel comparison below leaves out. All the other pixels come from background colours and the
// button's fill.
const char kSkin[] =
    "<Window size=\"360,160\">"
    "<Font id=\"0\" name=\"微软雅黑\" size=\"14\" default=\"true\"/>"
    "<Font id=\"1\" name=\"微软雅黑\" size=\"22\" bold=\"true\"/>"
    "<VerticalLayout name=\"root\" bkcolor=\"#FFF4F7FB\" inset=\"20,16,20,16\">"
    "<Label name=\"title\" text=\"Quillmark 安装向导\" font=\"1\" width=\"320\" height=\"40\" "
    "textcolor=\"#FF1D2B3A\"/>"
    "<Label name=\"hint\" text=\"Install to C:\\Quillmark — 安装到此文件夹\" width=\"320\" "
    "height=\"24\" "
    "textcolor=\"#FF5A6B7C\"/>"
    "<Control height=\"12\"/>"
    "<Button name=\"go\" text=\"立即安装 Install\" width=\"160\" height=\"36\" "
    "bkcolor=\"#FF1675FE\" textcolor=\"#FFFFFFFF\" borderround=\"4,4\"/>"
    "</VerticalLayout></Window>";

std::wstring Wide(const std::filesystem::path& path) {
    return skinui_test::WidePath(path);
}

TEST(Screenshot, PresentedPixelsAreThePaintedOnesAndTheTextIsThere) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir.path() / "shot.xml", kSkin);
    testing_support::WriteFile(dir.path() / "script.txt",
                               "shot " + platform::ToUtf8(Wide(dir.path() / "shot.png")) + "\n");
    // The tool runs on shot.xml inside the scratch directory. The script's single "shot" command
    // makes it write shot.png, and its printed output must show the windowinit notification for
    // root.
    const auto run = testing_support::RunProgram(
        platform::QuoteArgument(Wide(testing_support::ToolPath(QM_SKIN_VIEW))) + L" --dir " +
        platform::QuoteArgument(Wide(dir.path())) + L" --script " +
        platform::QuoteArgument(Wide(dir.path() / "script.txt")) + L" shot.xml");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("notify windowinit \"root\""), std::string::npos) << run.output;

    std::ifstream file(dir.path() / "shot.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // If the file is missing or not a valid PNG, the image is null and the ASSERT stops the test
    // before any pixel is read.
    const ImagePtr shot = DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 0);
    ASSERT_TRUE(shot) << run.output;
    ASSERT_EQ(shot->width, 360);
    ASSERT_EQ(shot->height, 160);

    // The same skin painted here, without a text renderer: no text at all.
    skinui_test::ResourceStateGuard resources;
    // A reference paint is built here from the same text. It is attached to manager so that
    // FindControl can find the named controls, laid out at the tool's 360x160, and painted without
    // a text renderer.
    CPaintManager manager;
    CSkinBuilder builder;
    auto root = builder.Create(SkinSource::FromText(platform::FromUtf8(kSkin)), nullptr, &manager);
    ASSERT_TRUE(root);
    manager.AttachControlTree(root.get());
    root->SetPos({0, 0, 360, 160});
    Canvas plain(360, 160);
    root->DoPaint(plain, {0, 0, 360, 160});

    std::vector<CRect> textRects;
    for (const wchar_t* name : {L"title", L"hint", L"go"}) {
        auto* label = static_cast<CLabelUI*>(manager.FindControl(name));
        // The text rectangle is the control's position shrunk by its text padding. Only pixels
        // inside it may differ between the two paints.
        textRects.push_back(label->GetPos().Deflate(label->GetTextPadding()));
    }
    int outsideDiffering = 0;
    std::vector<int> inkInside(textRects.size(), 0);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 360; ++x) {
            // Only the low 24 colour bits are compared, so a difference in the top byte alone does
            // not count.
            const bool same = (shot->Pixel(x, y) & 0xFFFFFF) == (plain.Pixel(x, y) & 0xFFFFFF);
            bool inText = false;
            for (size_t i = 0; i < textRects.size(); ++i) {
                if (!textRects[i].Contains(x, y)) continue;
                inText = true;
                if (!same) ++inkInside[i];
            }
            // A pixel inside any text rectangle is never counted here. If rectangles overlapped, a
            // differing pixel would count toward each of them.
            if (!inText && !same) ++outsideDiffering;
        }
    }
    EXPECT_EQ(outsideDiffering, 0);
    // More than 100 differing pixels per rectangle shows that glyphs were drawn there, rather than
    // a stray pixel or two.
    for (size_t i = 0; i < textRects.size(); ++i) EXPECT_GT(inkInside[i], 100) << i;
    // root is destroyed before manager when the scope ends, so the tree is detached first. That
    // way manager keeps no pointer into a freed tree.
    manager.AttachControlTree(nullptr);
}

}  // namespace
