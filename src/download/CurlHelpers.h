#pragma once
// libcurl's result texts, as the downloaders log them.
#include <string>

#include <curl/curl.h>

// libcurl's text for a result code, as wide text (from the narrow code page).
std::wstring CurlErrorText(int code);

// The text of a final failure event: the mechanism, then what the proxy did
// when it was the proxy that failed (see ProxyFailure).
std::wstring FailureText(const std::wstring& proxyFailure);
