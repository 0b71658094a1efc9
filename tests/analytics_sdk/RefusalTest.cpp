#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CollectorProcess.h"
#include "analytics/sdk/RecordFields.h"
#include "analytics/sdk/RecordStore.h"
#include "support/TestSupport.h"

namespace {

using sdk_tests::CollectorProcess;
using telemetry::RecordStore;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::ScratchDir;

// What the collector is told to refuse: records that carry it.
const std::wstring kMark = L"refuse-me";

telemetry::utils::ObjectNode Record(int seq, bool marked) {
    telemetry::utils::ObjectNode record;
    record.SetString("type", "track");
    record.SetString("event", "Ev" + std::to_string(seq));
    record.SetInt("seq", seq);
    if (marked) record.SetString("mark", "refuse-me");
    return record;
}

std::vector<int> Received(const CollectorProcess& collector) {
    std::vector<int> seqs;
    for (const auto& record : collector.Records()) {
        seqs.push_back(nlohmann::json::parse(record)["seq"]);
    }
    return seqs;
}

std::vector<int> Range(int from, int to, int skip = -1) {
    std::vector<int> seqs;
    for (int i = from; i < to; ++i) {
        if (i != skip) seqs.push_back(i);
    }
    return seqs;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; ++at) ++count;
    return count;
}

struct AnswerCase {
    const char* name;
    std::vector<std::wstring> options;
    int marked;               // the record that carries the mark, or -1
    bool firstFlushDelivers;  // false: everything waits for the second flush
    std::vector<int> received;
    std::string dropLine;  // the line for the dropped record, if one is dropped
};

// The collector's answers to a queue of 30 records, flushed twice: what it
// ends up with, and what the standard error stream says.
TEST(Refusal, AnswersFromTheCollector) {
    const std::vector<AnswerCase> cases = {
        {"400 for one record",
         {L"--refuse", kMark, L"400"},
         17,
         true,
         Range(0, 30, 17),
         "Analytics SDK dropped a record the collector refused: event \"Ev17\", status 400\n"},
        {"422 for the first record",
         {L"--refuse", kMark, L"422"},
         0,
         true,
         Range(1, 30),
         "Analytics SDK dropped a record the collector refused: event \"Ev0\", status 422\n"},
        {"413 over a size", {L"--max-records", L"4"}, -1, true, Range(0, 30), ""},
        {"429 once", {L"--fail-first", L"1", L"--status", L"429"}, -1, false, Range(0, 30), ""},
        {"503 once", {L"--fail-first", L"1", L"--status", L"503"}, -1, false, Range(0, 30), ""},
        {"408 once", {L"--fail-first", L"1", L"--status", L"408"}, -1, false, Range(0, 30), ""},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        CollectorProcess collector(dir / "records.txt", c.options);
        RecordStore store(sdk_tests::Utf8Path(dir / "staging.txt"), collector.Url());
        for (int i = 0; i < 30; ++i) store.Add(Record(i, i == c.marked));
        CaptureStderr();
        EXPECT_EQ(store.FlushAll(), c.firstFlushDelivers) << c.name;
        EXPECT_EQ(store.QueuedCount(), c.firstFlushDelivers ? 0u : 30u) << c.name;
        EXPECT_TRUE(store.FlushAll()) << c.name;
        const std::string errors = GetCapturedStderr();
        EXPECT_EQ(Received(collector), c.received) << c.name;
        EXPECT_EQ(Count(errors, "dropped a record"), c.dropLine.empty() ? 0u : 1u) << c.name;
        if (!c.dropLine.empty()) {
            EXPECT_EQ(Count(errors, c.dropLine), 1u) << c.name << errors;
        }
        EXPECT_EQ(store.QueuedCount(), 0u) << c.name;
    }
}

// A refused record that an earlier run left in the staging file is dropped
// once and is gone for good: the run after that sends nothing.
TEST(Refusal, RefusedStagedRecordIsNotSentInTheNextRun) {
    ScratchDir dir;
    const auto staging = dir / "staging.txt";
    std::string file;
    for (int i = 0; i < 10; ++i) file += Record(i, i == 3).ToJson() + "\n";
    testing_support::WriteFile(staging, file);
    {
        CollectorProcess refusing(dir / "first.txt", {L"--refuse", kMark, L"400"});
        RecordStore store(sdk_tests::Utf8Path(staging), refusing.Url());
        CaptureStderr();
        EXPECT_TRUE(store.FlushAll());
        EXPECT_EQ(Count(GetCapturedStderr(), "event \"Ev3\", status 400"), 1u);
        EXPECT_EQ(Received(refusing), Range(0, 10, 3));
        store.Close();
    }
    EXPECT_TRUE(sdk_tests::ReadLines(staging).empty());
    CollectorProcess accepting(dir / "second.txt");
    RecordStore next(sdk_tests::Utf8Path(staging), accepting.Url());
    EXPECT_TRUE(next.FlushAll());
    EXPECT_TRUE(Received(accepting).empty());
}

// The drop line names the record by its own event, not by a key of the same
// name inside its properties; a profile record by its type.
TEST(Refusal, RecordNameIsTheRecordsOwnEventOrType) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type":"track","properties":{"event":"inner","e":"\"event\":\"x\""},"event":"outer"})",
         "outer"},
        {R"({"type":"profile_set","properties":{"event":"inner"}})", "profile_set"},
        {R"({"list":["event",{"event":"deep"}],"event":"Ev\u00e9"})", R"(Ev\u00e9)"},
        {R"({"seq":1})", ""},
        {R"({"event":"unterminated)", ""},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(telemetry::RecordName(text), name) << text;
}

}  // namespace
