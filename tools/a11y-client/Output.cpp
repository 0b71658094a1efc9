#include "Output.h"

#include <cstdio>

#include "platform/StandardStreams.h"
#include "platform/Text.h"

namespace a11y_client {

void Print(const std::string& line) {
    platform::WriteStandardOutput(line + "\n");
}

std::string Quoted(std::wstring_view text) {
    return "\"" + platform::ToUtf8(text) + "\"";
}

std::string ElementText(const Element& element) {
    return Quoted(element.name) + " " + Quoted(element.role) + " " +
           platform::ToUtf8(element.states) + " " + Quoted(element.value);
}

void PrintElement(const Element& element) {
    Print("a11y " + ElementText(element) + " " + std::to_string(element.x) + " " +
          std::to_string(element.y) + " " + std::to_string(element.width) + " " +
          std::to_string(element.height));
}

void PrintDescendants(IAccessible& object, HWND window) {
    VisitDescendants(object, [window](IAccessible& holder, long child) {
        PrintElement(Describe(holder, child, window));
        return false;
    });
}

int Report(const CallFailed& failure) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(failure.result));
    Print(std::string("error ") + failure.call + " " + code);
    return 2;
}

}  // namespace a11y_client
