#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <cwctype>
#include <vector>

#include "platform/SystemProxy.h"
#include "platform/Text.h"

namespace platform {

namespace {

// Strings the WinHTTP calls hand over, freed with GlobalFree.
class GlobalText {
public:
    GlobalText() = default;
    GlobalText(const GlobalText&) = delete;
    GlobalText& operator=(const GlobalText&) = delete;
    ~GlobalText() {
        if (text) GlobalFree(text);
    }
    LPWSTR* Receive() { return &text; }
    std::wstring Get() const { return text ? text : L""; }

private:
    LPWSTR text = nullptr;
};

class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : handle(handle) {}
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    ~InternetHandle() {
        if (handle) WinHttpCloseHandle(handle);
    }
    HINTERNET Get() const { return handle; }

private:
    HINTERNET handle;
};

std::vector<std::wstring> SplitList(const std::wstring& list) {
    std::vector<std::wstring> items;
    std::wstring item;
    for (wchar_t c : list + L";") {
        if (c == L';' || std::iswspace(c)) {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

// The entry of a proxy list ("host:port", "http=host:port;https=host:port")
// that serves the scheme, as a URL.
std::string ProxyForScheme(const std::wstring& list, const std::wstring& scheme) {
    std::wstring chosen;
    for (const std::wstring& entry : SplitList(list)) {
        const size_t equals = entry.find(L'=');
        if (equals == std::wstring::npos) {
            if (chosen.empty()) chosen = entry;
        } else if (entry.substr(0, equals) == scheme) {
            chosen = entry.substr(equals + 1);
            break;
        }
    }
    if (chosen.empty()) return {};
    if (chosen.find(L"://") == std::wstring::npos) chosen = L"http://" + chosen;
    return ToUtf8(chosen);
}

// The bypass list in libcurl's form. "<local>" (names without a dot) has no
// such form; the caller applies it. Patterns with a wildcard inside are left
// out: libcurl only knows whole names and their subdomains.
std::string NoProxyList(const std::wstring& bypass) {
    std::string list;
    for (std::wstring entry : SplitList(bypass)) {
        if (entry == L"<local>") continue;
        if (entry.rfind(L"*.", 0) == 0) entry.erase(0, 1);
        if (entry != L"*" && entry.find(L'*') != std::wstring::npos) continue;
        if (!list.empty()) list += ',';
        list += ToUtf8(entry);
    }
    return list;
}

bool BypassesLocal(const std::wstring& bypass, const std::string& url) {
    for (const std::wstring& entry : SplitList(bypass)) {
        if (entry == L"<local>") return UrlHost(url).find('.') == std::string::npos;
    }
    return false;
}

// Detection that found no script once finds none for the rest of the run; it
// is not asked again, as each attempt waits on DHCP and DNS.
std::atomic<bool> detectionFailed{false};

// What the automatic configuration (a script, or one found by detection)
// gives for the URL; false when it gives nothing usable.
bool AutoProxyFor(const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& settings, const std::string& url,
                  const std::wstring& scheme, SystemProxy& result) {
    InternetHandle session(WinHttpOpen(L"Quillmark", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.Get()) return false;
    WINHTTP_AUTOPROXY_OPTIONS options = {};
    if (settings.lpszAutoConfigUrl) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = settings.lpszAutoConfigUrl;
    }
    if (settings.fAutoDetect && !detectionFailed) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (options.dwFlags == 0) return false;
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info = {};
    const std::wstring wideUrl = FromUtf8(url);
    if (!WinHttpGetProxyForUrl(session.Get(), wideUrl.c_str(), &options, &info)) {
        if (GetLastError() == ERROR_WINHTTP_AUTODETECTION_FAILED) detectionFailed = true;
        return false;
    }
    GlobalText proxy, bypass;
    *proxy.Receive() = info.lpszProxy;
    *bypass.Receive() = info.lpszProxyBypass;
    // The script answered for this URL: a named proxy, or a direct connection.
    if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
        result.proxy = ProxyForScheme(proxy.Get(), scheme);
    }
    return true;
}

}  // namespace

SystemProxy SystemProxyFor(const std::string& url) {
    SystemProxy result;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings = {};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&settings)) return result;
    GlobalText autoConfigUrl, proxy, bypass;
    *autoConfigUrl.Receive() = settings.lpszAutoConfigUrl;
    *proxy.Receive() = settings.lpszProxy;
    *bypass.Receive() = settings.lpszProxyBypass;

    const size_t schemeEnd = url.find("://");
    std::wstring scheme = FromUtf8(schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd));
    for (wchar_t& c : scheme) c = static_cast<wchar_t>(std::towlower(c));
    if ((settings.fAutoDetect || settings.lpszAutoConfigUrl) &&
        AutoProxyFor(settings, url, scheme, result)) {
        return result;
    }
    if (BypassesLocal(bypass.Get(), url)) return result;
    result.proxy = ProxyForScheme(proxy.Get(), scheme);
    if (!result.proxy.empty()) result.noProxy = NoProxyList(bypass.Get());
    return result;
}

}  // namespace platform
