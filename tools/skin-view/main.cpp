// Opens a skin as a real window, plays a script of input actions against it,
// prints every notification, and takes screenshots: the toolkit's driver for
// tests and for looking at windows.
//   skin-view [--archive FILE.7z | --dir FOLDER] [--script FILE | --first-frame] NAME
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ViewWindow.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StandardStreams.h"
#include "platform/Text.h"
#include "skinui/PaintManager.h"
#include "skinui/Resources.h"
#include "skinui/SkinBuilder.h"

namespace {

using namespace SkinUI;

const char kUsage[] =
    R"(usage: skin-view [--archive FILE.7z | --dir FOLDER] [--script FILE | --first-frame] NAME

Opens the markup NAME as a window and runs the script's actions, one a line:
  click CONTROL        press and release at the centre of the control
  down X Y, move X Y, up X Y
                       the left button and the pointer, client coordinates
  key NAME             Escape, Return, Space, Backspace, Delete, Home, End,
                       Left, Right or Alt+F4
  type TEXT            the text, one character at a time, to the focused control
  select TABS INDEX    selects a child of the tab layout (with its event)
  wait MS              lets the window run for MS milliseconds
  shot FILE.png        the client area as it is on the screen
  hittest X Y          prints "hittest X Y caption" or "hittest X Y client"
  text CONTROL         prints text CONTROL "..."
  state CONTROL        prints state CONTROL and hot, pushed, selected,
                       focused, disabled, hidden as they apply
  close                closes the window (WM_CLOSE, wParam 0)
Every notification prints "notify TYPE "SENDER" WPARAM LPARAM". At the end:
"closed RESULT" (the window's modal result) or "open"; exit code 0, or 1 with
the error when the skin cannot be loaded.
--first-frame prints "first-frame" as soon as the first frame is on the screen
and ends there: what the window benchmark waits for.
)";

void Print(const std::string& line) {
    platform::WriteStandardOutput(line + "\n");
}

bool ReadLines(const std::wstring& path, std::vector<std::wstring>& lines) {
    const std::string utf8 = platform::ToUtf8(path);
    std::ifstream file(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())));
    if (!file) return false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(platform::FromUtf8(line));
    }
    return true;
}

}  // namespace

int main() {
    const std::vector<std::wstring> args = platform::ProcessArguments();
    std::wstring name, archive, folder, scriptFile;
    bool firstFrame = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == L"--archive" && hasValue) {
            archive = args[++i];
        } else if (args[i] == L"--dir" && hasValue) {
            folder = args[++i];
        } else if (args[i] == L"--script" && hasValue) {
            scriptFile = args[++i];
        } else if (args[i] == L"--first-frame") {
            firstFrame = true;
        } else if (name.empty() && !args[i].starts_with(L"--")) {
            name = args[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (name.empty() || (!archive.empty() && !folder.empty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<std::wstring> script;
    if (!scriptFile.empty() && !ReadLines(scriptFile, script)) {
        Print("cannot read " + platform::ToUtf8(scriptFile));
        return 1;
    }

    SetArchiveKind(true);
    const bool zipped = !archive.empty();
    SetResourcePath(zipped           ? platform::FolderPart(archive)
                    : folder.empty() ? platform::FolderPart(platform::ModuleFileName())
                                     : folder);
    const std::wstring zipName = zipped ? platform::FileNamePart(archive) : L"";
    if (zipped) SetResourceZipFile(zipName, true);

    // A skin that cannot be read is reported here, before any window: the
    // window itself would end the program with a message box.
    {
        CPaintManager probe;
        CSkinBuilder builder;
        if (!builder.Create(SkinSource::FromText(name), nullptr, &probe)) {
            Print(platform::ToUtf8(builder.GetMarkup().GetLastErrorMessage()));
            return 1;
        }
    }

    TSkinFrameSettings settings = InstallerFrameSettings(name);
    settings.resourceKind = zipped ? ResourceKind::ZipFile : ResourceKind::File;
    settings.resourceId = 0;
    skin_view::ViewWindow window(settings, zipName, script, firstFrame);
    if (!window.Create(0, L"skin-view", platform::ws::kVisible | platform::ws::kOverlappedWindow,
                       0)) {
        Print("cannot create the window");
        return 1;
    }
    window.CenterWindow();
    if (!script.empty()) window.StartScript();
    const uint32_t result = window.ShowModal();
    Print(platform::IsWindowAlive(window.GetHWND()) ? "open" : "closed " + std::to_string(result));
    return 0;
}
