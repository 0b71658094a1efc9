// The Authenticode check of a Windows package, under the build's test
// publisher. A Linux script (started through Wine, as Wine runs Linux
// programs) signs a small program of the build with the publisher's key and
// with certificates made for the cases; the test root is trusted in the
// current user's root store while the tests run (by trust-test-root, which
// ctest runs before them).
#ifdef _WIN32

#include <windows.h>
// After windows.h, which it builds on.
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/CommandLine.h"
#include "platform/PackageSignature.h"
#include "platform/Process.h"
#include "platform/Socket.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Empty when the build trusts real signers only.
const std::string kTestRootKey = QM_AUTHENTICODE_TEST_ROOT_KEY;

// A Linux path as this program sees it.
fs::path FromLinux(const std::string& path) {
    return fs::path("Z:" + path);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The signed programs of authenticode-fixtures.sh, in a folder under /tmp
// that both sides name, and a revocation server that never answers: a
// loopback port that listens, so connections complete, and never reads.
struct Fixtures {
    Fixtures()
        : silentServer(platform::Socket::ListenLoopback(0)),
          linuxDir("/tmp/qm-authenticode-" + std::to_string(platform::CurrentProcessId())),
          dir(FromLinux(linuxDir)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::wstring command = testing_support::kLinuxShell;
        for (const std::string& arg :
             {std::string(QM_AUTHENTICODE_FIXTURES), linuxDir,
              std::to_string(silentServer.LocalPort()), std::string(QM_AUTHENTICODE_TEST_ROOT),
              kTestRootKey, std::string(QM_AUTHENTICODE_TEST_KEY),
              std::string(QM_AUTHENTICODE_PROGRAM)}) {
            command += L" " + platform::QuoteArgument(platform::FromUtf8(arg));
        }
        // Wine gives no handle to wait on for a Linux program: the script
        // ends by creating "ready" or "failed".
        platform::Process script;
        if (!script.Start(command)) throw std::runtime_error("cannot start the fixture script");
        if (!testing_support::WaitUntil(
                [&] { return fs::exists(dir / "ready") || fs::exists(dir / "failed"); }, 120000) ||
            !fs::exists(dir / "ready")) {
            // The end of the tools' output says why (key generation fills
            // the start with progress dots).
            const std::string log = ReadBytes(dir / "failed");
            throw std::runtime_error("authenticode-fixtures.sh failed: " +
                                     log.substr(log.size() - std::min<size_t>(log.size(), 2000)));
        }
        signerKeyId = ReadBytes(dir / "signer.keyid").substr(0, 16);
        otherKeyId = ReadBytes(dir / "other.keyid").substr(0, 16);
        signedBytes = ReadBytes(dir / "signed.exe");
        unsignedBytes = ReadBytes(FromLinux(QM_AUTHENTICODE_PROGRAM));
    }
    ~Fixtures() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    platform::Socket silentServer;
    std::string linuxDir;
    fs::path dir;
    std::string signerKeyId;
    std::string otherKeyId;
    std::string signedBytes;
    std::string unsignedBytes;
};

std::wstring Wide(const fs::path& path) {
    return path.wstring();
}

std::string Flipped(std::string bytes, size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

class Authenticode : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (kTestRootKey.empty()) return;
        try {
            files_ = new Fixtures;
        } catch (const std::exception& error) {
            fixtureError_ = error.what();
        }
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    void SetUp() override {
        if (kTestRootKey.empty()) {
            GTEST_SKIP() << "this build trusts real signers only (QM_AUTHENTICODE_SIGNERS)";
        }
        ASSERT_TRUE(files_) << fixtureError_;
    }
    static Fixtures* files_;
    static std::string fixtureError_;
};
Fixtures* Authenticode::files_ = nullptr;
std::string Authenticode::fixtureError_;

struct Case {
    const char* name;
    std::string (*bytes)(const Fixtures&);
    int code;
    std::string (*detail)(const Fixtures&);  // what the detail starts with
};

std::string FileBytes(const Fixtures& f, const char* name) {
    return ReadBytes(f.dir / name);
}

uint32_t ReadU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Where the signature block starts: the certificate table of the optional
// header's data directory (entry 4), for a 32-bit program.
size_t SignatureOffset(const std::string& program) {
    const uint32_t header = ReadU32(program, 0x3c);
    return ReadU32(program, header + 24 + 96 + 4 * 8);
}

const Case kCases[] = {
    {"signed by the publisher", [](const Fixtures& f) { return f.signedBytes; },
     platform::kSignatureOk, [](const Fixtures& f) { return "signed by " + f.signerKeyId; }},
    {"unsigned", [](const Fixtures& f) { return f.unsignedBytes; },
     static_cast<int>(TRUST_E_NOSIGNATURE),
     [](const Fixtures&) -> std::string { return "no signature ("; }},
    {"a code byte changed after signing",
     [](const Fixtures& f) { return Flipped(f.signedBytes, SignatureOffset(f.signedBytes) / 2); },
     static_cast<int>(TRUST_E_BAD_DIGEST),
     [](const Fixtures&) -> std::string { return "signature does not match ("; }},
    // The last bytes of the block are the signer's RSA signature; the codes of
    // this case and the next are Wine 8's.
    {"a signature byte changed after signing",
     [](const Fixtures& f) { return Flipped(f.signedBytes, f.signedBytes.size() - 100); },
     static_cast<int>(TRUST_E_CERT_SIGNATURE),
     [](const Fixtures&) -> std::string { return "a certificate's signature is not valid ("; }},
    {"truncated into the signature",
     [](const Fixtures& f) { return f.signedBytes.substr(0, f.signedBytes.size() - 1000); },
     static_cast<int>(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)),
     [](const Fixtures&) -> std::string { return "the system refuses the signature ("; }},
    {"truncated to half",
     [](const Fixtures& f) { return f.signedBytes.substr(0, f.signedBytes.size() / 2); },
     static_cast<int>(TRUST_E_NOSIGNATURE),
     [](const Fixtures&) -> std::string { return "no signature ("; }},
    {"another publisher under the trusted root",
     [](const Fixtures& f) { return FileBytes(f, "other.exe"); }, platform::kSignatureUnknownSigner,
     [](const Fixtures& f) { return "signer " + f.otherKeyId + " is not trusted"; }},
    {"the publisher's key under an untrusted root",
     [](const Fixtures& f) { return FileBytes(f, "untrusted.exe"); },
     static_cast<int>(CERT_E_UNTRUSTEDROOT),
     [](const Fixtures&) -> std::string { return "the certificate's root is not trusted ("; }},
    {"the publisher's key in an expired certificate",
     [](const Fixtures& f) { return FileBytes(f, "expired.exe"); },
     static_cast<int>(CERT_E_EXPIRED),
     [](const Fixtures&) -> std::string {
         return "the certificate has expired or is not valid yet (";
     }},
};

TEST_F(Authenticode, EveryCaseGivesItsReason) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path path = files_->dir / "case.exe";
        testing_support::WriteFile(path, c.bytes(*files_));
        const platform::SignatureResult result = platform::PackageSignature().Verify(Wide(path));
        EXPECT_EQ(result.ok, c.code == platform::kSignatureOk);
        EXPECT_EQ(result.code, c.code) << result.detail;
        const std::string start = c.detail(*files_);
        EXPECT_EQ(result.detail.substr(0, start.size()), start) << result.detail;
    }
}

// Revocation comes from the cache only: a certificate whose revocation list
// sits on a server that never answers is checked at once, and accepted.
// (WinVerifyTrust under Wine 8 asks no server at all; a chain built with
// revocation checking there connects even when told to use the cache only,
// and waits for minutes. The check must never build one of its own so.)
TEST_F(Authenticode, NeverWaitsForARevocationServer) {
    auto done = std::make_shared<std::promise<platform::SignatureResult>>();
    std::future<platform::SignatureResult> result = done->get_future();
    const std::wstring path = Wide(files_->dir / "crl.exe");
    // Detached: should the check hang, the test still ends.
    std::thread([done, path] {
        done->set_value(platform::PackageSignature().Verify(path));
    }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the check still waits after 60 s";
    const platform::SignatureResult got = result.get();
    EXPECT_TRUE(got.ok) << got.detail;
    EXPECT_EQ(got.detail, "signed by " + files_->signerKeyId);
}

TEST_F(Authenticode, AFileThatCannotBeOpenedIsUnreadable) {
    for (const fs::path& path : {files_->dir / "missing.exe", files_->dir}) {
        SCOPED_TRACE(path.string());
        const platform::SignatureResult result = platform::PackageSignature().Verify(Wide(path));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.code, platform::kSignatureUnreadable);
        EXPECT_EQ(result.detail, "cannot read the file");
    }
}

}  // namespace
#endif
