// Opens a skin as a real window, plays a script of input actions against it,
// prints every notification, and takes screenshots: the toolkit's driver for
// tests and for looking at windows. With --message-box the window is one of
// the installer's message boxes, opened by the installer's own code.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScriptPlayer.h"
#include "ViewWindow.h"
#include "platform/ModuleResource.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StandardStreams.h"
#include "platform/Text.h"
#include "skinui/PaintManager.h"
#include "skinui/Resources.h"
#include "skinui/SkinBuilder.h"
#include "ui/MessageBoxWnd.h"

namespace {

using namespace SkinUI;

const char kUsage[] =
    R"(usage: skin-view [--archive FILE.7z | --dir FOLDER | --embedded]
                 [--script FILE | --first-frame] NAME
       skin-view --message-box [--text TEXT] [--caption CAPTION] [--script FILE] NAME

Opens the markup NAME as a window and runs the script's actions, one a line:
)";

const char kUsageEnd[] =
    R"(Every notification prints "notify TYPE "SENDER" WPARAM LPARAM". At the end:
"closed RESULT" (the window's modal result) or "open"; exit code 0, or 1 with
the error when the skin cannot be loaded.
--embedded reads NAME from the skin archive built into skin-view (resource 147
"ZIPRES"), as the installer reads its own.
--message-box shows NAME from that archive as the installer's message box,
over a window of its own, with TEXT and CAPTION when given ("\n" in them is a
line break); the script plays in the box. At the end "open" when the script
left the box open, then "result N", what the box returned.
--first-frame prints "first-frame" as soon as the first frame is on the screen
and ends there: what the window benchmark waits for.
)";

// The window a message box is modal over: a plain one of the main window's size.
const wchar_t kOwnerMarkup[] =
    L"<Window size=\"600,400\"><VerticalLayout bkcolor=\"#FFE8EEF5\"/></Window>";

// Filled by ParseOptions; text and caption stay unset unless given, and only --message-box accepts
// them.
struct Options {
    std::wstring name, archive, folder, scriptFile;
    bool embedded = false;
    bool firstFrame = false;
    bool messageBox = false;
    std::optional<std::wstring> text, caption;
};

void Print(const std::string& line) {
    platform::WriteStandardOutput(line + "\n");
}

// Prints the usage to standard error in three parts, with ScriptPlayer's action lines in the
// middle; exit code 2 keeps bad arguments apart from the 1 returned when a skin fails to load.
int Usage() {
    std::fputs(kUsage, stderr);
    std::fputs(skin_view::kScriptActions, stderr);
    std::fputs(kUsageEnd, stderr);
    return 2;
}

// "\n" stands for the line break a command line cannot easily carry.
std::wstring LineBreaks(std::wstring text) {
    // The search position steps past the inserted pair, so replaced text is not searched again: a,
    // backslash, n, b becomes a, CR, LF, b.
    for (size_t at = 0; (at = text.find(L"\\n", at)) != std::wstring::npos; at += 2)
        text.replace(at, 2, L"\r\n");
    return text;
}

// args[0] is the program and is skipped. A value option counts only when a word follows it, so a
// trailing "--archive" falls through and fails. The first word not starting with "--" is NAME, and
// any other word fails.
bool ParseOptions(const std::vector<std::wstring>& args, Options& options) {
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == L"--archive" && hasValue) {
            options.archive = args[++i];
        } else if (args[i] == L"--dir" && hasValue) {
            options.folder = args[++i];
        } else if (args[i] == L"--script" && hasValue) {
            options.scriptFile = args[++i];
        } else if (args[i] == L"--text" && hasValue) {
            options.text = LineBreaks(args[++i]);
        } else if (args[i] == L"--caption" && hasValue) {
            options.caption = LineBreaks(args[++i]);
        } else if (args[i] == L"--embedded") {
            options.embedded = true;
        } else if (args[i] == L"--message-box") {
            options.messageBox = true;
        } else if (args[i] == L"--first-frame") {
            options.firstFrame = true;
        } else if (options.name.empty() && !args[i].starts_with(L"--")) {
            options.name = args[i];
        } else {
            return false;
        }
    }
    // Booleans add as 0 or 1: "--dir X --embedded" counts 2 and is rejected, because skins can
    // come from only one place.
    const int sources =
        !options.archive.empty() + !options.folder.empty() + (options.embedded ? 1 : 0);
    if (options.name.empty() || sources > 1) return false;
    // A message box always reads from the embedded archive that main opens, so it takes no other
    // source and no --first-frame.
    if (options.messageBox) return sources == 0 && !options.firstFrame;
    return !options.text && !options.caption;
}

// The UTF-8 bytes go in as a u8string so the path is read as UTF-8, not in the narrow code page.
// Lines are appended; an empty file succeeds with none, and only a file that cannot be opened
// fails.
bool ReadLines(const std::wstring& path, std::vector<std::wstring>& lines) {
    const std::string utf8 = platform::ToUtf8(path);
    std::ifstream file(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())));
    if (!file) return false;
    for (std::string line; std::getline(file, line);) {
        // Drops the CR of CRLF files, which getline leaves on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(platform::FromUtf8(line));
    }
    return true;
}

// Opens the archive carried in the program, as the installer's windows do.
bool OpenEmbeddedArchive() {
    // Resource 147 of type ZIPRES in the running module; an empty result means there is none.
    const auto bytes =
        platform::FindModuleResource(nullptr, platform::ResourceIdName(147), L"ZIPRES");
    if (bytes.empty()) return false;
    SetResourceZipMemory(bytes.data(), bytes.size());
    return true;
}

// A skin that cannot be read is reported here, before any window: the window
// itself would end the program with a message box.
bool SkinReadable(const std::wstring& name) {
    // A throwaway paint manager lets the builder parse the markup with no window; on failure the
    // markup's error goes to standard output.
    CPaintManager probe;
    CSkinBuilder builder;
    if (builder.Create(SkinSource::FromText(name), nullptr, &probe)) return true;
    Print(platform::ToUtf8(builder.GetMarkup().GetLastErrorMessage()));
    return false;
}

int ViewSkin(const Options& options, skin_view::ScriptPlayer& player) {
    const bool zipped = !options.archive.empty();
    // Starts from the installer's settings; unless --embedded, the skin comes from the archive
    // file or from loose files, with the resource id cleared.
    TSkinFrameSettings settings = InstallerFrameSettings(options.name);
    if (!options.embedded) {
        settings.resourceKind = zipped ? ResourceKind::ZipFile : ResourceKind::File;
        settings.resourceId = 0;
    }
    // The frame gets only the archive's file name; main has already set its folder as the resource
    // path.
    skin_view::ViewWindow window(settings, zipped ? platform::FileNamePart(options.archive) : L"",
                                 options.firstFrame);
    if (!window.Create(0, L"skin-view", platform::ws::kVisible | platform::ws::kOverlappedWindow,
                       0)) {
        Print("cannot create the window");
        return 1;
    }
    window.CenterWindow();
    // Attached before ShowModal, so the player is in place when the window is laid out and its
    // script can start.
    player.Attach(window.GetHWND(), window.GetPaintManager());
    const uint32_t result = window.ShowModal();
    // A window the loop left alive prints "open"; a closed one prints its modal result.
    Print(platform::IsWindowAlive(window.GetHWND()) ? "open" : "closed " + std::to_string(result));
    return 0;
}

int ShowBox(const Options& options, skin_view::ScriptPlayer& player) {
    // A plain owner window built from kOwnerMarkup; the box is modal over it.
    skin_view::ViewWindow owner({ResourceKind::File, 0, L"", kOwnerMarkup, L"SkinViewOwner"}, L"",
                                false);
    if (!owner.Create(0, L"skin-view", platform::ws::kVisible | platform::ws::kOverlappedWindow,
                      0)) {
        Print("cannot create the window");
        return 1;
    }
    owner.CenterWindow();
    // The observer attaches the player to each box the installer's code opens; clearing it
    // afterwards keeps the captured player reference from being used later.
    SetMessageBoxObserver(
        [&player](CMessageBoxWnd& box) { player.Attach(box.GetHWND(), box.GetPaintManager()); });
    const int result = ShowMessageBox(owner.GetHWND(), options.name, options.text, options.caption);
    SetMessageBoxObserver(nullptr);
    // "open" prints only when the script ran out with the box still up; the result prints either
    // way.
    if (player.LeftWindowOpen()) Print("open");
    Print("result " + std::to_string(result));
    return 0;
}

}  // namespace

int main() {
    Options options;
    if (!ParseOptions(platform::ProcessArguments(), options)) return Usage();
    std::vector<std::wstring> script;
    if (!options.scriptFile.empty() && !ReadLines(options.scriptFile, script)) {
        Print("cannot read " + platform::ToUtf8(options.scriptFile));
        return 1;
    }

    SetArchiveKind(true);
    const bool zipped = !options.archive.empty();
    // Skins are looked up in the archive's folder, else the --dir folder, else the program's own
    // folder.
    SetResourcePath(zipped                   ? platform::FolderPart(options.archive)
                    : options.folder.empty() ? platform::FolderPart(platform::ModuleFileName())
                                             : options.folder);
    if (zipped) SetResourceZipFile(platform::FileNamePart(options.archive), true);
    // --message-box always needs the built-in archive, since the box is read from it as the
    // installer reads its own.
    if ((options.embedded || options.messageBox) && !OpenEmbeddedArchive()) {
        Print("no skin archive in this program");
        return 1;
    }
    if (!SkinReadable(options.name)) return 1;

    skin_view::ScriptPlayer player(std::move(script));
    return options.messageBox ? ShowBox(options, player) : ViewSkin(options, player);
}
