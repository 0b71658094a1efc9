#pragma once

namespace telemetry {

// What the collector made of one batch.
enum class SendVerdict {
    kDelivered,  // 200: the records are stored
    kRefused,    // a 4xx other than 408 and 429: this content will never be taken
    kTryLater,   // 408, 429, 5xx, any other status, no answer, or no body to send
};

struct SendOutcome {
    SendVerdict verdict = SendVerdict::kTryLater;
    int status = -1;  // the HTTP status; -1 when there was no answer
};

// The verdict on an answer with this status (-1: none came).
SendOutcome OutcomeOfStatus(int status);

}  // namespace telemetry
