// Reads the windows of another process as a screen reader does, through MSAA:
// the tests' view of what the installer tells assistive technology.
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "Accessible.h"
#include "Commands.h"
#include "Output.h"
#include "Watch.h"
// After windows.h, which it builds on.
#include <shellapi.h>

namespace {

using namespace a11y_client;

// Printed to standard error by Usage.
const char kUsage[] = R"(usage: a11y-client tree PID [TITLE]
       a11y-client point PID X Y [--title TITLE]
       a11y-client do PID NAME [--title TITLE]
       a11y-client focus PID NAME [--title TITLE]
       a11y-client watch PID

Looks at the visible top-level windows of process PID (0: of every process),
or only at those titled exactly TITLE.

tree   prints window "TITLE" for every window, then a line for the object of
       its client area and one for each of its descendants, depth first:
         a11y "NAME" "ROLE" STATES "VALUE" X Y W H
       STATES: focused, focusable, checked, unavailable, invisible, pressed as
       they apply, comma-separated, or -; X Y W H in client coordinates.
point  prints the a11y line of the element at client point X Y of the first
       window.
do     does the default action of the first element named NAME:
       done "NAME", or missing "NAME".
focus  gives the first element named NAME the focus:
       focused "NAME", or missing "NAME".
watch  prints ready, then for every focus, value, name, state, show, hide,
       dialogstart and dialogend event of a window or its client area:
         event KIND "NAME" "ROLE" STATES "VALUE"
       or event KIND gone when its window is no more; a dialogstart is
       followed by the a11y lines of the dialog's client area. Ends when
       standard input ends or says quit.

Exit code 0; 1 when there is no such window or element; 2 on bad arguments or
a failed call, which prints error CALL 0xHRESULT.
)";

// Bad arguments share exit code 2 with failed calls.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts only a whole base-10 number: "12" gives 12, while "12x" and "" give nullopt because end
// does not reach the terminator or the text is empty.
std::optional<long> Number(const std::wstring& text) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (text.empty() || *end != L'\0') return std::nullopt;
    return value;
}

// Takes a trailing "--title TITLE" off args.
void TakeTitle(std::vector<std::wstring>& args, Target& target) {
    // Looks only at the last two arguments: "point 0 5 7 --title Setup" shrinks to five arguments
    // and sets the title to Setup.
    if (args.size() < 2 || args[args.size() - 2] != L"--title") return;
    target.title = args.back();
    args.resize(args.size() - 2);
}

std::vector<std::wstring> Arguments() {
    int count = 0;
    // The array comes from the system, which is why it is released with LocalFree after being
    // copied; args[0] is the program itself.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return {};
    std::vector<std::wstring> args(argv, argv + count);
    LocalFree(argv);
    return args;
}

int Run(std::vector<std::wstring> args) {
    // args[1] is the command and args[2] the PID, so fewer than three arguments cannot name
    // either.
    if (args.size() < 3) return Usage();
    const std::wstring command = args[1];
    const std::optional<long> process = Number(args[2]);
    // Rejects negative PIDs before the cast to DWORD.
    if (!process || *process < 0) return Usage();
    Target target{static_cast<DWORD>(*process), std::nullopt};
    // The tree command takes its title by position and is handled before TakeTitle, so "tree 0
    // --title X" falls through to Usage.
    if (command == L"tree" && args.size() <= 4) {
        if (args.size() == 4) target.title = args[3];
        return Tree(target);
    }
    // The watch command takes no title.
    if (command == L"watch" && args.size() == 3) return Watch(target.process);
    // From here on a trailing --title applies to point, do and focus, and it is removed before
    // their argument counts are checked.
    TakeTitle(args, target);
    if (command == L"point" && args.size() == 5) {
        // X and Y stay client coordinates here; Point converts them itself.
        const std::optional<long> x = Number(args[3]), y = Number(args[4]);
        if (!x || !y) return Usage();
        return Point(target, POINT{*x, *y});
    }
    if ((command == L"do" || command == L"focus") && args.size() == 4)
        return Act(target, args[3], command == L"do" ? Action::kDefault : Action::kFocus);
    return Usage();
}

}  // namespace

int main() {
    // The process works in a single-threaded apartment, which is set up before any command makes
    // its COM calls.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Report prints the error line and gives exit code 2.
    if (FAILED(com)) return Report({"CoInitializeEx", com});
    // Stays 2 only if neither Run nor Report assigns a code.
    int code = 2;
    try {
        code = Run(Arguments());
    } catch (const CallFailed& failure) {
        code = Report(failure);
    }
    // Reached only after a successful CoInitializeEx, because a failed initialisation returned
    // above.
    CoUninitialize();
    return code;
}
