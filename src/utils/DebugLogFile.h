#pragma once
// The support log: a file that every diagnostic line also goes to, set with
// "-log=FILE". Private to the diagnostic log writer.
#include <string>

namespace Utils {

// Appends the finished line to the support log, if one is open; the lines of
// all threads arrive whole and in the order they were written.
void AppendToDebugLogFile(const std::wstring& line) noexcept;

}  // namespace Utils
