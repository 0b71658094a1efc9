#pragma once
// Random INI files and requests for comparing INI readers and writers: a few
// names used over and over (in other cases and with blanks), so that sections
// and keys repeat, and every construct the profile functions have a rule for.
#include <string>
#include <vector>

#include "Differential.h"

namespace testing_support {

enum class IniEncoding { Ascii, Utf8Bom, Utf16Le, Utf16Be };

struct RandomIniFile {
    IniEncoding encoding = IniEncoding::Ascii;
    std::wstring text;  // the lines, line ends included
    std::string bytes;  // the text in the file's encoding, byte-order mark first
};

// A section or key lookup and what a read returns when nothing is found.
struct IniRequest {
    std::wstring section;
    std::wstring key;
    std::wstring defaultValue;
    size_t bufferSize = 260;
};

// A value to store: a key that WriteProfileString accepts, any text as value.
struct IniWrite {
    std::wstring section;
    std::wstring key;
    std::wstring value;
};

// What the files may hold. Wine's writer writes the whole file anew from what
// it read, which changes lines it was not asked to change: the keys under a
// header without a name ("[ ]") join the section before it, and the blanks in
// front of a NUL in a value are trimmed away. Windows changes only the line it
// writes, as the portable writer does, so files for comparing writes leave
// these two out.
enum class IniContent { Any, KeptByWineRewrite };

class RandomIni : differential::RandomPicks {
public:
    explicit RandomIni(unsigned seed, IniContent content = IniContent::Any)
        : RandomPicks(seed), content_(content) {}

    RandomIniFile File();
    IniRequest Request(IniEncoding encoding);
    IniWrite Write(IniEncoding encoding);

private:
    std::wstring Name(bool unicode);
    std::wstring Blanks(bool unicode);
    std::wstring Value(bool unicode, bool withNul);
    std::wstring Line(bool unicode);

    IniContent content_;
};

}  // namespace testing_support
