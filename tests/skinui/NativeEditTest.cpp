// The edit field on Win32 edits through the system's own edit box while it
// has the focus; these look at that box as the system has it.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "skinui/Edit.h"

namespace {

using namespace SkinUI;
using skinui_test::CentreX;
using skinui_test::CentreY;
using skinui_test::PostClick;
using skinui_test::Pump;
using skinui_test::PumpUntil;
using skinui_test::Recorded;
using skinui_test::TestFrame;

// Six controls stacked in a column, each 30 high: an edit with padding, a limit of six characters
// and text, a password edit, a centred edit, one with its own colours, one that selects all on
// focus, and a button that can take the focus away.
const wchar_t kSkin[] =
    L"<Window size=\"400,320\">"
    L"<Font id=\"0\" name=\"微软雅黑\" size=\"14\" default=\"true\"/>"
    L"<VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\">"
    L"<Edit name=\"plain\" height=\"30\" textpadding=\"9,0,9,3\" maxchar=\"6\" text=\"ab\"/>"
    L"<Edit name=\"secret\" height=\"30\" password=\"true\" text=\"pw\"/>"
    L"<Edit name=\"centred\" height=\"30\" align=\"center\"/>"
    L"<Edit name=\"coloured\" height=\"30\" textcolor=\"#FF204060\" "
    L"nativebkcolor=\"#FFF0E0D0\"/>"
    L"<Edit name=\"selectall\" height=\"30\" autoselall=\"true\" text=\"all of it\"/>"
    L"<Button name=\"go\" text=\"go\" height=\"30\"/>"
    L"</VerticalLayout></Window>";

// The platform window handle is an HWND on Win32, so a cast is enough.
HWND ToHwnd(platform::WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// Zero-filled, so a failing call gives an empty name; names longer than the buffer are cut.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Reads at most 255 characters; the zero fill gives an empty string on failure.
std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

class NativeEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test if the window fails to open. Clearing the notes afterwards means
        // notifications from opening the window do not count.
        ASSERT_TRUE(frame.Open());
        frame.notes.clear();
    }
    HWND parent() const { return ToHwnd(frame.GetHWND()); }
    CEditUI* Field(const wchar_t* name) { return static_cast<CEditUI*>(frame.Find(name)); }
    // Lists the direct children of the frame's window with the system's edit class, by searching
    // on from each one found.
    std::vector<HWND> EditChildren() const {
        std::vector<HWND> children;
        for (HWND child = FindWindowExW(parent(), nullptr, L"Edit", nullptr); child;
             child = FindWindowExW(parent(), child, L"Edit", nullptr)) {
            children.push_back(child);
        }
        return children;
    }
    void Click(const wchar_t* name) {
        CControlUI* control = frame.Find(name);
        PostClick(frame.GetHWND(), CentreX(control), CentreY(control));
    }
    // Clicks the field and waits until its new box, the only one left, has
    // the focus.
    HWND Open(const wchar_t* name) {
        // Taken before the click so a box still closing for another field is not mistaken for the
        // new one.
        const std::vector<HWND> before = EditChildren();
        Click(name);
        HWND box = nullptr;
        // Succeeds only once there is exactly one edit child, it has the system focus, and it was
        // not there before the click.
        EXPECT_TRUE(PumpUntil(frame.GetHWND(), [&] {
            const std::vector<HWND> children = EditChildren();
            box = children.size() == 1 && GetFocus() == children[0] &&
                          std::find(before.begin(), before.end(), children[0]) == before.end()
                      ? children[0]
                      : nullptr;
            return box != nullptr;
        })) << name;
        return box;
    }
    bool WaitUntilClosed() {
        // The box is gone once the frame's window has no edit children left.
        return PumpUntil(frame.GetHWND(), [this] { return EditChildren().empty(); });
    }
    // Only what the edit field says of its text.
    std::vector<Recorded> EditNotes() const {
        std::vector<Recorded> kept;
        for (const Recorded& r : frame.notes) {
            if (r.type == L"textchanged" || r.type == L"return") kept.push_back(r);
        }
        return kept;
    }

    TestFrame frame{kSkin};
};

TEST_F(NativeEdit, ClickOpensAFocusedEditChildOverTheTextAreaWithTheFieldsText) {
    EXPECT_TRUE(EditChildren().empty());
    HWND box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ClassOf(box), L"Edit");
    EXPECT_EQ(GetParent(box), parent());
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(TextOf(box), L"ab");
    // The limit comes from maxchar=6. Margins of zero mean the text padding is applied by the
    // box's rectangle, not by its margins.
    EXPECT_EQ(SendMessageW(box, EM_GETLIMITTEXT, 0, 0), 6);
    EXPECT_EQ(SendMessageW(box, EM_GETMARGINS, 0, 0), 0);
    DWORD from = 0, to = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The caret is placed after the two characters of ab, with nothing selected.
    EXPECT_EQ(from, 2u);
    EXPECT_EQ(to, 2u);

    // Padding 9,0,9,3: in by 9 at the sides and 3 above the bottom.
    const CRect item = frame.Find(L"plain")->GetPos();
    RECT rect{};
    GetWindowRect(box, &rect);
    // Converts the box's screen rectangle into the parent's client coordinates, which is where the
    // field's position lives.
    MapWindowPoints(nullptr, parent(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, item.left + 9);
    EXPECT_EQ(rect.top, item.top);
    EXPECT_EQ(rect.right, item.right - 9);
    EXPECT_EQ(rect.bottom, item.bottom - 3);

    LOGFONTW font{};
    const auto hfont = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    ASSERT_EQ(GetObjectW(hfont, sizeof(font), &font), static_cast<int>(sizeof(font)));
    // A negative height here is the system's way of asking for a character height of 14 pixels.
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"微软雅黑");
}

TEST_F(NativeEdit, TheBoxTakesTheFieldsPasswordAlignmentAndSelection) {
    struct Case {
        const wchar_t* field;
        DWORD styles;  // of ES_PASSWORD, ES_CENTER, ES_RIGHT
        DWORD selectionFrom;
    };
    // Each box is opened by clicking its field, so the earlier box closes and the search for a new
    // one still finds exactly one.
    const Case cases[] = {
        {L"plain", 0, 2},
        {L"secret", ES_PASSWORD, 2},
        {L"centred", ES_CENTER, 0},
        {L"selectall", 0, 0},  // all of "all of it" selected
    };
    for (const Case& c : cases) {
        HWND box = Open(c.field);
        ASSERT_NE(box, nullptr) << c.field;
        const DWORD style = static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE));
        EXPECT_EQ(style & (ES_PASSWORD | ES_CENTER | ES_RIGHT), c.styles) << c.field;
        EXPECT_TRUE(style & ES_AUTOHSCROLL) << c.field;
        DWORD from = 0, to = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, c.selectionFrom) << c.field;
        // The selection always ends at the text's end: a caret at the end for plain and secret,
        // everything selected for selectall, and 0 to 0 for the empty centred field.
        EXPECT_EQ(to, static_cast<DWORD>(GetWindowTextLengthW(box))) << c.field;
    }
}

TEST_F(NativeEdit, EveryChangeInTheBoxReachesTheFieldAsTextChanged) {
    HWND box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    // Adds c and the ideograph, then backspace removes the ideograph. Each of the three changes is
    // reported, leaving abc.
    for (wchar_t c : std::wstring(L"c中")) PostMessageW(box, WM_CHAR, c, 1);
    PostMessageW(box, WM_CHAR, L'\b', 1);
    ASSERT_TRUE(Pump(frame.GetHWND()));
    EXPECT_EQ(Field(L"plain")->GetText(), L"abc");
    EXPECT_EQ(EditNotes(), std::vector<Recorded>(3, {L"textchanged", L"plain", 0, 0}));

    frame.notes.clear();
    std::vector<std::wstring> seen;
    frame.onNotify = [&](TNotifyMsg& msg) {
        if (msg.type == L"textchanged") seen.push_back(Field(L"plain")->GetText());
    };
    // Sent, not posted, so the box changes and the field hears of it before SendMessageW returns.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"新的文本"));
    // Synchronous: the field had the text when the notification came.
    EXPECT_EQ(seen, std::vector<std::wstring>{L"新的文本"});
    // The limit of six characters holds in the box; what it refuses is no
    // change.
    SendMessageW(box, EM_SETSEL, 4, 4);
    for (wchar_t c : std::wstring(L"xyz")) PostMessageW(box, WM_CHAR, c, 1);
    ASSERT_TRUE(Pump(frame.GetHWND()));
    EXPECT_EQ(Field(L"plain")->GetText(), L"新的文本xy");
    // The refused z adds no text change and no notification.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"新的文本", L"新的文本x", L"新的文本xy"}));
}

TEST_F(NativeEdit, ReturnInTheBoxSendsReturnAndNeverReachesTheText) {
    HWND box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    // Dispatched through the loop, the key also becomes a '\r' character.
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(box, WM_CHAR, L'\r', 1);
    ASSERT_TRUE(Pump(frame.GetHWND()));
    // Only a return notification arrives: the carriage return is not typed into the text, and the
    // box keeps the focus.
    EXPECT_EQ(EditNotes(), (std::vector<Recorded>{{L"return", L"plain", 0, 0}}));
    EXPECT_EQ(TextOf(box), L"ab");
    EXPECT_EQ(Field(L"plain")->GetText(), L"ab");
    EXPECT_EQ(GetFocus(), box);
}

// Tab in the box moves the window's focus on to the next field, whose own
// box opens, and types nothing.
TEST_F(NativeEdit, TabInTheBoxMovesTheFocusOnAndTypesNothing) {
    HWND box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(box, WM_CHAR, L'\t', 1);
    // The next field in order is secret. Its own box takes over, and plain's text is untouched.
    ASSERT_TRUE(PumpUntil(frame.GetHWND(), [&] { return Field(L"secret")->IsFocused(); }));
    EXPECT_EQ(Field(L"plain")->GetText(), L"ab");
    EXPECT_TRUE(EditNotes().empty());
}

TEST_F(NativeEdit, FocusOnAnotherControlClosesTheBoxAndKeepsTheText) {
    HWND box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    // Set before the focus moves, so keeping the text shows the box's contents are saved back to
    // the field on closing.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept"));
    Click(L"go");
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(GetFocus(), parent());
    EXPECT_FALSE(Field(L"plain")->IsFocused());
    EXPECT_EQ(Field(L"plain")->GetText(), L"kept");
}

TEST_F(NativeEdit, FocusTakenByTheSystemClosesTheBoxAndAClickOpensItAgain) {
    HWND box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept"));
    // Focus moved by the system, not by a click on a control, still closes the box and keeps its
    // text.
    SetFocus(parent());
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(Field(L"plain")->GetText(), L"kept");
    EXPECT_EQ(GetFocus(), parent());

    box = Open(L"plain");
    ASSERT_NE(box, nullptr);
    // Opening again shows the saved text, not the skin's ab.
    EXPECT_EQ(TextOf(box), L"kept");
}

TEST_F(NativeEdit, OwnColoursOnlyWithANativeBackgroundColour) {
    struct Case {
        const wchar_t* field;
        COLORREF text;
        COLORREF back;
    };
    // plain has no native background colour, so it gets the system's window colours. coloured gets
    // its skin colours as plain RGB values, without their alpha byte.
    const Case cases[] = {
        {L"plain", GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)},
        {L"coloured", RGB(0x20, 0x40, 0x60), RGB(0xF0, 0xE0, 0xD0)},
    };
    for (const Case& c : cases) {
        HWND box = Open(c.field);
        ASSERT_NE(box, nullptr) << c.field;
        HDC dc = GetDC(box);
        // A colour neither case expects, so the check shows the parent's handler set the text
        // colour.
        SetTextColor(dc, RGB(1, 2, 3));
        // Asks the parent directly, the way the box would before painting, and reads back the
        // brush's fill colour.
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent(), WM_CTLCOLOREDIT,
                                                                 reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(box)));
        LOGBRUSH fill{};
        ASSERT_EQ(GetObjectW(brush, sizeof(fill), &fill), static_cast<int>(sizeof(fill)))
            << c.field;
        EXPECT_EQ(fill.lbColor, c.back) << c.field;
        EXPECT_EQ(GetTextColor(dc), c.text) << c.field;
        ReleaseDC(box, dc);
    }
}

}  // namespace

#endif  // _WIN32
