#include "download/CurlHelpers.h"

#include "utils/Encoding.h"

std::wstring CurlErrorText(int code) {
    return Utils::ToWide(curl_easy_strerror(static_cast<CURLcode>(code)), Utils::kAnsiCodePage);
}
