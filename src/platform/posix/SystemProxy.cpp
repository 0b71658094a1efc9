#include "platform/SystemProxy.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

namespace platform {

namespace {

// The first of the variables that is set and not empty.
std::string FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

SystemProxy SystemProxyFor(const std::string& url) {
    SystemProxy result;
    const size_t schemeEnd = url.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // As curl: "http_proxy" only in lower case, since a CGI program's
    // environment may carry a client's "Proxy:" header as HTTP_PROXY.
    if (scheme == "http") {
        result.proxy = FirstSet({"http_proxy"});
    } else if (scheme == "https") {
        result.proxy = FirstSet({"https_proxy", "HTTPS_PROXY"});
    }
    if (result.proxy.empty()) result.proxy = FirstSet({"all_proxy", "ALL_PROXY"});
    if (!result.proxy.empty()) result.noProxy = FirstSet({"no_proxy", "NO_PROXY"});
    return result;
}

}  // namespace platform
