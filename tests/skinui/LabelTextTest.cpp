/*
 * Checks how labels, buttons, options, edits and progress bars paint their text through one shared
 * text renderer. Each test builds a control from an attribute string with Make, which also
 * attaches it to the fixture's paint manager and positions it. Paint then draws it onto a 200 by
 * 100 canvas. InkBox and AllInColour read the pixels back: InkBox finds where ink landed, and
 * AllInColour checks that each pixel is a scaled copy of one colour. The manager is reattached to
 * each newly made control, so only the latest one is its tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "skinui/Button.h"
#include "skinui/Canvas.h"
#include "skinui/Edit.h"
#include "skinui/Option.h"
#include "skinui/PaintManager.h"
#include "skinui/Progress.h"
#include "skinui/TextRenderer.h"

// Controls painting their text with the system's fonts (see TextRenderTest
// for what the fonts need).
namespace {

using namespace SkinUI;

// A function-local static, so every test and fixture shares one renderer. Tests also ask this same
// instance for line widths, so expected widths come from the renderer that did the drawing.
CTextRenderer& Renderer() {
    static CTextRenderer renderer;
    return renderer;
}

// A window with the skins' default font, size 14, and an underlined font 1.
class LabelText : public ::testing::Test {
protected:
    // Font 0 is registered as the default and font 1 as its underlined twin, both at size 14. The
    // renderer must be set here, because a manager without one draws no text (see the last test).
    LabelText() {
        manager.AddFont(0, {L"微软雅黑", 14}, true, false);
        manager.AddFont(1, {L"微软雅黑", 14, false, true}, false, false);
        manager.SetTextRenderer(&Renderer());
    }
    // Runs before the members are destroyed, and controls is destroyed before manager. Detaching
    // here means the manager no longer refers to a tree whose controls are about to be freed.
    ~LabelText() override { manager.AttachControlTree(nullptr); }

    // Attributes are applied before the control is attached and positioned. The fixture owns the
    // control, so the returned reference stays valid for the whole test. Each call makes the new
    // control the manager's only tree; earlier ones stay alive but detached.
    template <typename T>
    T& Make(const std::wstring& attributes, const CRect& pos) {
        auto control = std::make_unique<T>();
        control->ApplyAttributeList(attributes);
        T& raw = *control;
        controls.push_back(std::move(control));
        manager.AttachControlTree(&raw);
        raw.SetPos(pos);
        return raw;
    }

    // A fresh canvas for each call, painted over its full area, so any cut in the ink comes from
    // the control's own rectangles and not from the paint rectangle.
    Canvas Paint(CControlUI& control) {
        Canvas canvas(200, 100);
        control.DoPaint(canvas, {0, 0, 200, 100});
        return canvas;
    }

    CPaintManager manager;
    std::vector<std::unique_ptr<CControlUI>> controls;
};

// The rectangle around the pixels drawn on a transparent canvas.
CRect InkBox(const Canvas& canvas) {
    // Starts inverted, with left and top at the far edges and right and bottom at zero, so the
    // first drawn pixel sets all four sides. A single pixel at (5,3) gives {5,3,6,4}. If nothing
    // is drawn the box stays inverted and empty, and an empty CRect is returned.
    CRect box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Only a pixel that is exactly zero counts as untouched; any other value is ink.
            if (canvas.Pixel(x, y) == 0) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return box.IsEmpty() ? CRect{} : box;
}

// Whether every pixel drawn on a transparent canvas is the opaque colour at
// some coverage: each channel the colour's scaled by the pixel's alpha.
bool AllInColour(const Canvas& canvas, Color color) {
    // Treats each pixel as premultiplied: each of red, green and blue must equal the colour's
    // channel times the pixel's alpha over 255, rounded to nearest by the +127. For colour
    // 0xFF1675FE at alpha 128 the red channel must be (0x16*128+127)/255 = 11. The colour's own
    // alpha byte is never read, and a fully transparent zero pixel always passes.
    for (uint32_t pixel : canvas.Pixels()) {
        uint32_t alpha = pixel >> 24;
        for (int shift : {16, 8, 0}) {
            uint32_t expected = (((color >> shift) & 0xFF) * alpha + 127) / 255;
            if (((pixel >> shift) & 0xFF) != expected) return false;
        }
    }
    return true;
}

TEST_F(LabelText, DrawsOnlyInsideTheTextRectangleInItsColour) {
    // The text is wider than its rectangle: it must be cut at the right edge.
    auto& label = Make<CLabelUI>(
        L"text=\"安装 Quillmark Reader 中文安装程序\" textcolor=\"#FF1675FE\" "
        L"textpadding=\"12,6,20,4\"",
        {10, 10, 150, 50});
    Canvas canvas = Paint(label);
    // The control's rectangle less its text padding: 10+12, 10+6, 150-20, 50-4.
    CRect text{22, 16, 130, 46};
    CRect ink = InkBox(canvas);
    ASSERT_FALSE(ink.IsEmpty());
    // The intersection equals the ink only if no ink lies outside the text rectangle.
    EXPECT_EQ(ink.Intersect(text), ink)
        << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    // The ink must reach within 2 pixels of the right edge, so the long text runs up to the cut.
    EXPECT_GE(ink.right, text.right - 2);
    EXPECT_LE(ink.left, text.left + 2);
    EXPECT_TRUE(AllInColour(canvas, 0xFF1675FE));
}

TEST_F(LabelText, ColourByControlAndState) {
    // Set before any case's control is made, so every label without its own colour falls back to
    // this one.
    manager.GetWindowSettings().defaultFontColor = 0xFF336699;
    struct Case {
        const char* name;
        std::function<CControlUI&()> make;
        Color color;
    };
    const CRect pos{0, 0, 200, 40};
    const Case cases[] = {
        {"label without colour: the window's default",
         [&]() -> CControlUI& { return Make<CLabelUI>(L"text=\"中文\"", pos); }, 0xFF336699},
        {"disabled label: its disabled colour",
         [&]() -> CControlUI& {
             auto& label = Make<CLabelUI>(
                 L"text=\"中文\" textcolor=\"#FF000001\" disabledtextcolor=\"#FF00AA00\"", pos);
             label.SetEnabled(false);
             return label;
         },
         0xFF00AA00},
        {"disabled label without one: the window's",
         [&]() -> CControlUI& {
             // Has a text colour but no disabled one, so the expected colour is the window's
             // disabled colour and not #FF000001.
             auto& label = Make<CLabelUI>(L"text=\"中文\" textcolor=\"#FF000001\"", pos);
             label.SetEnabled(false);
             return label;
         },
         0xFFA7A6AA},
        {"hot button",
         [&]() -> CControlUI& {
             auto& button = Make<CButtonUI>(
                 L"text=\"是\" textcolor=\"#FF000001\" hottextcolor=\"#FFCC0000\"", pos);
             button.SetButtonState(CButtonUI::kHot);
             return button;
         },
         0xFFCC0000},
        {"a colour's alpha is ignored, as GDI does",
         [&]() -> CControlUI& {
             auto& button = Make<CButtonUI>(L"text=\"是\" hottextcolor=\"0x801675FE\"", pos);
             button.SetButtonState(CButtonUI::kHot);
             return button;
         },
         0xFF1675FE},
        {"selected option",
         [&]() -> CControlUI& {
             return Make<COptionUI>(
                 L"text=\"已同意\" textcolor=\"#FF000001\" selectedtextcolor=\"#FF8991AF\" "
                 L"selected=\"true\"",
                 pos);
         },
         0xFF8991AF},
        {"empty edit: the tip",
         [&]() -> CControlUI& {
             return Make<CEditUI>(
                 L"textcolor=\"#FF000001\" tipvalue=\"请输入\" tipvaluecolor=\"#FF00BB00\"", pos);
         },
         0xFF00BB00},
        {"edit with text",
         [&]() -> CControlUI& {
             return Make<CEditUI>(L"text=\"C:\\Program Files\" textcolor=\"#FF333333\"", pos);
         },
         0xFF333333},
    };
    for (const Case& c : cases) {
        Canvas canvas = Paint(c.make());
        // Checked first because a blank canvas would pass AllInColour for any colour.
        EXPECT_FALSE(InkBox(canvas).IsEmpty()) << c.name;
        EXPECT_TRUE(AllInColour(canvas, c.color)) << c.name;
    }
}

TEST_F(LabelText, PasswordEditShowsItsCharacterPerCharacter) {
    const CRect pos{0, 0, 200, 40};
    // The edit's text is abc, masked with #. It must paint pixel for pixel like an unmasked edit
    // holding ###, and unlike abc shown plain, so the first comparison proves something.
    Canvas hidden = Paint(Make<CEditUI>(L"text=\"abc\" password=\"true\" passwordchar=\"#\"", pos));
    Canvas hashes = Paint(Make<CEditUI>(L"text=\"###\"", pos));
    Canvas plain = Paint(Make<CEditUI>(L"text=\"abc\"", pos));
    EXPECT_EQ(hidden.Pixels(), hashes.Pixels());
    EXPECT_NE(hidden.Pixels(), plain.Pixels());
}

TEST_F(LabelText, PlacesTextByItsStyle) {
    struct Case {
        const char* name;
        std::function<CControlUI&()> make;
        std::function<void(const CRect& ink)> check;
    };
    const CRect pos{0, 0, 200, 40};
    // Integer midpoint of the ink's left and right edges; the checks allow a few pixels for glyph
    // side bearings.
    auto centre = [](const CRect& ink) { return (ink.left + ink.right) / 2; };
    const Case cases[] = {
        {"left", [&]() -> CControlUI& { return Make<CLabelUI>(L"text=\"中文\"", pos); },
         [](const CRect& ink) { EXPECT_LE(ink.left, 2); }},
        {"right",
         [&]() -> CControlUI& { return Make<CLabelUI>(L"text=\"中文\" align=\"right\"", pos); },
         [](const CRect& ink) { EXPECT_GE(ink.right, 198); }},
        {"button: centred both ways",
         [&]() -> CControlUI& { return Make<CButtonUI>(L"text=\"中文\"", pos); },
         [&](const CRect& ink) {
             EXPECT_NEAR(centre(ink), 100, 2);
             EXPECT_NEAR((ink.top + ink.bottom) / 2, 20, 3);
         }},
        {"progress: centred",
         [&]() -> CControlUI& { return Make<CProgressUI>(L"text=\"50%\"", pos); },
         [&](const CRect& ink) { EXPECT_NEAR(centre(ink), 100, 2); }},
        {"multi-line: wrapped inside the label, then centred down",
         [&]() -> CControlUI& {
             return Make<CLabelUI>(
                 L"text=\"检测到计算机中已存在此软件，是否为您更新为最新版本？\" "
                 L"multiline=\"true\" valign=\"vcenter\"",
                 {0, 0, 120, 100});
         },
         [](const CRect& ink) {
             EXPECT_LE(ink.right, 120);
             // Four lines of 14-pixel text stand well above 42, and three lines could not exceed
             // it.
             EXPECT_GT(ink.Height(), 3 * 14);  // four lines of about 8 ideographs
             // For vertical centring, the gap above the ink must match the gap below within 4
             // pixels.
             EXPECT_NEAR(ink.top, 100 - ink.bottom, 4);
         }},
    };
    for (const Case& c : cases) {
        // Names the case in any failure raised inside check.
        SCOPED_TRACE(c.name);
        CRect ink = InkBox(Paint(c.make()));
        // Stops the whole test at the first case that draws nothing, since check would read an
        // empty box.
        ASSERT_FALSE(ink.IsEmpty());
        c.check(ink);
    }
}

TEST_F(LabelText, UnderlinedFontDrawsALineUnderTheText) {
    const CRect pos{0, 0, 200, 40};
    // The longest run of full pixels in one row.
    auto longestRow = [](const Canvas& canvas) {
        int longest = 0;
        for (int y = 0; y < canvas.Height(); ++y) {
            int run = 0;
            for (int x = 0; x < canvas.Width(); ++x) {
                // Only fully opaque pixels extend a run; any other pixel resets it to zero.
                run = canvas.Pixel(x, y) >> 24 == 0xFF ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    Canvas plain = Paint(Make<CLabelUI>(L"text=\"Quillmark\"", pos));
    Canvas underlined = Paint(Make<CLabelUI>(L"text=\"Quillmark\" font=\"1\"", pos));
    // Fonts 0 and 1 have the same face and size, so this width serves for both. Glyph strokes stay
    // under half of it, while an underline spans at least all of it.
    int width = Renderer().LineWidth(manager.GetFont(0), L"Quillmark");
    EXPECT_LT(longestRow(plain), width / 2);
    EXPECT_GE(longestRow(underlined), width);
}

TEST_F(LabelText, EstimatesItsWidthWithTheRenderer) {
    auto width = [&](const wchar_t* text) {
        // The empty rectangle is enough because only the estimate, given 200 by 100 of room, is
        // asked for.
        auto& label = Make<CLabelUI>(text, {});
        return label.EstimateSize({200, 100}).cx;
    };
    // The estimate would make both 7 * 4 + padding.
    int narrow = width(L"text=\"iiii\" textpadding=\"3,0,5,0\"");
    int wide = width(L"text=\"WWWW\" textpadding=\"3,0,5,0\"");
    // Text padding 3 left plus 5 right adds 8 to the renderer's width.
    EXPECT_EQ(narrow, Renderer().LineWidth(manager.GetFont(0), L"iiii") + 8);
    EXPECT_EQ(wide, Renderer().LineWidth(manager.GetFont(0), L"WWWW") + 8);
    EXPECT_LT(narrow, wide);
}

TEST_F(LabelText, NoRendererDrawsNoText) {
    // Cleared before the label is made, so the label is attached to a manager that has no
    // renderer.
    manager.SetTextRenderer(nullptr);
    Canvas canvas = Paint(Make<CLabelUI>(L"text=\"中文\"", {0, 0, 200, 40}));
    EXPECT_TRUE(InkBox(canvas).IsEmpty());
}

}  // namespace
