/*
 * Opens iconv conversions between wchar_t and a code page and runs them over whole inputs in
 * 4096-byte output chunks. Step is the single iconv call that both converters loop on. E2BIG only
 * means the chunk filled, so they call again. ConvertSkipping steps past an unconvertible unit and
 * goes on, while ConvertExactly stops at the first error. Both reset the conversion state first
 * and end with flushing calls with no input, so a pending shift sequence is written.
 */
#include "platform/posix/Iconv.h"

#include <cerrno>
#include <vector>

namespace platform {
namespace {

// iconv knows most code pages as "CP<n>"; these it knows only by their names.
const char* CommonName(unsigned codePage) {
    switch (codePage) {
        case 936:
            return "GBK";
        case 950:
            return "BIG5";
        case 20127:
            return "ASCII";
        case 20936:
            return "GB2312";
        case 54936:
            return "GB18030";
        case 28591:
            return "ISO-8859-1";
        case 1200:
            return "UTF-16LE";
        case 1201:
            return "UTF-16BE";
        default:
            return nullptr;
    }
}

// One call of iconv over what is left of the input (none: ends a shifted
// state), its output appended; the error it reported, or 0.
int Step(const IconvConverter& converter, char** in, size_t* inLeft, std::string& out) {
    char buffer[4096];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t done = ::iconv(converter.get(), in, inLeft, &outPtr, &outLeft);
    // errno is read right after iconv, before the append can change it.
    const int error = done == static_cast<size_t>(-1) ? errno : 0;
    out.append(buffer, sizeof buffer - outLeft);
    return error;
}

}  // namespace

IconvConverter::~IconvConverter() {
    if (ok()) ::iconv_close(handle_);
}

std::unique_ptr<IconvConverter> OpenCodePage(unsigned codePage, bool toWide) {
    const std::string numbered = "CP" + std::to_string(codePage);
    // "CP<n>" is tried first, then the common name; for example, 936 tries "CP936" and then "GBK".
    // A converter that failed to open is destroyed, and its destructor skips iconv_close.
    for (const char* name : {numbered.c_str(), CommonName(codePage)}) {
        if (!name) continue;
        auto converter = toWide ? std::make_unique<IconvConverter>("WCHAR_T", name)
                                : std::make_unique<IconvConverter>(name, "WCHAR_T");
        if (converter->ok()) return converter;
    }
    return nullptr;
}

bool ConvertSkipping(const IconvConverter& converter, std::string_view input, size_t unitBytes,
                     std::string_view replacement, std::string& out) {
    ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        const int error = Step(converter, &in, &inLeft, out);
        // A filled buffer, or a call that returned with input still left, just loops again.
        if (error == E2BIG || error == 0) continue;
        if (error != EILSEQ && error != EINVAL) return false;
        // EINVAL marks an incomplete unit at the end. Skipping at most what is left keeps inLeft
        // from wrapping, for example when 2 bytes remain and the unit is 4.
        const size_t skip = inLeft < unitBytes ? inLeft : unitBytes;
        in += skip;
        inLeft -= skip;
        out += replacement;
    }
    // The flush repeats while the buffer keeps filling; it succeeds only if it ends without an
    // error.
    while (true) {
        const int error = Step(converter, nullptr, nullptr, out);
        if (error != E2BIG) return error == 0;
    }
}

bool ConvertExactly(const IconvConverter& converter, std::string_view input, std::string& out) {
    ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    int error = 0;
    while (inLeft > 0 && (error == 0 || error == E2BIG)) error = Step(converter, &in, &inLeft, out);
    while (error == 0 || error == E2BIG) {
        error = Step(converter, nullptr, nullptr, out);
        // A clean flush still fails if any input was left unconverted.
        if (error == 0) return inLeft == 0;
    }
    return false;
}

}  // namespace platform
