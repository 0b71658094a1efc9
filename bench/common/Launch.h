#pragma once
// Starting a program for a benchmark and timing it to a line of its output.
#include <string>

namespace bench {

// Which output of the program carries the line.
enum class Stream { Out, Err };

// Starts the command line and returns the seconds until a line of the chosen
// output contained marker, or -1 when it never did. The program is ended
// (SIGTERM) once the line is seen unless it is left to end by itself.
double SecondsUntilLine(const std::wstring& commandLine, const std::string& marker, Stream stream,
                        bool endItThere);

// The folder of the running benchmark program.
std::string ProgramFolder();

}  // namespace bench
