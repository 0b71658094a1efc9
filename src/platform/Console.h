#pragma once
// Lines for a person who started the program from a console or a script.
// On Win32 a GUI program has no console of its own: its lines go to standard
// output when that is a file or a pipe (UTF-8), else to the console of the
// program that started it, when there is one; with neither they go nowhere.
// Elsewhere they go to standard output in UTF-8.
#include <string_view>

namespace platform {

// Finds where the lines go; call once before the first line.
void OpenConsoleLines();
// One line, its end added; nothing when there is nowhere to write.
void WriteConsoleLine(std::wstring_view line);

}  // namespace platform
