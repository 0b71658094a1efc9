/*
 * Writes diagnostic lines to the debug output channel and the optional log file. DebugLogAt builds
 * one format from the fixed prefix and the call site's message, then formats it with eleven prefix
 * arguments followed by the message's own. Allocation failure drops the line instead of throwing.
 * QualifiedFunctionName reduces a compiler signature to a qualified name, appending one lambda
 * suffix per nested lambda. DEBUG_LOG computes that name once per call site.
 */
#include "utils/DebugLog.h"

#include <new>
#include <string_view>
#include <vector>

#include "platform/DebugOutput.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "utils/DebugLogFile.h"

namespace Utils {

// Its eleven placeholders match, in order, the eleven arguments DebugLogAt places before the
// message's own.
const wchar_t kDebugLogPrefix[] = L"<P%05d><T%05d><%04d-%02d-%02d %02d:%02d:%02d.%03d>(%s)<%04d>: ";

namespace {

// Each line goes to both the debug channel and the log file.
void Emit(const std::wstring& line) {
    platform::OutputDebugLine(line);
    AppendToDebugLogFile(line);
}

}  // namespace

void DebugLog(const wchar_t* joinedFormat, std::initializer_list<FormatArg> args) noexcept {
    // Only allocation failure is caught here.
    try {
        Emit(FormatWide(joinedFormat, args));
    } catch (const std::bad_alloc&) {
        // No memory for the line: it is dropped and the caller goes on.
    }
}

void DebugLogAt(const wchar_t* function, int line, const wchar_t* message,
                std::initializer_list<FormatArg> messageArgs) noexcept {
    try {
        const platform::LocalTime t = platform::GetLocalTime();
        std::wstring joined = kDebugLogPrefix;
        joined += message;
        // The line break is added only when missing, so a message "done" ends as "done\r\n" and
        // one already ending in "\r\n" is not doubled.
        if (!std::wstring_view(joined).ends_with(L"\r\n")) joined += L"\r\n";

        // The order here is process, thread, year, month, day, hour, minute, second, milliseconds,
        // function, line, which is the order of the prefix's placeholders.
        std::vector<FormatArg> args = {platform::CurrentProcessId(),
                                       platform::CurrentThreadId(),
                                       t.year,
                                       t.month,
                                       t.day,
                                       t.hour,
                                       t.minute,
                                       t.second,
                                       t.milliseconds,
                                       function,
                                       line};
        // The message's arguments follow, matching its placeholders after the prefix.
        args.insert(args.end(), messageArgs.begin(), messageArgs.end());
        Emit(FormatWide(joined, args));
    } catch (const std::bad_alloc&) {
    }
}

namespace {

// Index of the bracket that closes the one at open, or npos.
size_t MatchingClose(std::string_view text, size_t open) {
    // '(' pairs with ')', '<' with '>', and any other opening character with ']'.
    const char opening = text[open];
    const char closing = opening == '(' ? ')' : opening == '<' ? '>' : ']';
    int depth = 0;
    // Counting starts at open itself, so depth is 1 there and the match is the bracket that
    // returns depth to 0; for example "(a(b))c" opened at 0 closes at 5.
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) ++depth;
        if (text[i] == closing && --depth == 0) return i;
    }
    return std::string_view::npos;
}

bool StartsLambda(std::string_view rest) {
    return rest.starts_with("<lambda") || rest.starts_with("(lambda") ||
           rest.starts_with("(anonymous class");
}

}  // namespace

std::wstring QualifiedFunctionName(const char* prettyFunction) {
    std::string_view text = prettyFunction;
    // The name ends at the first parameter list that is not part of a template
    // argument; its start is after the last blank outside brackets before that.
    size_t nameStart = 0, nameEnd = text.size();
    int depth = 0;
    // For example, "void ns::C<int>::f(int) const" gives nameStart 5 after "void " and nameEnd at
    // the '(' after f, so the name is "ns::C<int>::f".
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<' || c == '[') {
            // A GCC lambda marker at this point ends the name before it, as in
            // "ns::<lambda(int)>", whose name part is "ns::".
            if (text.substr(i).starts_with("<lambda")) {
                nameEnd = i;
                break;
            }
            // Template and bracket depth keeps blanks and parentheses inside arguments from ending
            // the name or moving its start.
            ++depth;
        } else if (c == '>' || c == ']') {
            --depth;
        } else if (c == '(' && depth == 0) {
            if (text.substr(i).starts_with("(lambda") ||
                text.substr(i).starts_with("(anonymous class")) {
                nameEnd = i;
                break;
            }
            // The parentheses of "operator()" are part of the name, so the scan goes on to the
            // following '(' to find the parameter list.
            if (i > 0 && text.substr(0, i).ends_with("operator")) continue;
            nameEnd = i;
            break;
        } else if (c == ' ' && depth == 0) {
            // A blank after "operator", as in "operator new", does not start a new name.
            if (text.substr(0, i).ends_with("operator")) continue;
            nameStart = i + 1;
        }
    }
    std::string name(text.substr(nameStart, nameEnd - nameStart));
    // Drops the "::" left before a lambda marker, so "ns::" becomes "ns".
    if (name.ends_with("::")) name.resize(name.size() - 2);

    // Lambdas nested in it: "f()::<lambda()>" (GCC) or "f()::(lambda at ...)" (Clang).
    size_t i = nameEnd;
    // The marker that ended the name scan counts as the first lambda.
    int lambdas = StartsLambda(text.substr(nameEnd)) ? 1 : 0;
    while (i < text.size()) {
        size_t scope = text.find("::", i);
        if (scope == std::string_view::npos) break;
        std::string_view rest = text.substr(scope + 2);
        // Each "::" followed by a lambda marker is one more level; for example
        // "main()::<lambda()>" gives one level and the result "main::<lambda>::operator ()".
        if (StartsLambda(rest)) {
            ++lambdas;
            size_t close = MatchingClose(text, scope + 2);
            if (close == std::string_view::npos) break;
            // The search resumes after the marker's closing bracket, so any "::" inside the
            // lambda's own parameters or location is not counted.
            i = close + 1;
        } else {
            i = scope + 2;
        }
    }
    // The signature text is UTF-8 and is widened for the log line.
    std::wstring result = platform::FromUtf8(name);
    // One suffix is added per nesting level, so a lambda inside a lambda in f gives
    // "f::<lambda>::operator ()::<lambda>::operator ()".
    for (int k = 0; k < lambdas; ++k) result += L"::<lambda>::operator ()";
    return result;
}

}  // namespace Utils
