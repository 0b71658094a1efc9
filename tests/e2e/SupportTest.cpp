// What administrators use: the installer behind a proxy, and the support log
// of a whole run.
#include <fstream>
#include <iterator>

#include "InstallerFixture.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/TinyProxy.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(InstallerTest, TheSupportLogHoldsTheWholeRun) {
    MakePackage("file product.txt installed\nout State=Success\n");
    Configure(3);
    const fs::path log = dir / "support log.txt";
    Launch(platform::QuoteArgument(L"-log=" + log.wstring()));
    Click(0, "defaultInstallBtn");
    WaitInstalled();
    Click(3, "openProduceBtn");
    EXPECT_EQ(ExitCode(), 0u);
    const std::string text = ReadBytes(log);
    // The downloader's and the pipeline's lines, in UTF-8, each ending the Windows way.
    for (const char* line :
         {"(CMTCurlDownloader::RunDown)", "DL_CODE_START\r\n", "DL_CODE_SUCCESS\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text.substr(0, 2000);
    }
    EXPECT_EQ(text.find("\r\r\n"), std::string::npos);
}

// The download and the analytics upload both pass the proxy of the switch.
TEST_F(InstallerTest, InstallsThroughTheProxyOfTheSwitch) {
    if (!testing_support::TinyProxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
    testing_support::TinyProxy proxy;
    MakePackage("file product.txt installed\nout State=Success\n");
    Configure(1);
    Launch(platform::FromUtf8("-proxy=" + proxy.Url()));
    Click(0, "defaultInstallBtn");
    WaitInstalled();
    Click(3, "openProduceBtn");
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_EQ(Downloads().size(), 1u);
    EXPECT_FALSE(Events().empty());
    EXPECT_TRUE(PassedThrough(proxy.Log()));
}

}  // namespace
}  // namespace e2e
