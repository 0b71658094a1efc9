/*
 * Turns fractions into whole percents for the progress bar and clamps package-reported doubles to
 * integer types. Every result passes through Truncated, which cuts toward zero and saturates at
 * the type's ends.
 */
#include "ui/ProgressMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far below what a percent can show, far above binary rounding.
constexpr double kRoundingSlack = 1e-9;

// NaN becomes 0, and values at or past the range become the nearest limit, because converting an
// out-of-range double with static_cast is undefined behaviour.
template <typename Int>
Int Truncated(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= low) return std::numeric_limits<Int>::min();
    if (value >= high) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace

int WholePercent(double fraction) {
    const double percent = fraction * 100;
    // The slack is pushed away from zero, so 28.999... becomes 29.000...1 and truncates to 29, and
    // -0.29 likewise gives -29.
    return Truncated<int32_t>(percent + (percent < 0 ? -kRoundingSlack : kRoundingSlack));
}

int DownloadPercent(double downloaded, double downloadShare) {
    return WholePercent(downloaded * downloadShare);
}

int InstallPercent(double& floor, double reported, double downloadShare) {
    // For example, floor 0.5, reported 0.3 and share 0.4 give floor min(0.65, 0.95) = 0.65, then
    // 0.6 * 0.65 + 0.4 = 0.79, so 79.
    floor = std::min(floor + 0.15, 0.95);
    if (reported > floor) floor = reported;
    return WholePercent((1 - downloadShare) * floor + downloadShare);
}

int32_t TruncatedInt(double value) {
    return Truncated<int32_t>(value);
}

uint32_t TruncatedUnsigned(double value) {
    return Truncated<uint32_t>(value);
}
