#include "config/ProxyRoute.h"

#include <cctype>

#include "config/InstallerConfig.h"
#include "platform/Text.h"

namespace {

constexpr long kProxyAuthenticationRequired = 407;
constexpr long kFirstRefusal = 300;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The user part of "scheme://user:password@host:port", or npos.
size_t CredentialsEnd(const std::string& proxy) {
    const size_t schemeEnd = proxy.find("://");
    const size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t at = proxy.find('@', start);
    return at < proxy.find('/', start) ? at : std::string::npos;
}

std::string WithoutCredentials(const std::string& proxy) {
    const size_t at = CredentialsEnd(proxy);
    if (at == std::string::npos) return proxy;
    const size_t schemeEnd = proxy.find("://");
    const size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    return proxy.substr(0, start) + proxy.substr(at + 1);
}

bool UsesLogonCredentials() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSPI) != 0;
}

}  // namespace

platform::SystemProxy ChooseProxy(const std::wstring& configured, const std::string& url) {
    if (configured == L"direct") return {};
    if (!configured.empty()) return {platform::ToUtf8(configured), ""};
    return platform::SystemProxyFor(url);
}

bool SkipsProxy(const std::string& noProxy, const std::string& host) {
    size_t start = 0;
    while (start <= noProxy.size()) {
        size_t end = noProxy.find_first_of(", ", start);
        if (end == std::string::npos) end = noProxy.size();
        std::string entry = Lower(Trimmed(noProxy.substr(start, end - start)));
        start = end + 1;
        if (entry == "*") return true;
        if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
        if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']') {
            entry = entry.substr(1, entry.size() - 2);
        }
        if (entry.empty()) continue;
        if (host == entry) return true;
        if (host.size() > entry.size() && host.ends_with(entry) &&
            host[host.size() - entry.size() - 1] == '.') {
            return true;
        }
    }
    return false;
}

CURLcode ApplyProxy(CURL* handle, const std::string& url) {
    const platform::SystemProxy route = ChooseProxy(GetInstallerConfig().Proxy, url);
    int result = curl_easy_setopt(handle, CURLOPT_PROXY, route.proxy.c_str());
    if (route.proxy.empty()) return static_cast<CURLcode>(result);
    result |= curl_easy_setopt(handle, CURLOPT_NOPROXY, route.noProxy.c_str());
    // Authentication is offered, not required: a proxy that asks for nothing
    // never sees it, and one whose scheme libcurl lacks answers 407.
    if (CredentialsEnd(route.proxy) != std::string::npos) {
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    } else if (UsesLogonCredentials()) {
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_NEGOTIATE | CURLAUTH_NTLM);
        // An empty user and password: the logon session's own credentials.
        curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, ":");
    }
    return static_cast<CURLcode>(result);
}

std::wstring ProxyFailure(CURL* handle, int result) {
    char* effective = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective) {
        return {};
    }
    long connectCode = 0;
    long status = 0;
    if (curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &connectCode) != CURLE_OK) {
        connectCode = 0;
    }
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
    std::wstring what;
    if (result == CURLE_COULDNT_RESOLVE_PROXY) {
        what = L"无法解析";
    } else if (result == CURLE_COULDNT_CONNECT) {
        what = L"无法连接";
    } else if (connectCode == kProxyAuthenticationRequired ||
               status == kProxyAuthenticationRequired) {
        what = L"要求认证(407)";
    } else if (connectCode >= kFirstRefusal) {
        what = L"拒绝了CONNECT(" + std::to_wstring(connectCode) + L")";
    } else {
        return {};
    }
    // The same result without a proxy on the way is the server's.
    const std::string url = effective;
    const platform::SystemProxy route = ChooseProxy(GetInstallerConfig().Proxy, url);
    if (route.proxy.empty() || SkipsProxy(route.noProxy, platform::UrlHost(url))) return {};
    return L"代理服务器 " + platform::FromUtf8(WithoutCredentials(route.proxy)) + L" " + what;
}
