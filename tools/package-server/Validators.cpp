/*
 * Formats a file's validators for HTTP: HttpDate turns a time into a GMT date string, ValidatorsOf
 * builds the ETag and Last-Modified from the file's write time (whole seconds) and size, and
 * IfRangeMatches compares a request's If-Range value against them.
 */
#include "Validators.h"

#include <cstdio>

namespace package_server {

std::string HttpDate(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The time splits into the midnight that starts its day, which gives the date and weekday, and
    // the rest, floored to seconds. For example, 1.5 days after the epoch gives day 1 and
    // 12:00:00.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{floor<seconds>(time - day)};
    char text[40];
    // c_encoding counts from Sunday as 0, matching kDays. The month (1 to 12) is shifted down by
    // one to index kMonths.
    std::snprintf(
        text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT", kDays[weekday{day}.c_encoding()],
        static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1],
        static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return text;
}

Validators ValidatorsOf(const std::filesystem::path& file, long long size) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    // With both fields empty, IfRangeMatches never matches.
    if (error) return {};
    // Floored to seconds so the ETag and the date name the same instant.
    const auto time =
        std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    // Both numbers are in lower-case hex. For example, 1700000000 seconds and size 1024 give
    // "\"6553f100-400\"".
    char etag[48];
    std::snprintf(etag, sizeof etag, "\"%llx-%llx\"",
                  static_cast<unsigned long long>(time.time_since_epoch().count()),
                  static_cast<unsigned long long>(size));
    return {etag, HttpDate(time)};
}

bool IfRangeMatches(const std::string& ifRange, const Validators& validators) {
    if (ifRange.empty() || validators.etag.empty()) return false;
    // A leading quote marks an ETag. Anything else must equal the date string byte for byte.
    if (ifRange.front() == '"') return ifRange == validators.etag;
    return ifRange == validators.lastModified;
}

}  // namespace package_server
