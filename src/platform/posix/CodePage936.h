#pragma once
// Code page 936 as Windows has it: GBK, whose characters iconv converts, with
// the user-defined and unassigned double-byte codes mapped to private-use
// characters, the euro sign at 0x80, and the Windows rules for bytes that make
// no character.
#include <string>
#include <string_view>

#include "platform/posix/Iconv.h"

namespace platform {

// Bytes to wide text: a lead byte cut off by the end, or followed by a byte
// that cannot trail it, becomes "?" (taking that byte with it, but for NUL).
std::wstring Decode936(std::string_view text, const IconvConverter& fromGbk);
// Wide text to bytes: every UTF-16 unit of a character the code page lacks
// becomes "?", and no character becomes a look-alike.
std::string Encode936(std::wstring_view text, const IconvConverter& toGbk);

}  // namespace platform
