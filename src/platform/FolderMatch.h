#pragma once
#include <string>

namespace platform {

// True when two paths name the same folder by their text, the way this
// system's file system matches names: either separator, a separator at the end
// or not, and on Win32 without regard to case. The folders need not exist.
bool SameFolder(const std::wstring& a, const std::wstring& b);

}  // namespace platform
