#pragma once
// Case-insensitive names as the Windows profile functions compare them: one
// UTF-16 unit against another through the simple upper-case mapping.
namespace platform::ini {

// The upper case of a character of the Basic Multilingual Plane; every other
// character is its own. Letters outside ASCII never become ASCII ones (the
// dotless i and the long s stay themselves), as in the Windows case table.
wchar_t UpperCase(wchar_t c);

}  // namespace platform::ini
