/*
 * Tests the upload side of the SDK: encoding helpers that turn a JSON batch into a form body,
 * RecordStore::Send and Post against a collector process, and RecordStore retrying across FlushAll
 * calls. A body is data_list= (10 bytes), then URL-encoded Base64 of the compressed batch, then
 * &gzip=1 (7 bytes). The tests slice the encoded part out by those two fixed lengths. Send turns
 * an answer into a SendVerdict and writes failures to stderr, which the tests capture. Post gives
 * the raw status, or -1 with curl's error text in the body when no answer comes.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "CollectorProcess.h"
#include "analytics/sdk/BatchEncoding.h"
#include "analytics/sdk/RecordStore.h"
#include "platform/CommandLine.h"
#include "platform/Socket.h"
#include "support/TestSupport.h"

namespace {

using sdk_tests::CollectorProcess;
using telemetry::RecordStore;
using telemetry::SendVerdict;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::ScratchDir;

// Joins record texts with commas into one JSON array, the text that Send and BatchBody take.
std::string Batch(const std::vector<std::string>& records) {
    std::string json = "[";
    for (size_t i = 0; i < records.size(); ++i) json += (i ? "," : "") + records[i];
    return json + "]";
}

// Characters with codes 33 to 122, seeded so each run makes the same text. Quote and backslash
// become '_' so the text can sit inside a JSON string without escaping.
std::string RandomText(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    for (size_t i = 0; i < size; ++i) text += static_cast<char>('!' + random() % 90);
    for (auto& c : text) {
        if (c == '"' || c == '\\') c = '_';
    }
    return text;
}

// Accepts only letters, digits and the escapes %2B, %2F and %3D, the three non-alphanumeric Base64
// symbols once URL-encoded. Example: "Zm8%3D" passes, while "Zm8=" fails at '='.
bool OnlyEncodedBytes(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isalnum(static_cast<unsigned char>(c))) continue;
        if (c != '%' || i + 2 >= text.size()) return false;
        const std::string escape = text.substr(i + 1, 2);
        if (escape != "2B" && escape != "2F" && escape != "3D") return false;
        i += 2;
    }
    return true;
}

// Every batch size leaves a different Base64 tail ("", "=", "=="); the large
// one compresses to more than one 32 KiB output chunk.
TEST(Upload, BodyEncodingRoundTripsThroughTheCollector) {
    ScratchDir dir;
    CollectorProcess collector(dir / "records.txt");
    std::vector<std::string> all;
    const std::vector<std::vector<std::string>> batches = {
        {R"({"a":1})"},
        {R"({"a":12})"},
        {R"({"a":123})"},
        {R"({"s":"\u00e9 \"quoted\" +/="})", R"({"n":-1.5,"t":true,"l":["x","y"]})"},
        {R"({"big":")" + RandomText(8192, 1) + R"("})",
         R"({"big":")" + RandomText(8192, 2) + R"("})",
         R"({"big":")" + RandomText(8192, 3) + R"("})",
         R"({"big":")" + RandomText(8192, 4) + R"("})",
         R"({"big":")" + RandomText(8192, 5) + R"("})"},
    };
    bool sawPadding = false;
    for (const auto& records : batches) {
        auto body = telemetry::encoding::BatchBody(Batch(records));
        ASSERT_TRUE(body);
        ASSERT_EQ(body->rfind("data_list=", 0), 0u);
        // 17 is the 10-byte prefix plus the 7-byte suffix, so the slice below cannot run past the
        // body.
        ASSERT_GE(body->size(), 17u);
        ASSERT_EQ(body->substr(body->size() - 7), "&gzip=1");
        const std::string encoded = body->substr(10, body->size() - 17);
        EXPECT_TRUE(OnlyEncodedBytes(encoded)) << encoded.substr(0, 200);
        // Base64 padding appears as %3D once URL-encoded; at least one of the batch sizes must
        // produce it.
        sawPadding |= encoded.find("%3D") != std::string::npos;
        SendVerdict verdict = RecordStore::Send(collector.Url(), Batch(records)).verdict;
        // A loaded machine (Wine) can let a send's 3-second limit pass before the collector
        // answers: a batch the collector did not store is sent once more, so this stays a
        // test of the encoding. One it stored and answered late still fails here.
        if (verdict == SendVerdict::kTryLater && collector.Records().size() == all.size()) {
            verdict = RecordStore::Send(collector.Url(), Batch(records)).verdict;
        }
        EXPECT_EQ(verdict, SendVerdict::kDelivered);
        // The expected text is each record parsed and dumped by the same JSON library, the form
        // the collector's stored lines are compared in.
        for (const auto& record : records) all.push_back(nlohmann::json::parse(record).dump());
    }
    EXPECT_TRUE(sawPadding);
    EXPECT_EQ(collector.Records(), all);
}

TEST(Upload, GzipUsesTheHighestLevel) {
    // 1000 identical bytes compress to a stream longer than the 10-byte gzip header, so the header
    // bytes checked below exist.
    auto compressed = telemetry::encoding::Gzip(std::string(1000, 'a'));
    ASSERT_TRUE(compressed);
    ASSERT_GT(compressed->size(), 10u);
    // 0x1F 0x8B is the fixed gzip magic number.
    EXPECT_EQ(static_cast<unsigned char>((*compressed)[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>((*compressed)[1]), 0x8B);
    EXPECT_EQ((*compressed)[8], 2);  // XFL: maximum compression
}

TEST(Upload, Base64AndUrlEncodingTables) {
    EXPECT_EQ(telemetry::encoding::Base64(""), "");
    EXPECT_EQ(telemetry::encoding::Base64("f"), "Zg==");
    EXPECT_EQ(telemetry::encoding::Base64("fo"), "Zm8=");
    EXPECT_EQ(telemetry::encoding::Base64("foo"), "Zm9v");
    // These three bytes split into the 6-bit values 62, 63, 62, 63, the last two table entries, so
    // the output shows '+' and '/'.
    EXPECT_EQ(telemetry::encoding::Base64("\xFB\xFF\xBF"), "+/+/");
    // Letters, digits and -._~ pass unchanged. '+', '/', '=', space and each UTF-8 byte become %XX
    // with upper-case hex.
    EXPECT_EQ(telemetry::encoding::UrlEncode("aZ09-._~+/= \xC3\xA9"), "aZ09-._~%2B%2F%3D%20%C3%A9");
}

// options start the collector, message is the exact stderr text expected from Send, and verdict is
// what Send must return.
struct FailureCase {
    const char* name;
    std::vector<std::wstring> options;
    std::string message;
    SendVerdict verdict;
};

// Only 200 delivers; a 4xx refuses the content, except 408 and 429, which
// like every other answer mean "try later".
TEST(Upload, OnlyStatus200CountsAsSent) {
    // The collector's text for a forced status is shared by every case except 204, whose expected
    // message is empty after the colon.
    const std::string injected = "Analytics SDK send failed: injected failure for request 1\n";
    const std::vector<FailureCase> cases = {
        {"no content",
         {L"--status", L"204"},
         "Analytics SDK send failed: \n",
         SendVerdict::kTryLater},
        {"server error", {L"--status", L"500"}, injected, SendVerdict::kTryLater},
        {"unavailable", {L"--status", L"503"}, injected, SendVerdict::kTryLater},
        {"too many requests", {L"--status", L"429"}, injected, SendVerdict::kTryLater},
        {"request timeout", {L"--status", L"408"}, injected, SendVerdict::kTryLater},
        {"not found", {L"--status", L"404"}, injected, SendVerdict::kRefused},
        {"bad request", {L"--status", L"400"}, injected, SendVerdict::kRefused},
        {"too large", {L"--status", L"413"}, injected, SendVerdict::kRefused},
        {"uri too long", {L"--status", L"414"}, injected, SendVerdict::kRefused},
        {"unprocessable", {L"--status", L"422"}, injected, SendVerdict::kRefused},
    };
    // Each case starts a fresh collector, and none of them may store the record.
    for (const auto& c : cases) {
        ScratchDir dir;
        CollectorProcess collector(dir / "records.txt", c.options);
        CaptureStderr();
        const telemetry::SendOutcome outcome = RecordStore::Send(collector.Url(), R"([{"a":1}])");
        EXPECT_EQ(outcome.verdict, c.verdict) << c.name;
        EXPECT_EQ(GetCapturedStderr(), c.message) << c.name;
        EXPECT_TRUE(collector.Records().empty()) << c.name;
    }
}

TEST(Upload, RefusedConnectionReportsTheTransportError) {
    // A port with no listener, so the connection itself is refused.
    const std::string url =
        "http://127.0.0.1:" + std::to_string(sdk_tests::UnusedPort()) + "/sa?project=pc";
    CaptureStderr();
    const telemetry::SendOutcome outcome = RecordStore::Send(url, R"([{"a":1}])");
    // A refused connection is kTryLater with status -1, and stderr carries curl's own error text.
    EXPECT_EQ(outcome.verdict, SendVerdict::kTryLater);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(GetCapturedStderr(), std::string("Analytics SDK send failed: ") +
                                       curl_easy_strerror(CURLE_COULDNT_CONNECT) + "\n");
    const telemetry::HttpResponse response = RecordStore::Post(url, "x");
    EXPECT_EQ(response.status, -1);
}

TEST(Upload, SlowCollectorTimesOutAfterThreeSeconds) {
    ScratchDir dir;
    // The collector answers long after any bound below, so only the timeout can end the request.
    CollectorProcess collector(dir / "records.txt", {L"--delay-ms", L"60000"});
    // The request must end near the three-second limit: no sooner than 2.9 s, and well before the
    // collector's 60-second delay.
    const auto start = std::chrono::steady_clock::now();
    const telemetry::HttpResponse response =
        RecordStore::Post(collector.Url(), "data_list=&gzip=1");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(response.status, -1);
    // On a timeout Post puts curl's error text in the body.
    EXPECT_EQ(response.body, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    EXPECT_LT(took, std::chrono::seconds(30));
}

// The collector is the independent reader of the encoding: it must refuse
// what a careless encoder would produce.
TEST(Upload, CollectorRefusesMalformedBodies) {
    ScratchDir dir;
    CollectorProcess collector(dir / "records.txt");
    auto valid = telemetry::encoding::BatchBody(R"([{"a":1}])");
    ASSERT_TRUE(valid);
    const std::string encoded = valid->substr(10, valid->size() - 17);
    std::string unescaped = encoded;
    // Undoes the URL encoding of +, / and = to build the body a careless encoder would send.
    for (const auto& [from, to] : {std::pair{"%2B", "+"}, {"%2F", "/"}, {"%3D", "="}}) {
        for (size_t at; (at = unescaped.find(from)) != std::string::npos;)
            unescaped.replace(at, 3, to);
    }
    auto notObjects = telemetry::encoding::BatchBody("[1,2]");
    auto notJson = telemetry::encoding::BatchBody("[{\"a\":1},");
    // In order: Base64 of text that is not compressed, a body without &gzip=1, an array of
    // non-objects, a cut-off JSON array, and a bad percent escape.
    const std::vector<std::string> bodies = {
        "data_list=" + telemetry::encoding::UrlEncode(telemetry::encoding::Base64("plain")) +
            "&gzip=1",
        "data_list=" + encoded,
        *notObjects,
        *notJson,
        "data_list=%ZZ&gzip=1",
    };
    // Checked only when the Base64 holds a '+', the one symbol that changes meaning raw in form
    // data, where it reads as a space.
    if (unescaped.find('+') != std::string::npos) {
        EXPECT_EQ(RecordStore::Post(collector.Url(), "data_list=" + unescaped + "&gzip=1").status,
                  400);
    }
    for (const auto& body : bodies)
        EXPECT_EQ(RecordStore::Post(collector.Url(), body).status, 400) << body;
    // The valid body goes last, so the collector holds only its one record.
    EXPECT_EQ(RecordStore::Post(collector.Url(), *valid).status, 200);
    EXPECT_EQ(collector.Records(), std::vector<std::string>{R"({"a":1})"});
}

TEST(Upload, FailedBatchIsRetriedAndNothingIsSentTwice) {
    ScratchDir dir;
    CollectorProcess collector(dir / "records.txt", {L"--fail-first", L"2"});
    // 75 records against a collector that fails its first two requests.
    RecordStore store(sdk_tests::Utf8Path(dir / "staging.txt"), collector.Url());
    for (int i = 0; i < 75; ++i) {
        telemetry::utils::ObjectNode record;
        record.SetInt("seq", i);
        store.Add(record);
    }
    CaptureStderr();
    // The first two FlushAll calls meet the two failures and return false; the third sends
    // everything.
    EXPECT_FALSE(store.FlushAll());
    EXPECT_FALSE(store.FlushAll());
    GetCapturedStderr();
    EXPECT_TRUE(store.FlushAll());
    std::vector<std::string> expected;
    for (int i = 0; i < 75; ++i) expected.push_back("{\"seq\":" + std::to_string(i) + "}");
    // Every record arrives once and in seq order, so a failed batch is sent again before any later
    // one.
    EXPECT_EQ(collector.Records(), expected);
}

// Server certificates are checked: a collector with a self-signed certificate
// gets nothing.
TEST(Upload, SelfSignedHttpsCollectorIsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "the TLS server is the build machine's openssl program";
#endif
    const std::filesystem::path openssl = "/usr/bin/openssl";
    if (!std::filesystem::exists(openssl)) GTEST_SKIP() << "no openssl program to play the server";
    ScratchDir dir;
    const auto key = dir / "key.pem", cert = dir / "cert.pem";
    auto made = testing_support::RunProgram(
        openssl.wstring() +
        L" req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
        L"/CN=127.0.0.1" +
        L" -addext subjectAltName=IP:127.0.0.1 -keyout " + platform::QuoteArgument(key.wstring()) +
        L" -out " + platform::QuoteArgument(cert.wstring()));
    ASSERT_EQ(made.exitCode, 0u);
    // -naccept 1 makes the server take one connection and then exit, which lets server.Wait return
    // after the upload.
    const int port = sdk_tests::UnusedPort();
    platform::Process server;
    ASSERT_TRUE(server.Start(openssl.wstring() + L" s_server -quiet -www -naccept 1 -accept " +
                             std::to_wstring(port) + L" -cert " +
                             platform::QuoteArgument(cert.wstring()) + L" -key " +
                             platform::QuoteArgument(key.wstring())));
    ASSERT_TRUE(testing_support::WaitUntil([&] {
        // Probing would use up the one connection the server takes, so the
        // upload itself is tried until the server listens.
        telemetry::HttpResponse response = RecordStore::Post(
            "https://127.0.0.1:" + std::to_string(port) + "/sa?project=pc", "data_list=&gzip=1");
        // Connection refused means the server is not listening yet, so the wait goes on.
        if (response.body == curl_easy_strerror(CURLE_COULDNT_CONNECT)) return false;
        EXPECT_EQ(response.status, -1);
        // Any other outcome must be a failed certificate check, with no HTTP status.
        EXPECT_EQ(response.body, curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
        return true;
    }));
    server.Wait();
}

}  // namespace
