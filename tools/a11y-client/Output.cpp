/*
 * Turns wide text and Element records into UTF-8 lines and writes each one straight to the
 * standard output handle. Quoted and ElementText build the fields. PrintElement adds the a11y word
 * and the geometry, and PrintDescendants prints one such line per visited element. Report turns a
 * CallFailed into an error line and exit code 2.
 */
#include "Output.h"

#include <cstdio>

namespace a11y_client {

namespace {

// Converts in two passes: the first WideCharToMultiByte call only measures the size, and the
// second fills a buffer of that size.
std::string Utf8(std::wstring_view text) {
    // An empty view returns early rather than making a zero-length conversion call.
    if (text.empty()) return {};
    const int wide = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

void Print(const std::string& line) {
    const std::string bytes = line + "\n";
    std::string_view left = bytes;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    // Writes again until every byte is out; a failed write or a write of zero bytes stops the loop
    // so that it cannot spin.
    while (!left.empty() &&
           WriteFile(out, left.data(), static_cast<DWORD>(left.size()), &written, nullptr) &&
           written != 0) {
        left.remove_prefix(written);
    }
}

std::string Quoted(std::wstring_view text) {
    return "\"" + Utf8(text) + "\"";
}

std::string ElementText(const Element& element) {
    return Quoted(element.name) + " " + Quoted(element.role) + " " + Utf8(element.states) + " " +
           Quoted(element.value);
}

// Example: a11y "OK" "push button" focusable "" 10 20 75 23.
void PrintElement(const Element& element) {
    Print("a11y " + ElementText(element) + " " + std::to_string(element.x) + " " +
          std::to_string(element.y) + " " + std::to_string(element.width) + " " +
          std::to_string(element.height));
}

void PrintDescendants(IAccessible& object, HWND window) {
    VisitDescendants(object, [window](IAccessible& holder, long child) {
        PrintElement(Describe(holder, child, window));
        // Answering false lets the walk go on through every descendant.
        return false;
    });
}

int Report(const CallFailed& failure) {
    // "0x", eight hex digits and the terminator fit in 16 bytes; E_FAIL prints as 0x80004005.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(failure.result));
    Print(std::string("error ") + failure.call + " " + code);
    return 2;
}

}  // namespace a11y_client
