// The publisher's signature, checked at the end of every download type before
// the package may run: a refused package is deleted and fails for good (no
// retry fetches the same bytes again); a signed one passes, checked from the
// bytes as they arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DownloadFixtures.h"
#include "download/PackageCheck.h"
#include "platform/Text.h"
#include "support/PackageSigning.h"
#include "support/TestSupport.h"

namespace download_tests {
namespace {

namespace fs = std::filesystem;

constexpr int kTypes[] = {1, 2, 3};

// A package served under /download/, whose redirect names its MD5, so the
// checksum passes and only the signature decides.
struct Served {
    explicit Served(const std::string& content) {
        fs::create_directory(dir / "root");
        testing_support::WriteFile(dir / "root" / "p.exe", content);
        server = std::make_unique<PackageServer>(dir / "root");
    }
    std::wstring Url() const { return server->Url("/download/p.exe"); }

    testing_support::ScratchDir dir;
    std::unique_ptr<PackageServer> server;
};

TEST(PackageCheck, AnUnsignedPackageFailsForGoodOnEveryType) {
    Served served(MakeContent(3 << 20));
    for (const int type : kTypes) {
        SCOPED_TRACE("type " + std::to_string(type));
        fs::path target = served.dir / "p";
        target += std::to_string(type) + ".exe";
        DownloadRecorder recorder(type, served.Url(), target, CheckTrustedSigner);
        recorder.Start();
        ASSERT_TRUE(recorder.WaitFinal());
        const std::vector<Event> milestones = recorder.Milestones();
        ASSERT_EQ(milestones.size(), 3u);
        EXPECT_EQ(milestones[0].code, DL_CODE_START);
        EXPECT_EQ(milestones[1].code, DL_CODE_MESSAGE);
        EXPECT_EQ(milestones[1].text.rfind(std::wstring(kSignatureFailedText) + L"：", 0), 0u)
            << platform::ToUtf8(milestones[1].text);
        EXPECT_EQ(milestones[2].code, DL_CODE_FAIL);
        EXPECT_EQ(milestones[2].text, kSignatureFailedText);
#ifdef _WIN32
        EXPECT_LT(milestones[2].value, 0.0);  // the system's HRESULT
#else
        EXPECT_EQ(milestones[2].value, platform::kSignatureMissing);
        EXPECT_EQ(milestones[1].text, std::wstring(kSignatureFailedText) + L"：no signature");
#endif
        EXPECT_FALSE(fs::exists(target));
    }
}

#ifndef _WIN32

// The test publisher signs a trailer onto any bytes here; on Windows only a
// program can carry a signature, and the end-to-end tests install signed ones.
std::string Signed(const std::string& content) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "in", content);
    testing_support::SignWithTestPublisher(dir / "in", dir / "out");
    return ReadFileBytes(dir / "out");
}

std::string Flipped(std::string bytes, size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

TEST(PackageCheck, ASignedPackagePassesAndAnAlteredOneIsRefusedOnEveryType) {
    const std::string content = Signed(MakeContent(3 << 20, 7));
    struct Case {
        const char* name;
        std::string served;
        int code;
    };
    const Case cases[] = {
        {"signed", content, platform::kSignatureOk},
        {"a byte of the body changed", Flipped(content, 2 << 20), platform::kSignatureMismatch},
        {"a byte of the signature changed", Flipped(content, content.size() - 40),
         platform::kSignatureMismatch},
    };
    for (const Case& c : cases) {
        Served served(c.served);
        for (const int type : kTypes) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
            const fs::path target = served.dir / "p.exe";
            DownloadRecorder recorder(type, served.Url(), target, CheckTrustedSigner);
            recorder.Start();
            ASSERT_TRUE(recorder.WaitFinal());
            const Event last = recorder.Milestones().back();
            if (c.code == platform::kSignatureOk) {
                EXPECT_EQ(last.code, DL_CODE_SUCCESS);
                EXPECT_TRUE(ReadFileBytes(target) == c.served);
            } else {
                EXPECT_EQ(last.code, DL_CODE_FAIL);
                EXPECT_EQ(last.value, c.code);
                EXPECT_FALSE(fs::exists(target));
            }
        }
    }
}

// A check that alters the file before it looks: only a signature that
// followed the bytes while they arrived still finds the package signed.
platform::SignatureResult CheckAfterAlteringTheFile(const platform::PackageSignature& followed,
                                                    const std::wstring& path) {
    const fs::path file(path);
    std::string bytes = ReadFileBytes(file);
    if (bytes.size() > 1000) bytes[1000] = static_cast<char>(bytes[1000] ^ 0x01);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return followed.Verify(path);
}

TEST(PackageCheck, EveryTypeChecksTheBytesAsTheyArrivedWithoutReadingThemAgain) {
    Served served(Signed(MakeContent(5 << 20, 9)));
    for (const int type : kTypes) {
        SCOPED_TRACE("type " + std::to_string(type));
        DownloadRecorder recorder(type, served.Url(), served.dir / "p.exe",
                                  CheckAfterAlteringTheFile);
        recorder.Start();
        ASSERT_TRUE(recorder.WaitFinal());
        EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_SUCCESS);
    }
}

#endif

}  // namespace
}  // namespace download_tests
