#pragma once
// The lines the client prints, one at a time, each written through at once so
// that a test reading the pipe sees it as soon as it is known.
#include <string>
#include <string_view>

#include "Accessible.h"

namespace a11y_client {

void Print(const std::string& line);

// "TEXT" in UTF-8; quotes inside are left as they are.
std::string Quoted(std::wstring_view text);

// "NAME" "ROLE" STATES "VALUE"
std::string ElementText(const Element& element);

// a11y "NAME" "ROLE" STATES "VALUE" X Y W H
void PrintElement(const Element& element);

// One a11y line for every descendant of object, in the order of the walk,
// placed in the client area of window.
void PrintDescendants(IAccessible& object, HWND window);

// Prints "error CALL 0xHRESULT"; returns the exit code for it.
int Report(const CallFailed& failure);

}  // namespace a11y_client
