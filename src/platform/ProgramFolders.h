#pragma once
#include <string>

namespace platform {

// Where programs are installed for every user: Win32 the 32-bit program-files
// folder (CSIDL_PROGRAM_FILESX86), or the program-files folder
// (CSIDL_PROGRAM_FILES) when the system has no such folder; POSIX
// $HOME/.local/opt. Empty when it cannot be found.
std::wstring ProgramFilesFolder();

}  // namespace platform
