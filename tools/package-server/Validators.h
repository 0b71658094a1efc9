#pragma once
// The validators of a served file, as nginx gives them: a strong ETag made of
// the file's modification time and size, and that time as an HTTP date.
#include <chrono>
#include <filesystem>
#include <string>

namespace package_server {

struct Validators {
    std::string etag;          // "\"<seconds hex>-<size hex>\""
    std::string lastModified;  // "Sun, 06 Nov 1994 08:49:37 GMT"
};

// Empty validators when the file's time cannot be read.
Validators ValidatorsOf(const std::filesystem::path& file, long long size);

// Whether an If-Range value still names the file: its ETag compared strongly
// (a weak one never matches), or exactly its Last-Modified date.
bool IfRangeMatches(const std::string& ifRange, const Validators& validators);

// IMF-fixdate, in GMT.
std::string HttpDate(std::chrono::system_clock::time_point time);

}  // namespace package_server
