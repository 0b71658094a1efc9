#include "analytics/sdk/SendOutcome.h"

namespace telemetry {

SendOutcome OutcomeOfStatus(int status) {
    if (status == 200) return {SendVerdict::kDelivered, status};
    // 408 and 429 speak of the moment, not of the records.
    const bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
    // Everything else, other 2xx and 3xx included, keeps the records: sending
    // them again costs little, dropping them loses them.
    return {refused ? SendVerdict::kRefused : SendVerdict::kTryLater, status};
}

}  // namespace telemetry
