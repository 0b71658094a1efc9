// Both libcurl downloaders through a proxy: a real tinyproxy on loopback
// passes them on (its log shows them), a bypass list keeps them off it, and a
// proxy that cannot be reached fails the download with a text that names it.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "DownloadFixtures.h"
#include "config/ProxyRoute.h"
#include "platform/Socket.h"
#include "support/ScopedProxySetting.h"
#include "support/TestSupport.h"
#include "support/TinyProxy.h"

namespace download_tests {
namespace {

using testing_support::ScopedEnvironment;
using testing_support::ScopedProxySetting;
using testing_support::TinyProxy;

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

int UnusedPort() {
    platform::Socket probe = platform::Socket::ListenLoopback(0);
    return probe.LocalPort();
}

class Proxy : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "root");
        content = MakeContent(2 << 20, 7);
        testing_support::WriteFile(dir / "root" / "p.bin", content);
    }

    testing_support::ScratchDir dir;
    std::string content;
};

TEST_F(Proxy, AProxyThatCannotBeReachedIsNamedInTheFailure) {
    PackageServer server(dir / "root");
    const std::string port = std::to_string(UnusedPort());
    struct Case {
        std::string proxy;
        std::wstring named;  // as the failure text shows it
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + port,
         L"LibCurl：代理服务器 http://127.0.0.1:" + Wide(port) + L" 无法连接"},
        // The password never reaches a text that goes to analytics.
        {"http://office:secret@127.0.0.1:" + port,
         L"LibCurl：代理服务器 http://127.0.0.1:" + Wide(port) + L" 无法连接"},
        {"http://proxy.invalid:3128", L"LibCurl：代理服务器 http://proxy.invalid:3128 无法解析"},
    };
    for (const Case& c : cases) {
        const ScopedProxySetting setting(c.proxy);
        for (int type : {1, 3}) {
            const Event last = DownloadToEnd(type, server.Url("/download/p.bin"), dir / "out.bin");
            EXPECT_EQ(last.code, DL_CODE_FAIL) << type << " " << c.proxy;
            EXPECT_EQ(last.text, c.named) << type << " " << c.proxy;
        }
    }
    // Nothing went round the proxy.
    EXPECT_TRUE(server.LogLines().empty());
}

#ifdef _WIN32

// The current user's Internet settings hold a fixed proxy, an automatic
// configuration script or both while it lives (the "DefaultConnectionSettings"
// record that WinHTTP reads), then what was there.
class ScopedInternetProxy {
public:
    ScopedInternetProxy(const std::string& proxy, const std::string& bypass,
                        const std::string& script = "") {
        const auto saved = testing_support::RunProgram(L"reg query " + kKey + L" /v " + kValue);
        const size_t type = saved.output.find("REG_BINARY");
        if (saved.exitCode == 0 && type != std::string::npos) {
            std::istringstream rest(saved.output.substr(type + 10));
            rest >> saved_;
        }
        // Magic, a zero, the flags (direct, proxy, script), then each text after its length.
        const uint32_t flags = 1 | (proxy.empty() ? 0 : 2) | (script.empty() ? 0 : 4);
        std::string record = "4600000000000000" + Hex32(flags);
        for (const std::string& text : {proxy, bypass, script}) {
            record += Hex32(static_cast<uint32_t>(text.size()));
            for (unsigned char c : text) record += Hex8(c);
        }
        record += std::string(32, '0');
        Set(record);
    }
    ~ScopedInternetProxy() {
        if (saved_.empty()) {
            testing_support::RunProgram(L"reg delete " + kKey + L" /v " + kValue + L" /f");
        } else {
            Set(saved_);
        }
    }

private:
    static std::string Hex8(unsigned value) {
        const char* digits = "0123456789abcdef";
        return {digits[(value >> 4) & 15], digits[value & 15]};
    }
    static std::string Hex32(uint32_t value) {
        std::string hex;
        for (int i = 0; i < 4; ++i) hex += Hex8((value >> (8 * i)) & 255);
        return hex;
    }
    void Set(const std::string& record) const {
        const auto result = testing_support::RunProgram(L"reg add " + kKey + L" /v " + kValue +
                                                        L" /t REG_BINARY /f /d " + Wide(record));
        if (result.exitCode != 0) throw std::runtime_error("reg add failed: " + result.output);
    }

    inline static const std::wstring kKey =
        L"\"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
        L"Settings\\Connections\"";
    inline static const std::wstring kValue = L"DefaultConnectionSettings";
    std::string saved_;
};

// A proxy that asks for the user's logon gets it by Negotiate or NTLM, both
// through SSPI: the libcurl the installer is built with must carry all three.
TEST(ProxyAuthentication, TheLogonCanAnswerNegotiateAndNtlm) {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->features & CURL_VERSION_SSPI, 0) << "SSPI";
    EXPECT_NE(info->features & CURL_VERSION_SPNEGO, 0) << "Negotiate";
    EXPECT_NE(info->features & CURL_VERSION_NTLM, 0) << "NTLM";
}

TEST_F(Proxy, TheUsersInternetSettingsAreTheSystemsProxy) {
    PackageServer server(dir / "root");
    const std::string proxy = "127.0.0.1:" + std::to_string(UnusedPort());
    const ScopedInternetProxy settings(proxy, "<local>;*.example.com");
    const ScopedProxySetting setting("");
    const auto route = ChooseProxy(L"", "http://127.0.0.1/");
    EXPECT_EQ(route.proxy, "http://" + proxy);
    EXPECT_EQ(route.noProxy, ".example.com");
    EXPECT_EQ(ChooseProxy(L"", "http://intranet/").proxy, "");
    for (int type : {1, 3}) {
        EXPECT_EQ(DownloadToEnd(type, server.Url("/download/p.bin"), dir / "out.bin").text,
                  L"LibCurl：代理服务器 http://" + Wide(proxy) + L" 无法连接")
            << type;
    }
    EXPECT_TRUE(server.LogLines().empty());
}

#endif

std::string Joined(const std::vector<std::string>& hosts, char separator) {
    std::string list;
    for (const std::string& host : hosts) {
        if (!list.empty()) list += separator;
        list += host;
    }
    return list;
}

// The system's proxy for this user while it lives: the Internet settings on
// Windows, the environment elsewhere; hosts in bypass go direct.
#ifdef _WIN32
class ScopedSystemProxy {
public:
    ScopedSystemProxy(const TinyProxy& proxy, const std::vector<std::string>& bypass)
        : settings_(proxy.Url().substr(std::string("http://").size()), Joined(bypass, ';')) {}

private:
    ScopedInternetProxy settings_;
};
#else
class ScopedSystemProxy {
public:
    ScopedSystemProxy(const TinyProxy& proxy, const std::vector<std::string>& bypass)
        : http_(L"http_proxy", Wide(proxy.Url())),
          noProxy_(L"no_proxy", Wide(Joined(bypass, ','))) {}

private:
    ScopedEnvironment http_;
    ScopedEnvironment noProxy_;
};
#endif

class RealProxy : public Proxy {
protected:
    void SetUp() override {
        if (!TinyProxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
        Proxy::SetUp();
    }
};

// The request lines of the proxy's log that name the path.
size_t Passed(const TinyProxy& proxy, const std::string& path) {
    const std::string log = proxy.Log();
    size_t count = 0;
    for (size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(RealProxy, BothLibcurlTypesGoThroughTheSwitchesProxyOrTheSystems) {
    PackageServer server(dir / "root");
    TinyProxy proxy;
    struct Case {
        int type;
        bool fromSystem;
    };
    for (const Case c : {Case{1, false}, Case{3, false}, Case{1, true}, Case{3, true}}) {
        const ScopedProxySetting setting(c.fromSystem ? "" : proxy.Url());
        std::optional<ScopedSystemProxy> system;
        if (c.fromSystem) system.emplace(proxy, std::vector<std::string>{});
        const size_t before = Passed(proxy, "/download/p.bin");
        const size_t bodiesBefore = Passed(proxy, "/files/");
        EXPECT_EQ(DownloadToEnd(c.type, server.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_SUCCESS)
            << c.type;
        EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content) << c.type;
        // The header request and the body both passed the proxy.
        EXPECT_GT(Passed(proxy, "/download/p.bin"), before) << c.type << proxy.Log();
        EXPECT_GT(Passed(proxy, "/files/"), bodiesBefore) << c.type << proxy.Log();
    }
}

TEST_F(RealProxy, TheBypassListKeepsRequestsOffTheProxy) {
    PackageServer server(dir / "root");
    TinyProxy proxy;
    const ScopedProxySetting setting("");
    const ScopedSystemProxy system(proxy, {"localhost", "127.0.0.1"});
    for (int type : {1, 3}) {
        EXPECT_EQ(DownloadToEnd(type, server.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_SUCCESS)
            << type;
    }
    EXPECT_EQ(Passed(proxy, "/download/p.bin"), 0u) << proxy.Log();
    EXPECT_FALSE(server.LogLines().empty());
}

#ifdef _WIN32

// An automatic configuration script in the user's settings decides per URL:
// the package goes through the proxy it names, the script itself direct.
TEST_F(RealProxy, TheUsersConfigurationScriptChoosesTheProxy) {
    PackageServer server(dir / "root");
    TinyProxy proxy;
    testing_support::WriteFile(dir / "root" / "proxy.pac",
                               "function FindProxyForURL(url, host) {\n"
                               "  return url.indexOf('/proxy.pac') >= 0 ? 'DIRECT' : 'PROXY " +
                                   proxy.Url().substr(std::string("http://").size()) + "';\n}\n");
    const std::wstring script = server.Url("/files/proxy.pac");
    const ScopedInternetProxy settings("", "", std::string(script.begin(), script.end()));
    const ScopedProxySetting setting("");
    EXPECT_EQ(ChooseProxy(L"", "http://127.0.0.1/p.bin").proxy, proxy.Url());
    for (int type : {1, 3}) {
        EXPECT_EQ(DownloadToEnd(type, server.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_SUCCESS)
            << type;
        EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content) << type;
    }
    EXPECT_GE(Passed(proxy, "/download/p.bin"), 2u) << proxy.Log();
    EXPECT_EQ(Passed(proxy, "/proxy.pac"), 0u) << proxy.Log();
}

#endif

TEST_F(RealProxy, CredentialsInTheProxyUrlAnswerItsChallenge) {
    PackageServer server(dir / "root");
    TinyProxy proxy("office", "secret");
    for (int type : {1, 3}) {
        {
            const ScopedProxySetting setting(proxy.Url());
            EXPECT_EQ(DownloadToEnd(type, server.Url("/download/p.bin"), dir / "out.bin").text,
                      L"LibCurl：代理服务器 " + Wide(proxy.Url()) + L" 要求认证(407)")
                << type;
        }
        const ScopedProxySetting setting("http://office:secret@127.0.0.1:" +
                                         std::to_string(proxy.port()));
        EXPECT_EQ(DownloadToEnd(type, server.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_SUCCESS)
            << type;
        EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content) << type;
    }
}

// Through a working proxy, a dead server is the server's failure: the text
// stays the downloader's own, so support can tell the two apart.
TEST_F(RealProxy, ADeadServerBehindTheProxyIsNotBlamedOnIt) {
    PackageServer server(dir / "root");
    TinyProxy proxy;
    const ScopedProxySetting setting(proxy.Url());
    const std::wstring url = server.Url("/download/p.bin");
    server.Stop();
    for (int type : {1, 3}) {
        const Event last = DownloadToEnd(type, url, dir / "out.bin");
        EXPECT_EQ(last.code, DL_CODE_FAIL) << type;
        EXPECT_EQ(last.text, L"LibCurl") << type;
    }
    EXPECT_GT(Passed(proxy, "/download/p.bin"), 0u) << proxy.Log();
}

}  // namespace
}  // namespace download_tests
