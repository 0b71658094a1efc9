/*
 * Turns libcurl result codes and proxy failure notes into the wide texts that the downloaders log
 * and send in final failure events.
 */
#include "download/CurlHelpers.h"

#include "download/Downloader.h"
#include "utils/Encoding.h"

std::wstring CurlErrorText(int code) {
    return Utils::ToWide(curl_easy_strerror(static_cast<CURLcode>(code)), Utils::kAnsiCodePage);
}

std::wstring FailureText(const std::wstring& proxyFailure) {
    if (proxyFailure.empty()) return kLibCurlText;
    return std::wstring(kLibCurlText) + L"：" + proxyFailure;
}
