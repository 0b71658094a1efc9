#include "analytics/sdk/RecordStore.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "analytics/sdk/BatchEncoding.h"
#include "analytics/sdk/ErrorStream.h"
#include "analytics/sdk/RecordFields.h"

namespace telemetry {

namespace {

constexpr long kPostTimeoutSeconds = 3;

template <typename Entries>
std::string BatchJson(const Entries& batch, size_t begin, size_t end) {
    size_t size = 2;
    for (size_t i = begin; i < end; ++i) size += batch[i].text.size() + 1;
    std::string json;
    json.reserve(size);
    json += '[';
    for (size_t i = begin; i < end; ++i) {
        if (i != begin) json += ',';
        json += batch[i].text;
    }
    json += ']';
    return json;
}

template <typename Entries>
bool AnyStaged(const Entries& batch, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        if (batch[i].staged) return true;
    }
    return false;
}

}  // namespace

RecordStore::RecordStore(const std::string& stagingFile, std::string serverUrl, Sender sender)
    : staging_(stagingFile), serverUrl_(std::move(serverUrl)), sender_(std::move(sender)) {}

void RecordStore::Add(const utils::ObjectNode& record) {
    Entry entry{record.ToJson(), false};
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.push_back(std::move(entry));
    if (queue_.size() > kMaxQueueLength) queue_.pop_front();
}

void RecordStore::LoadStagingIfPending() {
    std::lock_guard<std::mutex> lock(queueLock_);
    LoadStagingLocked();
}

void RecordStore::LoadStagingLocked() {
    if (!loadPending_) return;
    loadPending_ = false;
    const size_t free = kMaxQueueLength - queue_.size();
    if (free == 0) return;
    // The file keeps its contents: they leave it only once acknowledged or
    // when Close writes the queue back.
    std::deque<std::string> staged = staging_.Load(free);
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
        queue_.push_front(Entry{std::move(*it), true});
    }
}

bool RecordStore::Flush() {
    LoadStagingIfPending();
    std::lock_guard<std::mutex> flushGuard(flushLock_);
    std::vector<Entry> batch;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        const size_t n = std::min(queue_.size(), kBatchSize);
        if (n == 0) return true;
        batch.assign(std::make_move_iterator(queue_.begin()),
                     std::make_move_iterator(queue_.begin() + static_cast<long>(n)));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
    }
    bool stagedSettled = false;
    const size_t unsent = Deliver(batch, stagedSettled);
    std::lock_guard<std::mutex> lock(queueLock_);
    PutBackLocked(batch, unsent);
    // After the put-back, so that records still to be tried stay in the file.
    if (stagedSettled) ForgetAcknowledgedLocked();
    return unsent == batch.size();
}

SendOutcome RecordStore::Offer(const std::vector<Entry>& batch, size_t begin, size_t end) const {
    try {
        return sender_(serverUrl_, BatchJson(batch, begin, end));
    } catch (const std::exception& error) {
        // The records go back like any to try later rather than being lost.
        WriteErrorLine(std::string("Exception when flush failed: (") + error.what() + ") ");
        return SendOutcome{};
    }
}

// Sends the batch; what the collector refuses is offered again in halves, in
// order, and a refused single record is dropped. Returns where the records to
// try later begin (they run to the end of the batch; batch.size() when there
// are none). stagedSettled tells whether a record of the staging file was
// delivered or dropped.
size_t RecordStore::Deliver(const std::vector<Entry>& batch, bool& stagedSettled) const {
    // Ranges still to offer; the next one is at the back.
    std::vector<std::pair<size_t, size_t>> pending{{0, batch.size()}};
    while (!pending.empty()) {
        const auto [begin, end] = pending.back();
        pending.pop_back();
        const SendOutcome outcome = Offer(batch, begin, end);
        if (outcome.verdict == SendVerdict::kTryLater) return begin;
        if (outcome.verdict == SendVerdict::kRefused && end - begin > 1) {
            const size_t middle = begin + (end - begin) / 2;
            pending.emplace_back(middle, end);
            pending.emplace_back(begin, middle);
            continue;
        }
        if (outcome.verdict == SendVerdict::kRefused) {
            WriteErrorLine("Analytics SDK dropped a record the collector refused: event \"" +
                           RecordName(batch[begin].text) + "\", status " +
                           std::to_string(outcome.status));
        }
        stagedSettled |= AnyStaged(batch, begin, end);
    }
    return batch.size();
}

void RecordStore::PutBackLocked(std::vector<Entry>& batch, size_t from) {
    const size_t free = kMaxQueueLength - queue_.size();
    const size_t keep = std::min(free, batch.size() - from);
    // The newest texts of the batch win the room that is left.
    for (size_t i = 0; i < keep; ++i) {
        queue_.push_front(std::move(batch[batch.size() - 1 - i]));
    }
}

void RecordStore::ForgetAcknowledgedLocked() {
    std::vector<std::string_view> stillStaged;
    for (const auto& entry : queue_) {
        if (entry.staged) stillStaged.push_back(entry.text);
    }
    staging_.Replace(stillStaged);
}

bool RecordStore::FlushAll() {
    LoadStagingIfPending();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(queueLock_);
            if (queue_.empty()) return true;
        }
        if (!Flush()) return false;
    }
}

void RecordStore::Close() {
    std::lock_guard<std::mutex> flushGuard(flushLock_);
    std::lock_guard<std::mutex> lock(queueLock_);
    LoadStagingLocked();
    std::vector<std::string_view> texts;
    texts.reserve(queue_.size());
    for (auto& entry : queue_) {
        texts.push_back(entry.text);
        entry.staged = true;
    }
    staging_.Replace(texts);
}

size_t RecordStore::QueuedCount() const {
    std::lock_guard<std::mutex> lock(queueLock_);
    return queue_.size();
}

std::vector<std::string> RecordStore::QueuedTexts() const {
    std::lock_guard<std::mutex> lock(queueLock_);
    std::vector<std::string> texts;
    for (const auto& entry : queue_) texts.push_back(entry.text);
    return texts;
}

SendOutcome RecordStore::Send(const std::string& serverUrl, const std::string& batchJson) {
    // The encoder has said why on the standard error stream.
    auto body = encoding::BatchBody(batchJson);
    if (!body) return SendOutcome{};
    const HttpResponse response = Post(serverUrl, *body);
    const SendOutcome outcome = OutcomeOfStatus(response.status);
    if (outcome.verdict != SendVerdict::kDelivered) {
        WriteErrorLine("Analytics SDK send failed: " + response.body);
    }
    return outcome;
}

HttpResponse RecordStore::Post(const std::string& url, const std::string& body) {
    try {
        HttpConnection connection("", kPostTimeoutSeconds);
        return connection.Post(url, body);
    } catch (const std::exception& error) {
        WriteErrorLine(error.what());
        return HttpResponse{-1, error.what()};
    }
}

}  // namespace telemetry
