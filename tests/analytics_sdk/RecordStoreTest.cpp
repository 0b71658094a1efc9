/*
 * Drives RecordStore with a FakeServer sender in place of HTTP. The sender records each batch's
 * JSON and answers with a SendOutcome picked per call, so tests can deliver, ask to try later,
 * refuse, throw or block. Each record is {"seq":n}, so a batch parses back to its sequence numbers
 * and is compared against ranges built with Texts and Without. The cases cover the 1024-record
 * queue limit and batches of 30. They also cover putting failed batches back within the room left,
 * loading and rewriting the staging file across runs, and splitting refused batches until single
 * refused records are dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "CollectorProcess.h"
#include "analytics/sdk/RecordStore.h"
#include "support/TestSupport.h"

namespace {

using telemetry::RecordStore;
using telemetry::SendOutcome;
using telemetry::SendVerdict;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::ScratchDir;

// The exact text Record(seq) serializes to, such as Text(7) = {"seq":7}, so expected queue
// contents can be compared as strings.
std::string Text(int seq) {
    return "{\"seq\":" + std::to_string(seq) + "}";
}

telemetry::utils::ObjectNode Record(int seq) {
    telemetry::utils::ObjectNode node;
    node.SetInt("seq", seq);
    return node;
}

// Half-open range: Texts(1, 4) gives the texts of 1, 2 and 3.
std::vector<std::string> Texts(int from, int to) {
    std::vector<std::string> texts;
    for (int i = from; i < to; ++i) texts.push_back(Text(i));
    return texts;
}

std::vector<int> Sequence(const std::string& batchJson) {
    std::vector<int> seqs;
    for (const auto& record : nlohmann::json::parse(batchJson)) seqs.push_back(record["seq"]);
    return seqs;
}

const SendOutcome kDelivered{SendVerdict::kDelivered, 200};
const SendOutcome kTryLater{SendVerdict::kTryLater, 503};

// The answer to the call-th batch (from 1), given the records' "seq" values.
using Answer = std::function<SendOutcome(size_t call, const std::vector<int>& seqs)>;

Answer Always(SendOutcome outcome) {
    return [outcome](size_t, const std::vector<int>&) { return outcome; };
}

// Refuses, with the status, every batch that holds one of the records.
Answer Refusing(std::vector<int> refused, int status = 400) {
    // A batch with no listed record is delivered. Splitting therefore ends in single-record
    // batches where only the listed record itself is refused.
    return [refused, status](size_t, const std::vector<int>& seqs) {
        for (int seq : seqs) {
            if (std::find(refused.begin(), refused.end(), seq) != refused.end()) {
                return SendOutcome{SendVerdict::kRefused, status};
            }
        }
        return kDelivered;
    };
}

// A sender that remembers every batch and answers as told.
struct FakeServer {
    std::vector<std::string> batches;
    Answer answer = Always(kDelivered);
    // Runs after the batch is recorded and before the answer, while the batch is out, so tests can
    // add records, throw or block at that moment.
    std::function<void()> during = [] {};

    // The lambda captures this, so the FakeServer must outlive any store given this sender. The
    // URL argument is ignored. The call number passed to answer counts from 1 because the batch
    // was pushed first.
    RecordStore::Sender Sender() {
        return [this](const std::string&, const std::string& json) {
            batches.push_back(json);
            during();
            return answer(batches.size(), Sequence(json));
        };
    }
    // Every record of every batch, in sending order.
    std::vector<int> Sent() const {
        // Includes batches that were refused or told to try later, so a record can appear more
        // than once.
        std::vector<int> sent;
        for (const auto& batch : batches) {
            for (int seq : Sequence(batch)) sent.push_back(seq);
        }
        return sent;
    }
};

struct StoreTest : testing::Test {
    // Each test gets its own scratch directory, so staging files never carry over between tests.
    ScratchDir dir;
    std::string staging = sdk_tests::Utf8Path(dir / "staging.txt");
    FakeServer server;

    std::unique_ptr<RecordStore> NewStore() {
        // The URL is never used, because every batch goes to the fake sender.
        return std::make_unique<RecordStore>(staging, "http://unused/", server.Sender());
    }
    void WriteStaging(const std::string& bytes) {
        testing_support::WriteFile(dir / "staging.txt", bytes);
    }
    std::vector<std::string> StagingLines() { return sdk_tests::ReadLines(dir / "staging.txt"); }
};

// 1025 records into a limit of 1024: the oldest, seq 0, is pushed out, leaving 1 to 1024.
TEST_F(StoreTest, QueueKeepsTheNewest1024) {
    auto store = NewStore();
    for (int i = 0; i < 1025; ++i) store->Add(Record(i));
    EXPECT_EQ(store->QueuedTexts(), Texts(1, 1025));
}

// 75 records go out as 30 + 30 + 15. The first 19 bytes show records joined in queue order with no
// spaces.
TEST_F(StoreTest, BatchesOfThirtyInQueueOrder) {
    auto store = NewStore();
    for (int i = 0; i < 75; ++i) store->Add(Record(i));
    EXPECT_TRUE(store->FlushAll());
    ASSERT_EQ(server.batches.size(), 3u);
    EXPECT_EQ(Sequence(server.batches[0]).size(), 30u);
    EXPECT_EQ(Sequence(server.batches[1]).size(), 30u);
    EXPECT_EQ(Sequence(server.batches[2]).size(), 15u);
    EXPECT_EQ(Sequence(server.batches[2]).back(), 74);
    EXPECT_EQ(server.batches[0].substr(0, 19), "[{\"seq\":0},{\"seq\":1");
    EXPECT_EQ(store->QueuedCount(), 0u);
}

TEST_F(StoreTest, EmptyQueueSendsNothing) {
    auto store = NewStore();
    // An empty queue counts as success, and the sender is never called.
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->FlushAll());
    EXPECT_TRUE(server.batches.empty());
}

// The second batch, [30,60), is told to try later. FlushAll stops there and puts that batch back
// at the front, so the queue holds 30 to 74.
TEST_F(StoreTest, FlushAllStopsAtTheFailedBatchAndPutsItBack) {
    auto store = NewStore();
    for (int i = 0; i < 75; ++i) store->Add(Record(i));
    server.answer = [](size_t call, const std::vector<int>&) {
        return call != 2 ? kDelivered : kTryLater;
    };
    EXPECT_FALSE(store->FlushAll());
    EXPECT_EQ(server.batches.size(), 2u);
    EXPECT_EQ(store->QueuedTexts(), Texts(30, 75));
    // The next attempt retries the same batch first.
    server.answer = Always(kDelivered);
    EXPECT_TRUE(store->FlushAll());
    EXPECT_EQ(Sequence(server.batches[2]).front(), 30);
}

// While [0,30) is out, 1000 new records arrive, leaving room for 1024 - 1000 = 24. The failed
// batch keeps its newest 24 records, 6 to 29, ahead of the new ones.
TEST_F(StoreTest, FailedBatchKeepsItsNewestWhenNewRecordsFilledTheRoom) {
    auto store = NewStore();
    for (int i = 0; i < 30; ++i) store->Add(Record(i));
    server.during = [&] {
        // The queue lock is free while the batch is out: records keep arriving.
        for (int i = 1000; i < 2000; ++i) store->Add(Record(i));
    };
    server.answer = Always(kTryLater);
    EXPECT_FALSE(store->Flush());
    std::vector<std::string> expected = Texts(6, 30);
    for (const auto& text : Texts(1000, 2000)) expected.push_back(text);
    EXPECT_EQ(store->QueuedTexts(), expected);
}

// 1100 arrivals overflow the queue by themselves, so it keeps only the newest 1024, 2100 - 1024 =
// 1076 to 2099. No room is left for the failed batch.
TEST_F(StoreTest, FailedBatchIntoAFullQueueIsDropped) {
    auto store = NewStore();
    for (int i = 0; i < 30; ++i) store->Add(Record(i));
    server.during = [&] {
        for (int i = 1000; i < 2100; ++i) store->Add(Record(i));
    };
    server.answer = Always(kTryLater);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->QueuedTexts(), Texts(1076, 2100));
}

// The thrown message goes to standard error in this exact form, and the three records stay queued
// in order.
TEST_F(StoreTest, SenderExceptionCountsAsFailureAndKeepsTheBatch) {
    auto store = NewStore();
    for (int i = 0; i < 3; ++i) store->Add(Record(i));
    server.during = [] { throw std::runtime_error("boom"); };
    CaptureStderr();
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(GetCapturedStderr(), "Exception when flush failed: (boom) \n");
    EXPECT_EQ(store->QueuedTexts(), Texts(0, 3));
}

TEST_F(StoreTest, StagingLoadKeepsTheLast1024RecordLines) {
    std::string file;
    for (int i = 0; i < 2000; ++i) {
        file += Text(i) + "\n";
        if (i % 100 == 0) file += "\n not a record\n{\"cut\":1\nx}\n";
    }
    file += Text(2000) + "\r\n";  // written by a text-mode writer elsewhere
    WriteStaging(file);
    auto store = NewStore();
    store->Add(Record(9999));
    EXPECT_TRUE(store->Flush());
    // One record of this run took one place; staged ones come first.
    std::vector<std::string> expected = Texts(978, 2001);
    expected.push_back(Text(9999));
    EXPECT_EQ(Sequence(server.batches[0]).front(), 978);
    // Staged records leave the file once acknowledged, not when loaded.
    EXPECT_EQ(StagingLines(), Texts(1008, 2001));
    auto queued = store->QueuedTexts();
    queued.insert(queued.begin(), expected.begin(), expected.begin() + 30);
    EXPECT_EQ(queued, expected);
}

// Close writes the 40 records left after the try-later answer. The second store sends them before
// its own record 100. batches[0] is the first store's failed try, so counting starts at 1. Once
// all are delivered and closed, the file is empty.
TEST_F(StoreTest, CloseWritesTheQueueForTheNextRun) {
    auto first = NewStore();
    for (int i = 0; i < 40; ++i) first->Add(Record(i));
    server.answer = Always(kTryLater);
    EXPECT_FALSE(first->FlushAll());
    first->Close();
    first.reset();
    EXPECT_EQ(StagingLines(), Texts(0, 40));

    server.answer = Always(kDelivered);
    auto second = NewStore();
    second->Add(Record(100));
    EXPECT_TRUE(second->FlushAll());
    second->Close();
    std::vector<int> sent;
    for (size_t i = 1; i < server.batches.size(); ++i) {
        for (int seq : Sequence(server.batches[i])) sent.push_back(seq);
    }
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) expected.push_back(i);
    expected.push_back(100);
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(StagingLines().empty());
}

// A run that ends without Close (a crash) must not lose what it loaded, and
// must not send again what the collector already acknowledged.
TEST_F(StoreTest, CrashAfterLoadingLosesNothingAndRepeatsNothing) {
    // The file is rewritten when a batch is acknowledged, not only at Close. After the failed try
    // it is unchanged; after the delivered try it has lost 0 to 29. The next store therefore loads
    // only 30 to 74.
    std::string file;
    for (int i = 0; i < 75; ++i) file += Text(i) + "\n";
    WriteStaging(file);
    {
        auto crashed = NewStore();
        server.answer = Always(kTryLater);
        EXPECT_FALSE(crashed->Flush());
        EXPECT_EQ(StagingLines(), Texts(0, 75));
        server.answer = Always(kDelivered);
        EXPECT_TRUE(crashed->Flush());
        EXPECT_EQ(StagingLines(), Texts(30, 75));
    }
    auto next = NewStore();
    EXPECT_TRUE(next->FlushAll());
    std::vector<int> sent;
    for (const auto& batch : server.batches) {
        for (int seq : Sequence(batch)) sent.push_back(seq);
    }
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(i);  // the failed try
    for (int i = 0; i < 75; ++i) expected.push_back(i);
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(StagingLines().empty());
}

// Close at shutdown may meet a batch still on its way; that batch must not be
// missing from what the next run gets.
TEST_F(StoreTest, CloseWaitsForTheBatchInFlight) {
    auto store = NewStore();
    for (int i = 0; i < 40; ++i) store->Add(Record(i));
    std::atomic<bool> sending{false}, release{false};
    server.during = [&] {
        sending = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    server.answer = Always(kTryLater);
    std::thread flusher([&] { store->Flush(); });
    ASSERT_TRUE(testing_support::WaitUntil([&] { return sending.load(); }));
    std::thread closer([&] { store->Close(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
    flusher.join();
    closer.join();
    EXPECT_EQ(StagingLines(), Texts(0, 40));
}

TEST_F(StoreTest, StagingFileIsReplacedNotTruncatedInPlace) {
    // A directory named staging.txt.new blocks the replacement file, so the first Close leaves
    // records 1 and 2 as they were. Once it is removed, a second Close writes 1, 2 and 3 and
    // leaves no .new file behind.
    WriteStaging(Text(1) + "\n" + Text(2) + "\n");
    // The new file cannot be made: the old contents must survive untouched.
    std::filesystem::create_directory(dir / "staging.txt.new");
    auto store = NewStore();
    store->Add(Record(3));
    store->Close();
    EXPECT_EQ(StagingLines(), Texts(1, 3));
    std::filesystem::remove(dir / "staging.txt.new");
    store->Close();
    EXPECT_EQ(StagingLines(), Texts(1, 4));
    EXPECT_FALSE(std::filesystem::exists(dir / "staging.txt.new"));
}

// For example, Without(0, 5, {2}) gives 0, 1, 3, 4.
std::vector<int> Without(int from, int to, const std::vector<int>& dropped) {
    std::vector<int> seqs;
    for (int i = from; i < to; ++i) {
        if (std::find(dropped.begin(), dropped.end(), i) == dropped.end()) seqs.push_back(i);
    }
    return seqs;
}

size_t DropLines(const std::string& errors) {
    size_t count = 0;
    // The search restarts one byte past each match, so every occurrence is counted once.
    for (size_t at = 0; (at = errors.find("dropped a record", at)) != std::string::npos; ++at) {
        ++count;
    }
    return count;
}

// Whatever the collector refuses costs only the refused records: the others
// arrive once each, in order, and the queue is empty afterwards.
TEST_F(StoreTest, RefusedRecordsAreDroppedAndTheRestDeliveredInOrder) {
    // Cases cover a middle, first, last, several, and all 30 records refused. Flush still returns
    // true, because a refusal is not a failure. Each refused record writes one drop line.
    const std::vector<std::vector<int>> cases = {
        {17}, {0}, {29}, {3, 4, 5, 26}, Without(0, 30, {}),
    };
    for (const auto& refused : cases) {
        FakeServer fresh;
        fresh.answer = Refusing(refused);
        RecordStore store(staging, "http://unused/", fresh.Sender());
        for (int i = 0; i < 30; ++i) store.Add(Record(i));
        CaptureStderr();
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(DropLines(GetCapturedStderr()), refused.size());
        std::vector<int> delivered;
        for (const auto& batch : fresh.batches) {
            const auto seqs = Sequence(batch);
            // Refusing ignores the call number, so 0 is passed. A batch counts as delivered only
            // when it held no refused record.
            if (Refusing(refused)(0, seqs).verdict == SendVerdict::kDelivered) {
                delivered.insert(delivered.end(), seqs.begin(), seqs.end());
            }
        }
        EXPECT_EQ(delivered, Without(0, 30, refused)) << refused.front();
        EXPECT_EQ(store.QueuedCount(), 0u);
    }
}

TEST_F(StoreTest, RefusedBatchDoesNotHoldUpTheBatchesBehindIt) {
    auto store = NewStore();
    for (int i = 0; i < 75; ++i) store->Add(Record(i));
    // Refusals in the first and second batches do not stop FlushAll, which still sends the last
    // batch ending in 74.
    server.answer = Refusing({10, 40});
    CaptureStderr();
    EXPECT_TRUE(store->FlushAll());
    GetCapturedStderr();
    EXPECT_EQ(server.Sent().back(), 74);
    EXPECT_EQ(store->QueuedCount(), 0u);
}

// A try-later answer in the middle of a split: what was delivered stays
// delivered, the refused record stays dropped, the rest waits at the front.
TEST_F(StoreTest, TryLaterDuringASplitPutsTheRestBackInOrder) {
    auto store = NewStore();
    for (int i = 0; i < 40; ++i) store->Add(Record(i));
    // Offers: [0,30) [0,15) [0,7) [0,3) [3,7) [3,5) [5,7) [5,6) [6,7) [7,15) ...
    server.answer = [](size_t call, const std::vector<int>& seqs) {
        if (call == 10) return kTryLater;
        return Refusing({5})(call, seqs);
    };
    CaptureStderr();
    // The tenth offer, [7,15), is told to try later. By then 0 to 4 and 6 were delivered and 5 was
    // dropped, so the queue holds 7 to 39 and the next FlushAll sends only those.
    EXPECT_FALSE(store->FlushAll());
    EXPECT_EQ(DropLines(GetCapturedStderr()), 1u);
    ASSERT_EQ(server.batches.size(), 10u);
    EXPECT_EQ(Sequence(server.batches[9]), Without(7, 15, {}));
    EXPECT_EQ(store->QueuedTexts(), Texts(7, 40));
    server.answer = Always(kDelivered);
    server.batches.clear();
    EXPECT_TRUE(store->FlushAll());
    EXPECT_EQ(server.Sent(), Without(7, 40, {}));
}

// Records that arrive while a batch is being split take the room first; what
// goes back never pushes the queue past its limit.
TEST_F(StoreTest, SplitBatchPutBackKeepsToTheRoom) {
    // The 1010 records that arrive during the first offer leave room for 14. Of [15,30) only the
    // newest 14, 16 to 29, go back. No drop line is written, because those records were not
    // refused.
    auto store = NewStore();
    for (int i = 0; i < 30; ++i) store->Add(Record(i));
    server.during = [&] {
        if (server.batches.size() != 1) return;
        for (int i = 1000; i < 2010; ++i) store->Add(Record(i));
    };
    // [0,30) refused, [0,15) delivered, [15,30) to try later: room for 14 of it.
    server.answer = [](size_t call, const std::vector<int>&) {
        if (call == 1) return SendOutcome{SendVerdict::kRefused, 413};
        return call == 2 ? kDelivered : kTryLater;
    };
    CaptureStderr();
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(DropLines(GetCapturedStderr()), 0u);
    std::vector<std::string> expected = Texts(16, 30);
    for (const auto& text : Texts(1000, 2010)) expected.push_back(text);
    EXPECT_EQ(store->QueuedTexts(), expected);
    EXPECT_EQ(store->QueuedCount(), RecordStore::kMaxQueueLength);
}

// A record of an earlier run that the collector refuses leaves the staging
// file when it is dropped, even if this run then ends without Close.
TEST_F(StoreTest, RefusedStagedRecordIsNeverSentAgain) {
    // Batches holding 8 are told to try later, so [5,10) waits while record 3 is refused and
    // dropped. The file already drops 0 to 4, including refused record 3, before the store goes
    // away without Close. The next run then sends only 5 to 9.
    std::string file;
    for (int i = 0; i < 10; ++i) file += Text(i) + "\n";
    WriteStaging(file);
    {
        auto crashed = NewStore();
        // Offers: [0,10) [0,5) [0,2) [2,5) [2,3) [3,5) [3,4) [4,5) [5,10)
        server.answer = [](size_t, const std::vector<int>& seqs) {
            const SendOutcome outcome = Refusing({3})(0, seqs);
            const bool holds8 = std::find(seqs.begin(), seqs.end(), 8) != seqs.end();
            return outcome.verdict == SendVerdict::kDelivered && holds8 ? kTryLater : outcome;
        };
        CaptureStderr();
        EXPECT_FALSE(crashed->Flush());
        EXPECT_EQ(DropLines(GetCapturedStderr()), 1u);
        EXPECT_EQ(StagingLines(), Texts(5, 10));
    }
    server.batches.clear();
    server.answer = Refusing({3});
    auto next = NewStore();
    EXPECT_TRUE(next->FlushAll());
    EXPECT_EQ(server.Sent(), Without(5, 10, {}));
    EXPECT_TRUE(StagingLines().empty());
}

TEST_F(StoreTest, MissingStagingFileLoadsNothing) {
    // With no staging file, only this run's record is sent. With nothing left and no Close, no
    // staging file is created.
    auto store = NewStore();
    store->Add(Record(1));
    EXPECT_TRUE(store->FlushAll());
    EXPECT_EQ(Sequence(server.batches.at(0)), std::vector<int>{1});
    EXPECT_FALSE(std::filesystem::exists(dir / "staging.txt"));
}

}  // namespace
