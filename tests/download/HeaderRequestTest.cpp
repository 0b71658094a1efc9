// The header-only request both libcurl downloaders make before a transfer:
// what it learns from the package server's answers, and what it makes of
// answers that say nothing useful.
#include <gtest/gtest.h>

#include <atomic>

#include "DownloadFixtures.h"
#include "download/CurlHandles.h"
#include "download/HeaderRequest.h"
#include "utils/Encoding.h"
#include "utils/Md5.h"

namespace download_tests {
namespace {

// One answer to check: the expected curl result, HTTP status, whether the status is accepted, and
// the length.
struct HeaderCase {
    const char* name;
    const char* path;  // on the package server; empty for a port nobody listens on (1)
    HeaderMode mode;
    CURLcode performed;
    long status;
    bool accepted;
    double length;  // -2 for "whatever the redirect answer says"
    bool followed;  // the final URL is the package's, not the one asked for
};

// A fresh handle is used for each request. The cancel flag is fixed before the perform, so passing
// true aborts the request. The curl result comes back through performed, since ReadHeaderAnswer
// only reads the handle.
HeaderAnswer Ask(const std::string& url, HeaderMode mode, CURLcode& performed,
                 bool cancelled = false) {
    const CurlHandle handle = NewCurlHandle();
    const std::atomic<bool> cancel{cancelled};
    EXPECT_EQ(SetHeaderRequestOptions(handle.get(), url, mode, cancel), CURLE_OK);
    performed = curl_easy_perform(handle.get());
    return ReadHeaderAnswer(handle.get());
}

TEST(HeaderRequest, LearnsWhatEachAnswerSays) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory(dir / "root");
    const std::string content = MakeContent(300000);
    testing_support::WriteFile(dir / "root" / "p.bin", content);
    const std::string md5 = Utils::Md5::Of(content);
    PackageServer server(dir / "root");

    // Following the redirect gives 200 and the package length; showing it stops at 302. "no
    // length" gives -1, and a refused connection gives status 0 and length -1.
    const HeaderCase cases[] = {
        {"redirect followed", "/download/p.bin", HeaderMode::FollowRedirects, CURLE_OK, 200, true,
         300000, true},
        {"redirect shown", "/download/p.bin", HeaderMode::WithHeaders, CURLE_OK, 302, true, -2,
         false},
        {"no length", "/download/p.bin?nolength=1", HeaderMode::FollowRedirects, CURLE_OK, 200,
         true, -1, true},
        {"not found", "/files/none.bin", HeaderMode::FollowRedirects, CURLE_OK, 404, false, -2,
         false},
        {"server error", "/download/p.bin?status=500", HeaderMode::FollowRedirects, CURLE_OK, 500,
         false, -2, true},
        {"nobody there", "", HeaderMode::FollowRedirects, CURLE_COULDNT_CONNECT, 0, false, -1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path selects port 1, where nothing listens.
        const std::string url = *c.path ? Utils::ToNarrow(server.Url(c.path), Utils::kUtf8CodePage)
                                        : std::string("http://127.0.0.1:1/p.bin");
        CURLcode performed = CURLE_OK;
        const HeaderAnswer answer = Ask(url, c.mode, performed);
        EXPECT_EQ(performed, c.performed);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.StatusAccepted(), c.accepted);
        // -2 skips the length check.
        if (c.length != -2) {
            EXPECT_EQ(answer.length, c.length);
        }
        if (c.followed) {
            EXPECT_NE(answer.finalUrl.find("/files/" + md5 + "/p.bin"), std::string::npos)
                << answer.finalUrl;
            EXPECT_EQ(answer.Md5(), md5);
        } else if (c.performed == CURLE_OK) {
            EXPECT_EQ(answer.finalUrl, url);
        }
    }
    // Header requests never ask for the body.
    for (const auto& line : server.LogLines()) EXPECT_EQ(line.rfind("HEAD ", 0), 0u) << line;
}

// The final answer's validator, after the redirect (whose answer has none),
// and nothing from a server that sends none.
TEST(HeaderRequest, KeepsTheFinalAnswersValidator) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory(dir / "root");
    testing_support::WriteFile(dir / "root" / "p.bin", MakeContent(300000));
    PackageServer withValidators(dir / "root");
    PackageServer without(dir / "root", 0, L"--no-validators");
    CURLcode performed = CURLE_OK;
    const auto url = [](const PackageServer& server) {
        return Utils::ToNarrow(server.Url("/download/p.bin"), Utils::kUtf8CodePage);
    };
    const HeaderAnswer answer = Ask(url(withValidators), HeaderMode::FollowRedirects, performed);
    ASSERT_EQ(performed, CURLE_OK);
    // The server's strong ETag: "<time hex>-<size hex>".
    ASSERT_FALSE(answer.validator.empty());
    EXPECT_EQ(answer.validator.front(), '"');
    // 300000 bytes is 0x493e0, the size part of the ETag.
    EXPECT_NE(answer.validator.find("-493e0\""), std::string::npos) << answer.validator;
    // A server started with --no-validators gives an empty validator.
    EXPECT_EQ(Ask(url(without), HeaderMode::FollowRedirects, performed).validator, "");
}

TEST(HeaderRequest, ACancelledOwnerEndsTheRequest) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory(dir / "root");
    testing_support::WriteFile(dir / "root" / "p.bin", MakeContent(1000));
    PackageServer server(dir / "root");
    CURLcode performed = CURLE_OK;
    const HeaderAnswer answer =
        Ask(Utils::ToNarrow(server.Url("/download/p.bin"), Utils::kUtf8CodePage),
            HeaderMode::FollowRedirects, performed, true);
    // A cancelled request ends with CURLE_ABORTED_BY_CALLBACK and its status is not accepted.
    EXPECT_EQ(performed, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_FALSE(answer.StatusAccepted());
}

TEST(HeaderRequest, NoHandleMeansNoAnswer) {
    // A null handle gives the defaults: empty final URL, length -1 and status 0.
    const HeaderAnswer answer = ReadHeaderAnswer(nullptr);
    EXPECT_TRUE(answer.finalUrl.empty());
    EXPECT_EQ(answer.length, -1.0);
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.StatusAccepted());
}

TEST(CurlHandles, HeaderListsHoldEveryLineInOrder) {
    const CurlHeaderList list = MakeHeaderList({"A: 1", "B: 2", "C: 3"});
    std::vector<std::string> lines;
    for (const curl_slist* item = list.get(); item; item = item->next) lines.push_back(item->data);
    EXPECT_EQ(lines, (std::vector<std::string>{"A: 1", "B: 2", "C: 3"}));
    // An empty list of lines gives a null list.
    EXPECT_EQ(MakeHeaderList({}), nullptr);
}

}  // namespace
}  // namespace download_tests
