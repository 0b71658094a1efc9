// Which proxy a request goes through: the switch, then the file, then the
// system's settings; and which hosts a bypass list sends direct.
#include <gtest/gtest.h>

#include "config/InstallerConfig.h"
#include "config/ProxyRoute.h"
#include "platform/SystemProxy.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ScopedEnvironment;
using testing_support::ScratchDir;
using testing_support::WriteFile;

TEST(ProxySetting, SwitchOverFileOverNothing) {
    ScratchDir dir;
    WriteFile(dir / "VarenInstallerConfig.ini", "[Install]\nProxy=http://file-proxy:3128\n");
    InstallerConfig config;
    LoadConfiguration(config, (dir / "QuillmarkSetup.exe").wstring());
    // The file's Proxy key is loaded as written.
    EXPECT_EQ(config.Proxy, L"http://file-proxy:3128");

    Utils::CommandLineArgs args;
    args.Parse(L"setup.exe -proxy=direct -log=C:\\logs\\setup.log");
    ApplyCommandLine(config, args);
    // The switch replaces the file's value, and "direct" is kept as plain text at this stage.
    EXPECT_EQ(config.Proxy, L"direct");
    EXPECT_EQ(config.LogFile, L"C:\\logs\\setup.log");

    InstallerConfig bare;
    // A folder that does not exist gives no file, so both fields stay empty.
    LoadConfiguration(bare, (dir / "missing" / "QuillmarkSetup.exe").wstring());
    EXPECT_EQ(bare.Proxy, L"");
    EXPECT_EQ(bare.LogFile, L"");
}

TEST(ChooseProxy, AConfiguredValueWinsOverTheSystem) {
    // Whatever the system says (the environment here, the user's Internet
    // settings on Windows), a configured value decides.
    const ScopedEnvironment http(L"http_proxy", L"http://system-proxy:8080");
    const ScopedEnvironment noProxy(L"no_proxy", L"example.com");
    const auto direct = ChooseProxy(L"direct", "http://example.org/p");
    // "direct" gives an empty proxy although http_proxy is set.
    EXPECT_EQ(direct.proxy, "");
    const auto chosen = ChooseProxy(L"http://u:p@office-proxy:3128", "http://example.org/p");
    EXPECT_EQ(chosen.proxy, "http://u:p@office-proxy:3128");
    // A configured proxy brings no bypass list, so no_proxy from the environment is not applied.
    EXPECT_EQ(chosen.noProxy, "");
}

#ifndef _WIN32
TEST(ChooseProxy, TheEnvironmentAsCurlReadsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> environment;
        const char* url;
        const char* proxy;
        const char* noProxy;
    };
    // Lower-case names are read for http, both cases for https; an upper-case HTTPS scheme still
    // counts as https; all_proxy applies only when the scheme's own variable is unset; an empty
    // value counts as unset.
    const std::vector<Case> cases = {
        {"http",
         {{L"http_proxy", L"http://h:1"}, {L"no_proxy", L"a,b"}},
         "http://x/",
         "http://h:1",
         "a,b"},
        // A CGI program's environment carries a client's "Proxy:" header as HTTP_PROXY.
        {"upper-case http ignored", {{L"HTTP_PROXY", L"http://h:1"}}, "http://x/", "", ""},
        {"https upper case", {{L"HTTPS_PROXY", L"http://s:2"}}, "https://x/", "http://s:2", ""},
        {"https not from http", {{L"http_proxy", L"http://h:1"}}, "HTTPS://x/", "", ""},
        {"all_proxy behind",
         {{L"ALL_PROXY", L"http://a:3"}, {L"NO_PROXY", L"*"}},
         "https://x/",
         "http://a:3",
         "*"},
        {"scheme first",
         {{L"all_proxy", L"http://a:3"}, {L"https_proxy", L"http://s:2"}},
         "https://x/",
         "http://s:2",
         ""},
        {"empty is unset", {{L"http_proxy", L""}}, "http://x/", "", ""},
    };
    const wchar_t* names[] = {L"http_proxy", L"HTTP_PROXY", L"https_proxy", L"HTTPS_PROXY",
                              L"all_proxy",  L"ALL_PROXY",  L"no_proxy",    L"NO_PROXY"};
    for (const Case& c : cases) {
        // All eight variables are cleared before each case so the machine's own settings cannot
        // leak in; set is declared after cleared, so it is destroyed first when the iteration
        // ends.
        std::vector<std::unique_ptr<ScopedEnvironment>> cleared;
        for (const wchar_t* name : names) {
            cleared.push_back(std::make_unique<ScopedEnvironment>(name, std::nullopt));
        }
        std::vector<std::unique_ptr<ScopedEnvironment>> set;
        for (const auto& [name, value] : c.environment) {
            set.push_back(std::make_unique<ScopedEnvironment>(name, value));
        }
        const auto route = ChooseProxy(L"", c.url);
        EXPECT_EQ(route.proxy, c.proxy) << c.name;
        EXPECT_EQ(route.noProxy, c.noProxy) << c.name;
    }
}
#endif

TEST(SkipsProxy, CurlsBypassRules) {
    struct Case {
        const char* list;
        const char* host;
        bool skips;
    };
    // A name matches at a dot boundary, so example.com covers dl.example.com but not
    // badexample.com; a leading dot is ignored, case is ignored, commas and spaces both separate
    // entries, empty entries match nothing, IP addresses must match exactly, and brackets around
    // IPv6 entries are dropped.
    const std::vector<Case> cases = {
        {"", "example.com", false},
        {"*", "anything.example", true},
        {"example.com", "example.com", true},
        {"example.com", "dl.example.com", true},
        {"example.com", "badexample.com", false},
        {".example.com", "example.com", true},
        {".example.com", "dl.example.com", true},
        {"EXAMPLE.com", "dl.example.com", true},
        {"other.org, example.com", "example.com", true},
        {"other.org example.com", "example.com", true},
        {"other.org,,", "example.com", false},
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.10", false},
        {"[::1]", "::1", true},
        {"example.com.evil", "example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkipsProxy(c.list, c.host), c.skips) << c.list << " / " << c.host;
    }
}

TEST(UrlHost, HostOnly) {
    // UrlHost drops the scheme, user info, port, path, query and fragment, lower-cases the name
    // and strips IPv6 brackets; text without a scheme still yields its host, and in "h?x=@y" the @
    // after ? is not taken as user info.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"http://Example.COM/p", "example.com"},
        {"https://user:pw@dl.example.com:8443/a?b#c", "dl.example.com"},
        {"http://[::1]:80/", "::1"},
        {"http://127.0.0.1", "127.0.0.1"},
        {"example.com:3128", "example.com"},
        {"http://h?x=@y", "h"},
        {"", ""},
    };
    for (const auto& [url, host] : cases) EXPECT_EQ(platform::UrlHost(url), host) << url;
}

}  // namespace
