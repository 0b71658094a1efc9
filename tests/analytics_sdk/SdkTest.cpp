/*
 * Drives the static Sdk calls and checks what they leave in a staging file or deliver to a
 * collector process. The SdkTest fixture starts the Sdk with a staging path in a scratch folder
 * and a loopback address nobody answers. ShutdownAndRead then parses each line of that file back
 * as one JSON record. The SdkRuns tests instead run the QM_TELEMETRY_RUN driver tool, one command
 * per input line, against collector processes that share one staging file across runs. They
 * compare the tool's output, one answer per command, and the events each collector stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "CollectorProcess.h"
#include "analytics/sdk/Sdk.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sdk_tests::CollectorProcess;
using telemetry::PropertiesNode;
using telemetry::Sdk;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::ScratchDir;

// Records reach the staging file at Shutdown, which shows them without a
// network: the server address is never used.
struct SdkTest : testing::Test {
    // ScratchDir is a fixture member, so each test gets its own folder and no staging file leaks
    // from one test into the next.
    ScratchDir dir;
    // Held as a string because Sdk::Init takes one; ShutdownAndRead reads the same file again
    // through dir.
    std::string staging = sdk_tests::Utf8Path(dir / "staging.txt");

    // The Sdk keeps static state, and a second Init while started keeps the first id. Without this
    // Shutdown, an assertion that stops a test early would leave its id in place for the next
    // test.
    void TearDown() override { Sdk::Shutdown(); }

    // login is Init's fourth argument; SuperPropertiesMergeAndReset shows that true puts
    // $is_login_id on track records.
    bool Init(const std::string& id, bool login = false) {
        return Sdk::Init(staging, "http://127.0.0.1:9/unused", id, login);
    }
    std::vector<json> ShutdownAndRead() {
        // Runs before reading so the file holds every record of the test; TearDown calls Shutdown
        // once more afterwards.
        Sdk::Shutdown();
        std::vector<json> records;
        // json::parse throws on any line that is not one complete JSON value, which fails the
        // test.
        for (const auto& line : sdk_tests::ReadLines(dir / "staging.txt")) {
            records.push_back(json::parse(line));
        }
        return records;
    }
};

// Calls made before any Init are ignored, and FlushAll returns false. An empty distinct id makes
// Init fail with one stderr line and leaves the Sdk unstarted, so the later Track writes nothing
// and no staging file is ever made.
TEST_F(SdkTest, NothingHappensWithoutInit) {
    PropertiesNode properties;
    Sdk::Track("Event", properties);
    Sdk::ProfileSet("k", "v");
    EXPECT_FALSE(Sdk::FlushAll());
    Sdk::Shutdown();
    CaptureStderr();
    EXPECT_FALSE(Init(""));
    EXPECT_EQ(GetCapturedStderr(), "The Distinct ID is empty.\n");
    Sdk::Track("Event", properties);
    Sdk::Shutdown();
    EXPECT_FALSE(std::filesystem::exists(dir / "staging.txt"));
}

TEST_F(SdkTest, TrackAndProfileRecords) {
    ASSERT_TRUE(Init("anon-1"));
    // A second Init while started returns true yet keeps the first distinct id and login flag, as
    // the checks on the Click record show.
    EXPECT_TRUE(Sdk::Init(staging, "http://elsewhere/", "anon-2", true));
    PropertiesNode properties;
    properties.SetString("button", "install");
    CaptureStderr();
    // A string of 8193 characters is refused with a warning that names the property, and the
    // property never reaches the record.
    properties.SetString("huge", std::string(8193, 'h'));
    EXPECT_NE(GetCapturedStderr().find("String property 'huge' is too long"), std::string::npos);
    // A caller's value for the preset $lib wins inside properties, while the record's separate lib
    // object keeps the Sdk's own values.
    properties.SetString("$lib", "overridden");
    Sdk::Track("Click", properties);
    Sdk::ProfileSet("age", 7);
    Sdk::ProfileSetOnce("first", std::string("yes"));
    Sdk::ProfileIncrement("runs", 2);
    // Append wraps its one value in a list, so "a b" arrives as a one-element array and is not
    // split at the space.
    Sdk::ProfileAppend("tags", "a b");
    Sdk::ProfileSet("ratio", 0.5);
    // The test expects $ios_install_source to be added here as an empty string.
    Sdk::TrackWithInstallSource("Start", PropertiesNode());

    const auto records = ShutdownAndRead();
    // Seven calls give seven records in call order: the Click track, five profile calls, then the
    // install-source track.
    ASSERT_EQ(records.size(), 7u);
    const json& track = records[0];
    EXPECT_EQ(track["type"], "track");
    EXPECT_EQ(track["event"], "Click");
    EXPECT_EQ(track["distinct_id"], "anon-1");  // the second Init changed nothing
    EXPECT_EQ(track["properties"]["button"], "install");
    EXPECT_EQ(track["properties"]["$lib"], "overridden");
    EXPECT_EQ(track["properties"]["$lib_version"], "0.9");
    EXPECT_FALSE(track["properties"].contains("huge"));
    EXPECT_FALSE(track["properties"].contains("$is_login_id"));
    EXPECT_EQ(track["lib"],
              json::parse(R"({"$lib":"cpp","$lib_method":"code","$lib_version":"0.9"})"));

    const json& set = records[1];
    EXPECT_EQ(set["type"], "profile_set");
    EXPECT_FALSE(set.contains("event"));
    // Profile records carry only the properties passed to the call, with no preset $lib keys and
    // no event name.
    EXPECT_EQ(set["properties"], json::parse(R"({"age":7})"));
    EXPECT_EQ(set["lib"]["$lib"], "cpp");
    EXPECT_EQ(records[2]["type"], "profile_set_once");
    EXPECT_EQ(records[2]["properties"]["first"], "yes");
    EXPECT_EQ(records[3]["type"], "profile_increment");
    EXPECT_EQ(records[3]["properties"]["runs"], 2);
    EXPECT_EQ(records[4]["type"], "profile_append");
    EXPECT_EQ(records[4]["properties"]["tags"], json::parse(R"(["a b"])"));
    EXPECT_EQ(records[5]["properties"]["ratio"], 0.5);
    EXPECT_EQ(records[6]["properties"]["$ios_install_source"], "");
    // Every record, track or profile, gets an integer _track_id and an integer time.
    for (const auto& record : records) {
        EXPECT_TRUE(record["_track_id"].is_number_integer());
        EXPECT_TRUE(record["time"].is_number_integer());
    }
}

// The signup record and every later record, profile ones included, use the new id and carry
// $is_login_id true. original_id keeps the anonymous id.
TEST_F(SdkTest, SignupTurnsEveryLaterRecordIntoTheLoginId) {
    ASSERT_TRUE(Init("anon"));
    Sdk::TrackSignup("user-7");
    Sdk::Track("After", PropertiesNode());
    Sdk::ProfileSet("k", "v");
    const auto records = ShutdownAndRead();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["type"], "track_signup");
    EXPECT_EQ(records[0]["event"], "$SignUp");
    EXPECT_EQ(records[0]["distinct_id"], "user-7");
    EXPECT_EQ(records[0]["original_id"], "anon");
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(records[i]["distinct_id"], "user-7");
        EXPECT_EQ(records[i]["properties"]["$is_login_id"], true);
    }
}

// Merged super properties reach track records only; the profile record made while they were set
// lacks them. The reset removes them but keeps the preset $lib.
TEST_F(SdkTest, SuperPropertiesMergeAndReset) {
    ASSERT_TRUE(Init("id", true));
    PropertiesNode super;
    super.SetString("channel", "web");
    Sdk::MergeSuperProperties(super);
    Sdk::Track("One", PropertiesNode());
    Sdk::ProfileSet("k", 1);
    Sdk::ResetSuperProperties();
    Sdk::Track("Two", PropertiesNode());
    const auto records = ShutdownAndRead();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["properties"]["channel"], "web");
    EXPECT_EQ(records[0]["properties"]["$is_login_id"], true);
    EXPECT_FALSE(records[1]["properties"].contains("channel"));
    EXPECT_FALSE(records[2]["properties"].contains("channel"));
    EXPECT_EQ(records[2]["properties"]["$lib"], "cpp");
}

// A property name starting with a digit drops the whole Fine record, and an event name with a
// space drops its record too. stderr is captured only to keep the warnings out of the output, and
// the file ends with no records.
TEST_F(SdkTest, DroppedRecordsDoNotReachTheStore) {
    ASSERT_TRUE(Init("id"));
    PropertiesNode bad;
    bad.SetInt("9lives", 1);
    CaptureStderr();
    Sdk::Track("Fine", bad);
    Sdk::Track("not fine", PropertiesNode());
    GetCapturedStderr();
    EXPECT_TRUE(ShutdownAndRead().empty());
}

// Two runs of the driver: the first cannot deliver and keeps its records, the
// second delivers them with its own, each exactly once.
TEST(SdkRuns, RestartDeliversEverythingOnce) {
    ScratchDir dir;
    // Both runs use the same staging path, which is how the first run's undelivered records reach
    // the second.
    const std::wstring staging =
        L" --staging " + platform::QuoteArgument((dir / "staging.txt").wstring());
    {
        // This collector answers 503 to every request and exists only within this block.
        CollectorProcess refusing(dir / "refused.txt", {L"--status", L"503"});
        const std::string output = sdk_tests::RunTool(
            QM_TELEMETRY_RUN, L"--server " + platform::FromUtf8(refusing.Url()) + staging,
            "init first\ntrack A {\"n\":1}\ntrack B {\"n\":2}\nsignup who\nflushall\nshutdown\n");
        // One answer per command: init, both tracks and signup give ok, and flushall gives false
        // because nothing was delivered. Shutdown then keeps the records in staging.
        EXPECT_EQ(output, "ok\nok\nok\nok\nfalse\nok\n");
    }
    CollectorProcess collector(dir / "records.txt");
    // The malformed JSON after track D makes that command answer false, and D never reaches the
    // collector; flush and flushall both answer ok.
    const std::string output = sdk_tests::RunTool(
        QM_TELEMETRY_RUN, L"--server " + platform::FromUtf8(collector.Url()) + staging,
        "init second\ntrack C {\"n\":3,\"x\":1.5,\"ok\":true,\"l\":[\"p\"]}\nflush\nflushall\n"
        "track D {\"bad json\"\nshutdown\n");
    EXPECT_EQ(output, "ok\nok\nok\nok\nfalse\nok\n");
    std::vector<std::string> events;
    for (const auto& line : collector.Records()) events.push_back(json::parse(line)["event"]);
    // The first run's A, B and $SignUp arrive before C, each exactly once and in tracking order.
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B", "$SignUp", "C"}));
    const json last = json::parse(collector.Records().back());
    EXPECT_EQ(last["distinct_id"], "second");
    // Integers, floats, booleans and arrays given on the command line keep their JSON types
    // through staging and upload.
    EXPECT_TRUE(last["properties"]["n"].is_number_integer());
    EXPECT_EQ(last["properties"]["x"], 1.5);
    EXPECT_EQ(last["properties"]["ok"], true);
    EXPECT_EQ(last["properties"]["l"], json::parse(R"(["p"])"));
    // Everything was delivered, so the shared staging file ends with no lines.
    EXPECT_TRUE(sdk_tests::ReadLines(dir / "staging.txt").empty());
}

// "E<i>", built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a
// literal joined to a temporary string.
std::string EventName(int i) {
    std::string name = "E";
    return name += std::to_string(i);
}

// Keeps line order so whole event sequences can be compared.
std::vector<std::string> Events(const std::vector<std::string>& records) {
    std::vector<std::string> events;
    for (const auto& line : records) events.push_back(json::parse(line)["event"]);
    return events;
}

// QuoteArgument keeps a staging path with spaces as one command-line argument.
std::wstring DriverArguments(const CollectorProcess& collector, const fs::path& staging) {
    return L"--server " + platform::FromUtf8(collector.Url()) + L" --staging " +
           platform::QuoteArgument(staging.wstring());
}

// A collector that refuses one record and once asks to try later: the first
// run delivers all but the refused record or keeps them; the next run delivers
// what was kept. Every accepted record arrives once, the refused one never.
TEST(SdkRuns, RestartAfterRefusalsDeliversEveryAcceptedRecordOnce) {
    ScratchDir dir;
    const auto staging = dir / "staging.txt";
    // The options refuse with 400 any record holding poison, and give the first request a 503.
    CollectorProcess first(dir / "first.txt", {L"--refuse", L"poison", L"400", L"--fail-first",
                                               L"1", L"--status", L"503"});
    CaptureStderr();
    // The first flushall meets the one 503 and answers false. The second delivers A and B, drops
    // the refused P and answers ok. C, tracked afterwards, is only written to staging at shutdown.
    EXPECT_EQ(sdk_tests::RunTool(QM_TELEMETRY_RUN, DriverArguments(first, staging),
                                 "init one\ntrack A {}\ntrack P {\"poison\":1}\ntrack B {}\n"
                                 "flushall\nflushall\ntrack C {}\nshutdown\n"),
              "ok\nok\nok\nok\nfalse\nok\nok\nok\n");
    GetCapturedStderr();
    EXPECT_EQ(Events(first.Records()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Events(sdk_tests::ReadLines(staging)), std::vector<std::string>{"C"});

    CollectorProcess second(dir / "second.txt");
    EXPECT_EQ(sdk_tests::RunTool(QM_TELEMETRY_RUN, DriverArguments(second, staging),
                                 "init two\ntrack D {}\nflushall\nshutdown\n"),
              "ok\nok\nok\nok\n");
    // The second run sends the kept C before its own D.
    EXPECT_EQ(Events(second.Records()), (std::vector<std::string>{"C", "D"}));
    EXPECT_TRUE(sdk_tests::ReadLines(staging).empty());
}

// A run that crashes after one batch of what an earlier run kept: the batch's
// accepted records are not sent again and its refused one is gone; the rest
// arrive with the next run.
TEST(SdkRuns, CrashAfterABatchRepeatsNothingAndLosesNothingAccepted) {
    ScratchDir dir;
    const auto staging = dir / "staging.txt";
    // Forty tracks E0 to E39, with E7 poisoned, all made while the collector answers 503, so all
    // forty are kept in staging.
    std::string keep = "init zero\n";
    for (int i = 0; i < 40; ++i) {
        keep += "track E" + std::to_string(i) + (i == 7 ? " {\"poison\":1}\n" : " {}\n");
    }
    {
        CollectorProcess down(dir / "down.txt", {L"--status", L"503"});
        sdk_tests::RunTool(QM_TELEMETRY_RUN, DriverArguments(down, staging), keep + "shutdown\n");
    }
    ASSERT_EQ(sdk_tests::ReadLines(staging).size(), 40u);
    CollectorProcess collector(dir / "records.txt", {L"--refuse", L"poison", L"400"});
    CaptureStderr();
    // crash ends the run with no answer of its own and no shutdown, so only init and flush answer.
    EXPECT_EQ(sdk_tests::RunTool(QM_TELEMETRY_RUN, DriverArguments(collector, staging),
                                 "init one\nflush\ncrash\n"),
              "ok\nok\n");
    std::vector<std::string> expected;
    // The test expects one flush to send the first 30 kept records, E0 to E29, with the refused E7
    // not stored.
    for (int i = 0; i < 30; ++i) {
        if (i != 7) expected.push_back(EventName(i));
    }
    EXPECT_EQ(Events(collector.Records()), expected);
    // Only E30 to E39 may arrive now: the batch handled before the crash must already be gone from
    // staging.
    EXPECT_EQ(sdk_tests::RunTool(QM_TELEMETRY_RUN, DriverArguments(collector, staging),
                                 "init two\nflushall\nshutdown\n"),
              "ok\nok\nok\n");
    GetCapturedStderr();
    for (int i = 30; i < 40; ++i) expected.push_back(EventName(i));
    EXPECT_EQ(Events(collector.Records()), expected);
    EXPECT_TRUE(sdk_tests::ReadLines(staging).empty());
}

}  // namespace
