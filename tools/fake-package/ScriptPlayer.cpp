/*
 * Runs a fake installer or uninstaller from the script appended to its own executable.
 * RunFakeProgram loads that payload, lets a copy started by "linger" only wait, and checks the
 * command line with the caller's predicate. It then takes the target folder from the rest of the
 * line after the folder switch and hands control to PlayScript. PlayScript executes one command
 * per line until exit, an error or the end. Text commands pass through Render for escapes and the
 * current code page, and file commands write only plain names inside the target folder.
 */
#include "ScriptPlayer.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>
#include <thread>

#include "ExitOnEof.h"
#include "Payload.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StandardStreams.h"
#include "platform/Text.h"
#include "utils/Encoding.h"

namespace {

// Shared by PlayScript's commands. It holds the folder that file, args-file and uninst-ep write
// into, the bytes uninst-ep copies, and the full argument list, whose first entry JoinArguments
// and RestAfter skip.
struct ScriptContext {
    std::wstring targetFolder;  // empty when the command line named none
    std::string attachment;
    std::vector<std::wstring> arguments;
};

const std::wstring kLingerSwitch = L"--linger";

// Unlike ReadHex in Payload.cpp this also takes uppercase, so \xAB and \xab give the same byte; -1
// marks a non-digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Literal runs are converted to the code page; \xHH bytes are kept as they are.
std::string Render(const std::string& text, unsigned codePage) {
    // bytes collects finished output and run holds pending literal text. In a non-UTF-8 code page,
    // "é\x41" converts é through wide text into that page, then appends byte 0x41 unchanged.
    std::string bytes;
    std::string run;
    auto flush = [&] {
        if (run.empty()) return;
        bytes += codePage == Utils::kUtf8CodePage
                     ? run
                     : Utils::ToNarrow(platform::FromUtf8(run), codePage);
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that is the last character is kept literally.
        if (text[i] != '\\' || i + 1 == text.size()) {
            run += text[i];
            continue;
        }
        const char e = text[++i];
        if (e == 'n')
            run += '\n';
        else if (e == 'r')
            run += '\r';
        else if (e == 't')
            run += '\t';
        else if (e == '0')
            run += '\0';
        else if (e == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                 HexDigit(text[i + 2]) >= 0) {
            // Flushing first converts the text before the raw byte and keeps the output in order.
            flush();
            bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            run += e;
        }
    }
    flush();
    return bytes;
}

void Complain(const std::string& text) {
    std::fputs((text + "\n").c_str(), stderr);
}

// A name for the target folder: no separators, no way out of it.
bool IsPlainName(const std::string& name) {
    // "a/b", "a\b", "..", "." and "C:x" all fail, as does an empty name.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

// Lines are 64 bytes ("Noise=", 57 x's and a line break), and the last one is cut so the total is
// exact: 100 gives one full line and 36 bytes of the next.
std::string Noise(size_t bytes) {
    std::string noise;
    while (noise.size() < bytes) noise += "Noise=" + std::string(57, 'x') + "\n";
    noise.resize(bytes);
    return noise;
}

// Starts at index 1 to leave out the first entry and joins with single blanks; with nothing after
// it the result is empty.
std::string JoinArguments(const std::vector<std::wstring>& arguments) {
    std::wstring joined;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) joined += L' ';
        joined += arguments[i];
    }
    return platform::ToUtf8(joined);
}

// Waits until the file exists: the test creates it once it has seen what was
// written before, so what follows can never share a read with it.
bool AwaitFile(const std::string& utf8Path) {
    // Errors from exists are ignored and read as "not there yet", so such a path polls every 5 ms
    // for the full 120 seconds and then fails.
    const std::filesystem::path path(std::u8string(utf8Path.begin(), utf8Path.end()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::error_code ignored;
    while (!std::filesystem::exists(path, ignored)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// True when this process is the copy that "linger" started; it has then held
// on and should end.
bool LingerIfAsked(const std::vector<std::wstring>& arguments) {
    // Matches only the exact form "PROGRAM --linger MS" that the linger command builds. A
    // non-numeric MS makes stoi throw, which RunFakeProgram turns into exit code 6.
    if (arguments.size() != 3 || arguments[1] != kLingerSwitch) return false;
    tools::ExitWhenInputEnds();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(arguments[2])));
    return true;
}

// Plays the script and returns the exit code.
int PlayScript(const std::string& script, const ScriptContext& context) {
    // UTF-8 until a codepage line changes it; the setting affects out and put only, since file
    // always renders in UTF-8.
    unsigned codePage = Utils::kUtf8CodePage;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        // Dropping a trailing CR makes scripts with CRLF line ends parse the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        // The command is the text up to the first blank. Numeric arguments go through stoi or
        // stoul, so a non-numeric one throws and ends the run with exit code 6.
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "out") {
            platform::WriteStandardOutput(Render(rest, codePage) + "\n");
        } else if (command == "put") {
            platform::WriteStandardOutput(Render(rest, codePage));
        } else if (command == "pause") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
        } else if (command == "codepage") {
            codePage = static_cast<unsigned>(std::stoul(rest));
        } else if (command == "file" || command == "args-file") {
            // NAME ends at the next blank and TEXT is the rest; args-file ignores TEXT and writes
            // the joined arguments. A missing folder, an unsafe name or a failed write each end
            // the script with exit code 4.
            const size_t blank = rest.find(' ');
            const std::string name = rest.substr(0, blank);
            const std::string given = blank == std::string::npos ? "" : rest.substr(blank + 1);
            const std::string text = command == "args-file" ? JoinArguments(context.arguments)
                                                            : Render(given, Utils::kUtf8CodePage);
            if (context.targetFolder.empty() || !IsPlainName(name) ||
                !WriteWholeFile(platform::JoinPath(context.targetFolder, platform::FromUtf8(name)),
                                text)) {
                Complain("cannot create " + name);
                return 4;
            }
        } else if (command == "uninst-ep") {
            if (context.targetFolder.empty() ||
                !WriteWholeFile(platform::JoinPath(context.targetFolder, L"uninst.ep"),
                                context.attachment)) {
                Complain("cannot write uninst.ep");
                return 4;
            }
        } else if (command == "flood") {
            platform::WriteStandardOutput(Noise(std::stoul(rest)));
        } else if (command == "args") {
            platform::WriteStandardOutput("Message=" + JoinArguments(context.arguments) + "\n");
        } else if (command == "linger") {
            // The copy is given this program's standard output, so whoever reads that output sees
            // it stay open while the copy runs. Its command line quotes the module path and passes
            // rest as the milliseconds.
            platform::SpawnOptions options;
            options.stdOut = platform::StandardOutputHandle();
            platform::Process lingering;
            if (!lingering.Start(L"\"" + platform::ModuleFileName() + L"\" " + kLingerSwitch +
                                     L" " + platform::FromUtf8(rest),
                                 options)) {
                Complain("cannot start the lingering copy");
                return 4;
            }
        } else if (command == "await") {
            if (!AwaitFile(rest)) {
                Complain("waited in vain for " + rest);
                return 7;
            }
        } else if (command == "exit") {
            // Ends at once; lines after it are never read.
            return std::stoi(rest);
        } else {
            Complain("unknown script command: " + command);
            return 5;
        }
    }
    return 0;
}

// The text of the argument that starts with prefix and of every argument after
// it, joined by blanks: how NSIS reads "/D=" and "_?=" to the end of the line.
bool RestAfter(const std::vector<std::wstring>& arguments, const std::wstring& prefix,
               std::wstring& rest) {
    // Arguments "/S", "/D=C:\My", "Apps" give rest "C:\My Apps" for prefix "/D=". Only the first
    // argument with the prefix counts, and rest is left untouched when none matches.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].rfind(prefix, 0) != 0) continue;
        rest = arguments[i].substr(prefix.size());
        for (size_t j = i + 1; j < arguments.size(); ++j) rest += L" " + arguments[j];
        return true;
    }
    return false;
}

// The context of a fake program: its own payload and arguments. False, with a
// line on standard error, when it carries no payload.
bool LoadOwnScript(std::string& script, ScriptContext& context) {
    // Reads its own executable whole; a file that cannot be read and a file without a valid
    // trailer both end here.
    const auto file = ReadWholeFile(platform::ModuleFileName());
    const auto payload = file ? FindPayload(*file) : std::nullopt;
    if (!payload) {
        Complain("no script: make this program with make-fake-package");
        return false;
    }
    script = payload->script;
    context.attachment = payload->attachment;
    context.arguments = platform::ProcessArguments();
    return true;
}

}  // namespace

// Exact and case-sensitive: with name "--flag=" only "--flag=true" and "--flag=false" match.
bool IsFlagSwitch(const std::wstring& argument, const std::wstring& name) {
    return argument == name + L"true" || argument == name + L"false";
}

int RunFakeProgram(bool (*acceptsCommandLine)(const std::vector<std::wstring>&),
                   const char* wrongLine, const std::wstring& folderSwitch) {
    std::string script;
    ScriptContext context;
    if (!LoadOwnScript(script, context)) return 2;
    try {
        // Checked before acceptsCommandLine, so the copy started by linger ends without being
        // checked or playing the script.
        if (LingerIfAsked(context.arguments)) return 0;
        if (!acceptsCommandLine(context.arguments)) {
            platform::WriteStandardOutput(std::string("Error=") + wrongLine + "\n");
            return 3;
        }
        // The result is ignored: without the switch targetFolder stays empty, and file, args-file
        // and uninst-ep then fail with exit code 4.
        RestAfter(context.arguments, folderSwitch, context.targetFolder);
        return PlayScript(script, context);
    } catch (const std::exception&) {
        return 6;
    }
}
