#ifdef _WIN32
#include "RandomIni.h"

#include "platform/Text.h"

namespace testing_support {
namespace {

// Names that differ in case only, in ASCII. Names beyond ASCII come in one
// case each: Wine matches them case-sensitively, while Microsoft documents
// section names as case-independent, which the portable reader follows (its
// own tests hold it to that).
const wchar_t* const kAsciiNames[] = {L"Install", L"install", L"INSTALL",      L"Other",     L"a",
                                      L"A",       L"k",       L"DownloadType", L"IsCheckNet"};
const wchar_t* const kUnicodeNames[] = {L"\u00c9t\u00e9", L"\u0414\u0430", L"\u5b89\u88c5",
                                        L"\u03a3\u03c3"};

// Blanks of every kind: the ASCII ones and Ctrl-Z are white space to the
// profile functions; the others (no-break and ideographic spaces, U+0085,
// U+200B, U+FEFF, U+2028) only look like it.
const wchar_t* const kAsciiBlanks[] = {L" ", L" ", L"\t", L"\v", L"\f", L"\x1a"};
const wchar_t* const kUnicodeBlanks[] = {L"\u00a0", L"\u3000", L"\u2003", L"\u0085",
                                         L"\u200b", L"\ufeff", L"\u2028"};

const wchar_t* const kAsciiValuePieces[] = {
    L"v",          L"Word",        L" ",     L"\t",   L"\"", L"'",  L"=",
    L";",          L"[",           L"]",     L"0",    L"7",  L"-",  L"+",
    L"0x1F",       L"0X1f",        L"0b101", L"0o17", L"3x", L"x3", L"99999999999",
    L"4294967295", L"-2147483649", L"true",  L"\\",   L"\0"};
const wchar_t* const kUnicodeValuePieces[] = {L"\u00e9", L"\u4e2d\u6587", L"\U0001F600",
                                              L"\u00a0", L"\u3000",       L"\uff11"};

void PutUtf16(std::string& bytes, wchar_t unit, bool bigEndian) {
    const char hi = static_cast<char>((unit >> 8) & 0xFF), lo = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
}

std::string Encode(const std::wstring& text, IniEncoding encoding) {
    switch (encoding) {
        case IniEncoding::Ascii:
            return platform::ToUtf8(text);
        case IniEncoding::Utf8Bom:
            return "\xEF\xBB\xBF" + platform::ToUtf8(text);
        case IniEncoding::Utf16Le:
        case IniEncoding::Utf16Be: {
            const bool bigEndian = encoding == IniEncoding::Utf16Be;
            std::string bytes;
            PutUtf16(bytes, L'\xFEFF', bigEndian);
            for (wchar_t unit : text) PutUtf16(bytes, unit, bigEndian);
            return bytes;
        }
    }
    return {};
}

}  // namespace

std::wstring RandomIni::Name(bool unicode) {
    if (unicode && OneIn(3)) return Pick(kUnicodeNames);
    return Pick(kAsciiNames);
}

std::wstring RandomIni::Blanks(bool unicode) {
    std::wstring blanks;
    for (size_t n = Below(4); n > 0; --n) {
        blanks += unicode && OneIn(4) ? Pick(kUnicodeBlanks) : Pick(kAsciiBlanks);
    }
    return blanks;
}

std::wstring RandomIni::Value(bool unicode, bool withNul) {
    std::wstring value;
    for (size_t n = Below(6); n > 0; --n) {
        const wchar_t* piece =
            unicode && OneIn(4) ? Pick(kUnicodeValuePieces) : Pick(kAsciiValuePieces);
        // The NUL piece is an empty literal to wcslen: add it by hand.
        if (!*piece && withNul) value += L'\0';
        value += piece;
    }
    return value;
}

std::wstring RandomIni::Line(bool unicode) {
    const bool withNul = content_ == IniContent::Any;
    const std::wstring lead = OneIn(2) ? Blanks(unicode) : L"";
    switch (Below(10)) {
        case 0:
        case 1:
        case 2: {  // a section header, sometimes with blanks, nothing or more inside its brackets
            std::wstring header = lead + L"[" + (OneIn(3) ? Blanks(unicode) : L"") +
                                  (OneIn(20) && content_ == IniContent::Any ? L"" : Name(unicode)) +
                                  (OneIn(3) ? Blanks(unicode) : L"");
            switch (Below(8)) {
                case 0:
                    break;  // no closing bracket
                case 1:
                    header += L"] tail";
                    break;
                case 2:
                    header += L"]]";
                    break;
                case 3:
                    header += L"]=v";
                    break;
                default:
                    header += L"]";
            }
            return header + Blanks(unicode);
        }
        case 3:
            return lead + Name(unicode);  // a key without "="
        case 4:
            return lead + (OneIn(2) ? L";" : L"#") + Value(unicode, withNul);
        case 5:
            return lead;
        default:
            return lead + Name(unicode) + Blanks(unicode) + L"=" + Blanks(unicode) +
                   Value(unicode, withNul) + Blanks(unicode);
    }
}

RandomIniFile RandomIni::File() {
    RandomIniFile file;
    file.encoding = static_cast<IniEncoding>(Below(4));
    const bool unicode = file.encoding != IniEncoding::Ascii;
    const wchar_t* const lineEnds[] = {L"\r\n", L"\n", L"\r"};
    const wchar_t* lineEnd = Pick(lineEnds);
    for (size_t n = Below(12); n > 0; --n) {
        file.text += Line(unicode);
        // Now and then a line ends otherwise than the rest of the file.
        file.text += OneIn(8) ? Pick(lineEnds) : lineEnd;
    }
    if (OneIn(3)) file.text += Line(unicode);  // a last line without its end
    file.bytes = Encode(file.text, file.encoding);
    return file;
}

IniRequest RandomIni::Request(IniEncoding encoding) {
    const bool unicode = encoding != IniEncoding::Ascii;
    const wchar_t* const defaults[] = {L"<default>", L"", L"spaced  ", L"  lead"};
    const size_t bufferSizes[] = {260, 260, 260, 1, 2, 3, 4, 5, 8};
    IniRequest request;
    request.section =
        (OneIn(4) ? Blanks(false) : L"") + Name(unicode) + (OneIn(4) ? Blanks(false) : L"");
    request.key =
        (OneIn(4) ? Blanks(false) : L"") + Name(unicode) + (OneIn(4) ? Blanks(false) : L"");
    request.defaultValue = Pick(defaults);
    request.bufferSize = Pick(bufferSizes);
    return request;
}

IniWrite RandomIni::Write(IniEncoding encoding) {
    const bool unicode = encoding != IniEncoding::Ascii;
    IniWrite write;
    write.section = (OneIn(4) ? L" " : L"") + Name(unicode) + (OneIn(4) ? L" " : L"");
    write.key = (OneIn(4) ? L" " : L"") + Name(unicode) + (OneIn(4) ? L" " : L"");
    // A value with a NUL would be cut by the system's call and refused by ours.
    write.value = Value(unicode, false);
    return write;
}

}  // namespace testing_support
#endif
