// The folder chooser where zenity stands for the system's own: a fake zenity
// on the PATH answers as the real one does (the folder on standard output
// and exit code 0, or exit code 1 for Cancel).
#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/Text.h"
#include "skinui/Edit.h"
#include "support/TestSupport.h"
#include "ui/FolderDialog.h"

namespace {

using platform::FolderChoice;

class FolderChooser : public ::testing::Test {
protected:
    // A zenity that records its arguments, one a line, and then runs body.
    void FakeZenity(const std::string& body) {
        const auto path = dir / "zenity";
        testing_support::WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                             (dir / "args").string() + "\"\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
    }
    std::string Arguments() const {
        std::ifstream file(dir / "args");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    FolderChoice Choose() { return ChooseFolderInto(0, edit); }

    testing_support::ScratchDir dir;
    // Only the scratch folder is searched: the real zenity is never found.
    testing_support::ScopedEnvironment path{L"PATH", platform::FromUtf8(dir.path().string())};
    SkinUI::CEditUI edit;
};

TEST_F(FolderChooser, TheChosenFolderBecomesTheText) {
    edit.SetText(L"/old/Quillmark");
    FakeZenity("printf '%s\\n' '/home/用户/My Programs'");
    EXPECT_EQ(Choose(), FolderChoice::Chosen);
    EXPECT_EQ(edit.GetText(), L"/home/用户/My Programs");
    EXPECT_EQ(Arguments(), "--file-selection\n--directory\n--title=选择一个文件夹\n");
}

TEST_F(FolderChooser, CancelChangesNothing) {
    struct Case {
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        {"cancel", "exit 1"},
        // A dialog that could not be shown (no display, say) is no choice.
        {"failure printing a path", "echo /tmp; exit 255"},
        {"success without a folder", "exit 0"},
    };
    for (const Case& c : cases) {
        edit.SetText(L"/old/Quillmark");
        FakeZenity(c.body);
        EXPECT_EQ(Choose(), FolderChoice::Cancelled) << c.name;
        EXPECT_EQ(edit.GetText(), L"/old/Quillmark") << c.name;
    }
}

TEST_F(FolderChooser, WithoutZenityItIsUnavailableAndChangesNothing) {
    edit.SetText(L"/old/Quillmark");
    EXPECT_EQ(Choose(), FolderChoice::Unavailable);
    EXPECT_EQ(edit.GetText(), L"/old/Quillmark");
    // A file named zenity that cannot run is no chooser either.
    testing_support::WriteFile(dir / "zenity", "not a program");
    EXPECT_EQ(Choose(), FolderChoice::Unavailable);
    EXPECT_EQ(edit.GetText(), L"/old/Quillmark");
}

}  // namespace

#endif
