#pragma once
// The one place that decides which proxy a libcurl request goes through: the
// switch "-proxy=", then "Proxy" in the configuration file ("direct" in either
// forces a direct connection), then the system's settings, else a direct
// connection. The system downloader follows the system's settings by itself.
#include <string>

#include <curl/curl.h>

#include "platform/SystemProxy.h"

// The route for url under a configured value (InstallerConfig::Proxy); an
// empty proxy is a direct connection.
platform::SystemProxy ChooseProxy(const std::wstring& configured, const std::string& url);

// Whether host skips the proxy under a NOPROXY list, by libcurl's rules: "*"
// covers every host, a name covers itself and its subdomains.
bool SkipsProxy(const std::string& noProxy, const std::string& host);

// The proxy options of the process's route for url: always CURLOPT_PROXY (an
// empty one keeps libcurl from reading the environment on its own), and for a
// proxy its NOPROXY list and authentication: the credentials in its URL with
// any scheme the proxy offers, otherwise the logon's own through SSPI
// (Negotiate, NTLM) where libcurl has it. Never a prompt. Returns the combined
// result of the options a request needs.
CURLcode ApplyProxy(CURL* handle, const std::string& url);

// After a request on handle with its result: when the proxy failed it
// (cannot be resolved or reached, asks for authentication, refuses CONNECT),
// a text that names the proxy, without its credentials; otherwise empty.
std::wstring ProxyFailure(CURL* handle, int result);
