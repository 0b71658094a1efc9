// The edit field's text, caret and selection under the edits a user makes.
#include <gtest/gtest.h>

#include <functional>

#include "skinui/EditState.h"

namespace {

using SkinUI::CEditState;
using SkinUI::TEditRules;

// One row of the table: the text the field starts with, an edit that returns whether the text
// changed, the rules it runs under, and the text, caret and changed flag expected afterwards;
// `what` labels any failure.
struct EditCase {
    const char* what;
    std::wstring start;
    std::function<bool(CEditState&, const TEditRules&)> edit;
    TEditRules rules;
    std::wstring text;
    size_t caret;
    bool changed;
};

// Each row gets a fresh CEditState holding only its start text. The expected carets show that
// SetText leaves the caret at the end: "ab" typed with 'c' gives "abc" at 3.
TEST(EditState, EditsTable) {
    const TEditRules plain;
    TEditRules five;
    five.maxChars = 5;
    TEditRules digits;
    digits.numberOnly = true;
    TEditRules readOnly;
    readOnly.readOnly = true;
    // Moves without extending to `from`, then extends to `to`, so `from` is the anchor and `to`
    // the caret. A `from` past `to`, as in select(3, 1), makes a backward selection of the same
    // characters.
    auto select = [](size_t from, size_t to) {
        return [=](CEditState& s) {
            s.MoveTo(from, false);
            s.MoveTo(to, true);
        };
    };
    // Traced example: "abcd" with 1..3 selected loses "bc" to the typed 'X', giving "aXd" with the
    // caret after X at 2. With maxChars 5, a selection frees room, so a full field still takes a
    // letter. A paste keeps only its first line, is cut to the room left ("abc" + "12345" gives
    // "abc12"), and is refused whole when any character breaks numberOnly.
    const EditCase cases[] = {
        {"type at the end", L"ab", [](auto& s, auto& r) { return s.Type(L'c', r); }, plain, L"abc",
         3, true},
        {"type over a selection", L"abcd",
         [&](auto& s, auto& r) {
             select(1, 3)(s);
             return s.Type(L'X', r);
         },
         plain, L"aXd", 2, true},
        {"control characters are not text", L"ab",
         [](auto& s, auto& r) { return s.Type(L'\t', r); }, plain, L"ab", 2, false},
        {"full field refuses", L"abcde", [](auto& s, auto& r) { return s.Type(L'f', r); }, five,
         L"abcde", 5, false},
        {"full field takes over a selection", L"abcde",
         [&](auto& s, auto& r) {
             select(0, 1)(s);
             return s.Type(L'z', r);
         },
         five, L"zbcde", 1, true},
        {"digits only", L"1", [](auto& s, auto& r) { return s.Type(L'a', r); }, digits, L"1", 1,
         false},
        {"read only", L"ab", [](auto& s, auto& r) { return s.Backspace(r); }, readOnly, L"ab", 2,
         false},
        {"backspace at the start", L"ab",
         [](auto& s, auto& r) {
             s.MoveTo(0, false);
             return s.Backspace(r);
         },
         plain, L"ab", 0, false},
        {"backspace in the middle", L"abc",
         [](auto& s, auto& r) {
             s.MoveLeft(false);
             return s.Backspace(r);
         },
         plain, L"ac", 1, true},
        {"delete at the end", L"ab", [](auto& s, auto& r) { return s.Delete(r); }, plain, L"ab", 2,
         false},
        {"delete a selection", L"abcd",
         [&](auto& s, auto& r) {
             select(3, 1)(s);
             return s.Delete(r);
         },
         plain, L"ad", 1, true},
        {"paste keeps the first line", L"x",
         [](auto& s, auto& r) { return s.Paste(L"12\r\n34", r); }, plain, L"x12", 3, true},
        {"paste is cut to the room left", L"abc",
         [](auto& s, auto& r) { return s.Paste(L"12345", r); }, five, L"abc12", 5, true},
        {"paste with a letter into digits", L"1",
         [](auto& s, auto& r) { return s.Paste(L"2a", r); }, digits, L"1", 1, false},
        {"left collapses a selection to its start", L"abcd",
         [&](auto& s, auto&) {
             // With a selection, Left and Right collapse it to its start (1) or its end (3)
             // instead of moving one character. These rows return false themselves, since moving
             // the caret changes no text.
             select(3, 1)(s);
             s.MoveLeft(false);
             return false;
         },
         plain, L"abcd", 1, false},
        {"right collapses a selection to its end", L"abcd",
         [&](auto& s, auto&) {
             select(3, 1)(s);
             s.MoveRight(false);
             return false;
         },
         plain, L"abcd", 3, false},
    };
    for (const EditCase& c : cases) {
        CEditState state;
        state.SetText(c.start);
        EXPECT_EQ(c.edit(state, c.rules), c.changed) << c.what;
        EXPECT_EQ(state.Text(), c.text) << c.what;
        EXPECT_EQ(state.Caret(), c.caret) << c.what;
    }
}

// SelectAll spans 0 to the full length; Type under default rules then replaces that whole span and
// leaves no selection.
TEST(EditState, SelectAllThenTypingReplacesEverything) {
    CEditState state;
    state.SetText(L"C:\\Program Files\\Quillmark");
    state.SelectAll();
    EXPECT_EQ(state.SelectionStart(), 0u);
    EXPECT_EQ(state.SelectionEnd(), state.Text().size());
    EXPECT_TRUE(state.Type(L'D', {}));
    EXPECT_EQ(state.Text(), L"D");
    EXPECT_FALSE(state.HasSelection());
}

}  // namespace
