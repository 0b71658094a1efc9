/*
 * Takes a URL's host by cutting away the scheme, then the path, query or fragment, then the user
 * info, then the port.
 */
#include "platform/SystemProxy.h"

#include <cctype>

namespace platform {

std::string UrlHost(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    // A bracketed IPv6 literal keeps its colons: "[::1]:8080" gives "::1".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        host = authority.substr(1, close == std::string::npos ? close : close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace platform
