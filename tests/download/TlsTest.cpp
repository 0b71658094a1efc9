// Every downloader checks the server's certificate: a self-signed one is
// refused, one from an authority the installer trusts is accepted. The HTTPS
// front is socat with certificates openssl makes for the test.
#include <gtest/gtest.h>

#include "DownloadFixtures.h"
#include "download/CurlSetup.h"
#include "platform/CommandLine.h"
#include "platform/Pipe.h"
#include "platform/Socket.h"
#include "support/ScopedProxySetting.h"
#include "support/TestSupport.h"
#include "support/TinyProxy.h"

namespace download_tests {
namespace {

#ifndef _WIN32

// Runs a script through /bin/sh -c and reports whether it exited with 0.
bool Shell(const std::string& script) {
    const std::wstring command =
        L"/bin/sh -c " + platform::QuoteArgument(std::wstring(script.begin(), script.end()));
    return testing_support::RunProgram(command).exitCode == 0;
}

// Both tools are needed: openssl makes the certificates and socat serves them.
bool HaveTools() {
    return Shell("command -v openssl >/dev/null && command -v socat >/dev/null");
}

// An HTTPS front for the package server, ended with the object.
class TlsFront {
public:
    // Binding a loopback listener to port 0 yields a free port, which is closed again so that
    // socat can bind it.
    TlsFront(const std::filesystem::path& cert, const std::filesystem::path& key, int backend) {
        platform::Socket probe = platform::Socket::ListenLoopback(0);
        port_ = probe.LocalPort();
        probe.Close();
        // socat runs in the background while cat reads the shell's stdin. Once stdin closes, cat
        // ends, and the shell kills socat and waits for it.
        const std::string script =
            "socat OPENSSL-LISTEN:" + std::to_string(port_) +
            ",bind=127.0.0.1,reuseaddr,fork,verify=0,cert=" + NarrowPath(cert) +
            ",key=" + NarrowPath(key) + " TCP:127.0.0.1:" + std::to_string(backend) +
            " & pid=$!; cat >/dev/null; kill $pid; wait $pid";
        platform::NativeHandle inRead;
        platform::CreatePipe(inRead, input_);
        platform::SpawnOptions spawn;
        spawn.stdIn = inRead;
        process_.Start(
            L"/bin/sh -c " + platform::QuoteArgument(std::wstring(script.begin(), script.end())),
            spawn);
        // The parent closes the child's read end, so only input_ holds the pipe and closing it
        // gives the child end of file.
        platform::CloseHandle(inRead);
        // Returns once a connection to the port succeeds, that is, once socat listens.
        testing_support::WaitUntil([&] {
            return platform::Socket::ConnectLoopback(static_cast<uint16_t>(port_)).Valid();
        });
    }
    ~TlsFront() {
        // Closing the pipe is what ends socat, through the script's cat, so Wait returns after
        // socat has been killed.
        platform::CloseHandle(input_);
        process_.Wait();
    }
    std::wstring Url(const std::string& path) const {
        return L"https://127.0.0.1:" + std::to_wstring(port_) +
               std::wstring(path.begin(), path.end());
    }

private:
    platform::Process process_;
    platform::NativeHandle input_ = platform::kNoHandle;
    int port_ = 0;
};

class Tls : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveTools()) GTEST_SKIP() << "openssl and socat are needed";
        std::filesystem::create_directory(dir / "root");
        content = MakeContent(2 << 20);
        testing_support::WriteFile(dir / "root" / "p.bin", content);
        const std::string d = NarrowPath(dir.path());
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        ASSERT_TRUE(Shell(
            "cd " + d +
            " && printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' >"
            " ext.cnf && openssl req -x509 " +
            key +
            " -keyout ca.key -out ca.pem -days 2"
            " -subj /CN=QuillmarkTestAuthority 2>/dev/null && openssl req " +
            key +
            " -keyout signed.key -out signed.csr -subj /CN=127.0.0.1 2>/dev/null && openssl x509"
            " -req -in signed.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signed.pem"
            " -days 2 -extfile ext.cnf 2>/dev/null && openssl req -x509 " +
            key +
            " -keyout self.key -out self.pem -days 2 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 2>/dev/null"));
    }
    // Clears the authority file so the next test starts with the system's authorities alone.
    void TearDown() override { SetTrustedAuthorityFile(""); }

    testing_support::ScratchDir dir;
    std::string content;
};

TEST_F(Tls, ASelfSignedServerIsRefusedByEveryDownloader) {
    PackageServer server(dir / "root");
    TlsFront front(dir / "self.pem", dir / "self.key", server.port());
    SetTrustedAuthorityFile(NarrowPath(dir / "ca.pem"));
    for (int type : {1, 2, 3}) {
        EXPECT_EQ(DownloadToEnd(type, front.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_FAIL)
            << type;
        // A refused download must leave no target file behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bin")) << type;
    }
    // The handshake fails before any request passes through socat, so the package server logs
    // nothing.
    EXPECT_TRUE(server.LogLines().empty());
}

TEST_F(Tls, AServerOfATrustedAuthorityIsAccepted) {
    PackageServer server(dir / "root");
    TlsFront front(dir / "signed.pem", dir / "signed.key", server.port());
    // The system's authorities do not know the test's own.
    EXPECT_EQ(DownloadToEnd(3, front.Url("/download/p.bin"), dir / "out.bin").code, DL_CODE_FAIL);
    SetTrustedAuthorityFile(NarrowPath(dir / "ca.pem"));
    for (int type : {1, 2, 3}) {
        EXPECT_EQ(DownloadToEnd(type, front.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_SUCCESS)
            << type;
        EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content) << type;
    }
}

// Through a proxy, HTTPS goes in a CONNECT tunnel and the certificate is
// still the server's to prove: the proxy changes nothing about trust.
TEST_F(Tls, ThroughAProxyTheTunnelKeepsTheCertificateChecks) {
    if (!testing_support::TinyProxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
    PackageServer server(dir / "root");
    TlsFront self(dir / "self.pem", dir / "self.key", server.port());
    // Two fronts on separate ports, both forwarding to the same package server.
    TlsFront signed_(dir / "signed.pem", dir / "signed.key", server.port());
    testing_support::TinyProxy proxy;
    const testing_support::ScopedProxySetting setting(proxy.Url());
    SetTrustedAuthorityFile(NarrowPath(dir / "ca.pem"));
    // Only downloader types 1 and 3 are driven through the proxy.
    for (int type : {1, 3}) {
        EXPECT_EQ(DownloadToEnd(type, self.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_FAIL)
            << type;
        EXPECT_EQ(DownloadToEnd(type, signed_.Url("/download/p.bin"), dir / "out.bin").code,
                  DL_CODE_SUCCESS)
            << type;
        EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content) << type;
    }
    const std::string log = proxy.Log();
    for (const TlsFront* front : {&self, &signed_}) {
        const std::wstring url = front->Url("");
        const std::string hostPort(url.begin() + 8, url.end());
        EXPECT_NE(log.find("CONNECT " + hostPort), std::string::npos) << hostPort << "\n" << log;
    }
}

#else

TEST(Tls, NeedsTheLinuxTools) {
    // Skipped outside Linux, so the suite still reports the test.
    GTEST_SKIP() << "the HTTPS front (openssl, socat) runs on Linux only";
}

#endif

}  // namespace
}  // namespace download_tests
