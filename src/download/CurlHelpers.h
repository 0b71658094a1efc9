#pragma once
// libcurl's result texts, as the downloaders log them.
#include <string>

#include <curl/curl.h>

// libcurl's text for a result code, as wide text (from the narrow code page).
std::wstring CurlErrorText(int code);
