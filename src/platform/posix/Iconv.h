#pragma once
// Code-page conversions through iconv, between wchar_t and a code page.
#include <memory>
#include <string>
#include <string_view>

#include <iconv.h>

namespace platform {

// An open conversion, closed when it leaves scope.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

// The conversion between wchar_t and the code page in the given direction,
// which iconv knows as "CP<n>" or by its usual name ("GBK" for 936); null when
// it knows neither.
std::unique_ptr<IconvConverter> OpenCodePage(unsigned codePage, bool toWide);

// Converts the whole input. An input unit (unitBytes long) that cannot be
// converted is skipped and the replacement bytes appended instead, as the
// Win32 calls do; false when iconv fails otherwise.
bool ConvertSkipping(const IconvConverter& converter, std::string_view input, size_t unitBytes,
                     std::string_view replacement, std::string& out);
// The input converted as one piece; false when any of it cannot be.
bool ConvertExactly(const IconvConverter& converter, std::string_view input, std::string& out);

}  // namespace platform
