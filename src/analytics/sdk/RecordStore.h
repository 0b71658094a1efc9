#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/sdk/HttpConnection.h"
#include "analytics/sdk/ObjectNode.h"
#include "analytics/sdk/SendOutcome.h"
#include "analytics/sdk/StagingFile.h"

namespace telemetry {

// Queues record texts, uploads them in batches and keeps what was not sent in
// the staging file for the next run. It never starts an upload by itself.
// A batch the collector refuses for its content is sent again in halves down
// to single records, and a single refused record is dropped, so it never holds
// up the records behind it; a batch to try later waits at the front.
class RecordStore {
public:
    static constexpr size_t kMaxQueueLength = 1024;
    static constexpr size_t kBatchSize = 30;

    // Offers one batch (a JSON array text) to the server.
    using Sender =
        std::function<SendOutcome(const std::string& serverUrl, const std::string& batchJson)>;

    RecordStore(const std::string& stagingFile, std::string serverUrl, Sender sender = Send);
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Queues the record's text; beyond the limit the oldest text is dropped.
    void Add(const utils::ObjectNode& record);
    // One batch of up to 30 texts; false when some of it is to be tried later
    // (it is back at the front of the queue), true when all of it was delivered
    // or refused, or there was nothing to send.
    bool Flush();
    // Batches until the queue is empty; false at the first batch to try later.
    bool FlushAll();
    // Keeps the whole queue in the staging file; waits for a batch in flight.
    void Close();

    size_t QueuedCount() const;
    std::vector<std::string> QueuedTexts() const;

    // Writes why to the standard error stream unless the batch was delivered.
    static SendOutcome Send(const std::string& serverUrl, const std::string& batchJson);
    static HttpResponse Post(const std::string& url, const std::string& body);

private:
    struct Entry {
        std::string text;
        // Read from the staging file and still kept there: the file has to be
        // rewritten once the record is acknowledged.
        bool staged = false;
    };

    void LoadStagingIfPending();
    void LoadStagingLocked();
    SendOutcome Offer(const std::vector<Entry>& batch, size_t begin, size_t end) const;
    size_t Deliver(const std::vector<Entry>& batch, bool& stagedSettled) const;
    void PutBackLocked(std::vector<Entry>& batch, size_t from);
    void ForgetAcknowledgedLocked();

    StagingFile staging_;
    const std::string serverUrl_;
    const Sender sender_;

    // Lock order: flushLock_ before queueLock_.
    std::mutex flushLock_;
    mutable std::mutex queueLock_;
    std::deque<Entry> queue_;
    bool loadPending_ = true;
};

}  // namespace telemetry
