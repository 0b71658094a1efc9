/*
 * Drives a desktop for end-to-end tests through shell scripts. Each helper builds a script, and
 * RunShell writes it to a work folder beside the test program, runs it with the Linux shell, and
 * waits for a status file that the script moves into place at its end. EnsureDisplay starts Xvfb
 * when DISPLAY is unset and sets DISPLAY for the xdotool and import calls that find, click, type
 * into and sample windows. Waiting loops run inside the script itself, so each wait costs one
 * shell start. Under Wine every path must lie on drive Z: so that Linux programs can name it.
 */
#include "Desktop.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    // Reads the whole file; a file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The commands' scripts and outputs, beside the test program (on drive Z:
// under Wine, so that Linux programs can name it), removed at the end.
class WorkFolder {
public:
    WorkFolder()
        : path_(testing_support::ProgramFolder() /
                ("e2e-work-" + std::to_string(platform::CurrentProcessId()))) {
        fs::create_directories(path_);
    }
    ~WorkFolder() {
        // Errors are ignored so that removal at exit cannot throw.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Work() {
    // Created on first use and removed when the program's statics are destroyed.
    static WorkFolder folder;
    return folder.path();
}

std::string Number(int value) {
    return std::to_string(value);
}

// "KEY=VALUE" lines of xdotool's --shell output into places, one per WINDOW.
std::vector<WindowPlace> ParsePlaces(const std::string& output) {
    std::vector<WindowPlace> places;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "WINDOW") {
            places.push_back({value});
            continue;
        }
        if (places.empty()) continue;
        WindowPlace& place = places.back();
        if (key == "X") place.x = std::stoi(value);
        if (key == "Y") place.y = std::stoi(value);
        if (key == "WIDTH") place.width = std::stoi(value);
        if (key == "HEIGHT") place.height = std::stoi(value);
    }
    return places;
}

// A shell function "windows" that prints the ids of the visible windows
// titled exactly title. xdotool's own name search reads the legacy title
// property, which holds no UTF-8, so titles are compared here.
std::string WindowsFunction(const std::string& title) {
    return "windows() {\n  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do\n"
           "    [ \"$(xdotool getwindowname $id 2>/dev/null)\" = " +
           ShellQuote(title) + " ] && echo $id\n  done\n}\n";
}

// One pixel of the screen for import, and its colour in import's text output.
std::string Crop(Point point) {
    return "1x1+" + Number(point.x) + "+" + Number(point.y);
}
// Matches a quoted #RRGGBB colour for grep's basic regular expressions, with the braces escaped.
const char kColourPattern[] = "'#[0-9A-F]\\{6\\}'";

// The colours as " #A #B", for a shell "case".
std::string Joined(const std::vector<std::string>& colours) {
    std::string joined;
    for (const auto& colour : colours) joined += " " + colour;
    return joined;
}

// The head of a shell loop that runs until the time is up; its body checks
// and leaves with "exit 0" or "exec", and ends with a short pause.
std::string Until(int timeoutMs) {
    return "end=$(($(date +%s) + " + Number((timeoutMs + 999) / 1000) +
           "))\nwhile [ $(date +%s) -lt $end ]; do\n";
}

}  // namespace

// Wraps the text in single quotes and turns each ' into '\'' (close, escaped quote, reopen), so
// the shell takes the text literally.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string UnixPath(const fs::path& path) {
#ifdef _WIN32
    const std::wstring text = fs::absolute(path).wstring();
    if (text.size() < 2 || (text[0] != L'Z' && text[0] != L'z') || text[1] != L':') {
        throw std::runtime_error("not on drive Z:, so Linux programs cannot name it: " +
                                 platform::ToUtf8(text));
    }
    // Drops the drive letter and colon, then turns backslashes into slashes: Z:\tmp\a becomes
    // /tmp/a.
    std::string unix = platform::ToUtf8(text.substr(2));
    for (char& c : unix) {
        if (c == '\\') c = '/';
    }
    return unix;
#else
    return platform::ToUtf8(fs::absolute(path).wstring());
#endif
}

ShellResult RunShell(const std::string& command, int timeoutMs) {
    static std::atomic<int> counter{0};
    // Script, output and status share one counter value, so concurrent calls keep their files
    // apart.
    const std::string n = Number(++counter);
    const fs::path script = Work() / ("run-" + n + ".sh");
    const fs::path output = Work() / ("out-" + n + ".txt");
    const fs::path status = Work() / ("status-" + n + ".txt");
    // The status is written under a .part name and then moved, so the status file appears only
    // once it is complete and the wait below never reads half a number.
    const std::string statusPart = ShellQuote(UnixPath(status) + ".part");
    // The command runs in a subshell with both output streams in one file and stdin from
    // /dev/null, so it cannot block on the test's input.
    testing_support::WriteFile(script, "(\n" + command + "\n) >" + ShellQuote(UnixPath(output)) +
                                           " 2>&1 </dev/null\necho $? >" + statusPart + "\nmv " +
                                           statusPart + " " + ShellQuote(UnixPath(status)) + "\n");
    platform::Process shell;
    if (!shell.Start(std::wstring(testing_support::kLinuxShell) + L" " +
                     platform::QuoteArgument(platform::FromUtf8(UnixPath(script))))) {
        throw std::runtime_error("cannot start /bin/sh");
    }
    const bool ended = testing_support::WaitUntil([&] { return fs::exists(status); }, timeoutMs);
#ifndef _WIN32
    // Under Wine the shell has no handle to wait on; its status file is the end.
    if (ended) shell.Wait();
#endif
    ShellResult result;
    result.output = ReadAll(output);
    // On timeout the status is left as ShellResult's default, and only the output written so far
    // is returned.
    if (ended) result.status = std::stoi(ReadAll(status));
    std::error_code ignored;
    for (const auto& file : {script, output, status}) fs::remove(file, ignored);
    return result;
}

void EnsureDisplay() {
    // Becomes true only once DISPLAY is set or Xvfb is up; a throw leaves it false, so a later
    // call tries again.
    static bool ready = false;
    if (ready || !platform::EnvironmentValue(L"DISPLAY").value_or(L"").empty()) {
        ready = true;
        return;
    }
    // Xvfb writes its display number once it accepts clients; a watcher ends
    // it when this program has gone, however it went.
    const fs::path number = Work() / "display.txt";
    const std::string self = Number(static_cast<int>(platform::CurrentProcessId()));
    // With -displayfd 3, Xvfb writes its display number to fd 3, which goes into display.txt. The
    // background loop polls this process with kill -0 every second and kills Xvfb once the process
    // is gone.
    const ShellResult started = RunShell(
        "Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>" + ShellQuote(UnixPath(number)) +
        " >" + ShellQuote(UnixPath(Work() / "xvfb.log")) + " 2>&1 &\nxvfb=$!\n(while kill -0 " +
        self + " 2>/dev/null; do sleep 1; done; kill $xvfb) >/dev/null 2>&1 &");
    if (started.status != 0) throw std::runtime_error("cannot start Xvfb: " + started.output);
    std::string display;
    const bool up = testing_support::WaitUntil(
        [&] {
            display = ReadAll(number);
            // The number is complete only once its newline is written; reading before that could
            // see part of it.
            return !display.empty() && display.back() == '\n';
        },
        kWaitMs);
    if (!up) throw std::runtime_error("Xvfb did not come up: " + ReadAll(Work() / "xvfb.log"));
    // Drops the newline, so display 99 becomes DISPLAY=:99.
    display.pop_back();
    platform::SetEnvironmentValue(L"DISPLAY", L":" + platform::FromUtf8(display));
    ready = true;
}

std::vector<WindowPlace> FindWindows(const std::string& title) {
    const ShellResult found = RunShell(WindowsFunction(title) +
                                       "for id in $(windows); do xdotool getwindowgeometry --shell "
                                       "$id; done");
    return ParsePlaces(found.output);
}

bool WaitForWindow(const std::string& title, WindowPlace& place, int timeoutMs) {
    const ShellResult found =
        RunShell(WindowsFunction(title) + Until(timeoutMs) + "  id=$(windows | head -n 1)\n" +
                 "  [ -n \"$id\" ] && exec xdotool getwindowgeometry --shell $id\n  sleep "
                 "0.1\ndone\nexit 1");
    const auto places = ParsePlaces(found.output);
    if (found.status != 0 || places.empty()) return false;
    place = places.front();
    return true;
}

// Waits until the window exists and the pixel at offset from its top-left shows one of the
// colours, so the window has been drawn rather than just mapped. Evaluating the --shell output
// sets X and Y for the crop.
bool WaitForDrawnWindow(const std::string& title, Point offset,
                        const std::vector<std::string>& colours, WindowPlace& place,
                        int timeoutMs) {
    const ShellResult found = RunShell(
        WindowsFunction(title) + Until(timeoutMs) + "  id=$(windows | head -n 1)\n" +
        "  if [ -n \"$id\" ] && eval \"$(xdotool getwindowgeometry --shell $id)\"; then\n" +
        "    c=$(import -window root -crop 1x1+$((X + " + Number(offset.x) + "))+$((Y + " +
        Number(offset.y) + ")) -depth 8 txt:- | grep -o " + kColourPattern + " | head -n 1)\n" +
        "    case \"" + Joined(colours) + " \" in *\" $c \"*)\n" +
        "      exec xdotool getwindowgeometry --shell $id;;\n    esac\n  fi\n" +
        "  sleep 0.05\ndone\nexit 1");
    const auto places = ParsePlaces(found.output);
    if (found.status != 0 || places.empty()) return false;
    place = places.front();
    return true;
}

bool WaitWindowGone(const std::string& id, int timeoutMs) {
    // Succeeds as soon as xdotool can no longer name the window, or the window is missing from the
    // visible ones.
    return RunShell(Until(timeoutMs) + "  xdotool getwindowname " + id +
                    " >/dev/null 2>&1 || exit 0\n" +
                    "  xdotool search --onlyvisible --name . 2>/dev/null | grep -qx " + id +
                    " || exit 0\n  sleep 0.1\ndone\nexit 1")
               .status == 0;
}

void ClickAt(Point point) {
    const ShellResult clicked =
        RunShell("xdotool mousemove " + Number(point.x) + " " + Number(point.y) + " click 1");
    if (clicked.status != 0) throw std::runtime_error("xdotool click failed: " + clicked.output);
}

void PressKeys(const WindowPlace& window, const std::string& keys) {
    // Waits for focus, capped at 10 seconds by timeout, because xdotool key goes to whichever
    // window has focus.
    const ShellResult pressed = RunShell("timeout 10 xdotool windowfocus --sync " + window.id +
                                         "\nxdotool key --delay 30 " + keys);
    if (pressed.status != 0) throw std::runtime_error("xdotool key failed: " + pressed.output);
}

void TypeText(const WindowPlace& window, const std::string& text) {
    const ShellResult typed = RunShell("timeout 10 xdotool windowfocus --sync " + window.id +
                                       "\nxdotool type --delay 30 " + ShellQuote(text));
    if (typed.status != 0) throw std::runtime_error("xdotool type failed: " + typed.output);
}

std::string PixelColour(Point point) {
    // Returns #RRGGBB with its newline stripped, or an empty string when no colour was found.
    return RunShell("import -window root -crop " + Crop(point) + " -depth 8 txt:- | grep -o " +
                    kColourPattern + " | head -n 1 | tr -d '\\n'")
        .output;
}

bool WaitForColour(Point point, const std::vector<std::string>& colours, int timeoutMs) {
    const std::string wanted = Joined(colours);
    return RunShell(Until(timeoutMs) + "  c=$(import -window root -crop " + Crop(point) +
                    " -depth 8 txt:- | grep -o " + kColourPattern + " | head -n 1)\n" +
                    "  case \"" + wanted + " \" in *\" $c \"*) exit 0;; esac\n" +
                    "  sleep 0.05\ndone\necho \"last colour $c\"\nexit 1")
               .status == 0;
}

void SaveScreenshot(const fs::path& file) {
    // Makes the folder first, so the screenshot file has somewhere to go.
    fs::create_directories(file.parent_path());
    RunShell("import -window root " + ShellQuote(UnixPath(file)));
}

}  // namespace e2e
