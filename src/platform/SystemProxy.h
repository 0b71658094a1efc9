#pragma once
// The proxy the user's own system settings give for a URL, as libcurl takes
// it. Win32: the current user's Internet settings (a fixed proxy with its
// bypass list, or an automatic-configuration script asked about this URL).
// POSIX: the environment, read the way curl reads it.
#include <string>

namespace platform {

struct SystemProxy {
    // "scheme://[user:password@]host:port"; empty for a direct connection.
    std::string proxy;
    // Hosts that skip the proxy, comma-separated: "*" for all, a name also
    // covers its subdomains (libcurl's NOPROXY form).
    std::string noProxy;
};

// A direct connection when the settings cannot be read or name no proxy.
SystemProxy SystemProxyFor(const std::string& url);

// The host part of a URL, lower case, without user, port or the brackets of
// an IPv6 address; empty when there is none.
std::string UrlHost(const std::string& url);

}  // namespace platform
