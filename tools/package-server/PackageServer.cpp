/*
 * Serves test packages from a root folder over HTTP. Serve handles one connection, reading
 * requests in turn until Answer reports the connection can carry no more. /download/NAME redirects
 * to /files/MD5/NAME, and /files/.../NAME sends the file with ranges, optional validators and
 * injected faults chosen by query parameters. The MD5 cache, the per-file GET counters and the log
 * share one mutex, since connections are served concurrently.
 */
#include "PackageServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "HttpHead.h"
#include "ServeConnections.h"
#include "Validators.h"
#include "utils/Md5.h"

namespace package_server {

namespace {

constexpr size_t kSendBlockBytes = 1 << 20;
constexpr size_t kPacedBlockBytes = 64 << 10;

// Only a whole non-negative decimal counts: "12" gives 12, while "", "12x" and "-3" give fallback.
long long Number(const std::string& text, long long fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && value >= 0 ? value : fallback;
}

bool SendText(platform::Socket& connection, const std::string& text) {
    return connection.SendAll(text.data(), text.size());
}

// A short text answer; an answer to HEAD has the same headers and no body, or
// its body would be read as the start of the next answer on the connection.
bool SendStatus(platform::Socket& connection, const Request& request, int status,
                const std::string& extra = {}) {
    // Content-Length counts the body even for HEAD, matching the GET answer; extra must end in its
    // own CRLF.
    const std::string body = std::string(tools::ReasonPhrase(status)) + "\n";
    return SendText(connection, tools::StatusLine(status) +
                                    "Content-Type: text/plain\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n" + extra + "\r\n" +
                                    (request.method == "HEAD" ? std::string() : body));
}

// A safe file name: no folders, nothing that climbs out of the root.
bool ValidName(const std::string& name) {
    // Checked before the name is opened or joined to root_ in a path that is used.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// Both ends are byte offsets inside the file.
struct Range {
    long long first = 0;
    long long last = 0;  // inclusive
};

// "bytes=a-b", "bytes=a-" or "bytes=-n"; false when it cannot be satisfied.
bool ParseRange(const std::string& header, long long size, Range& range) {
    // With size 1000, "bytes=100-" gives 100..999, "bytes=500-2000" is clipped to 500..999, and
    // "bytes=1000-" fails because first must lie inside the file. Lists are refused, and an empty
    // file satisfies no range.
    if (header.rfind("bytes=", 0) != 0) return false;
    const std::string spec = header.substr(6);
    const size_t dash = spec.find('-');
    if (dash == std::string::npos || spec.find(',') != std::string::npos) return false;
    const std::string from = spec.substr(0, dash), to = spec.substr(dash + 1);
    // A suffix larger than the file starts at 0: "bytes=-5000" on 1000 bytes gives 0..999, and
    // "bytes=-300" gives 700..999.
    if (from.empty()) {
        const long long tail = Number(to, -1);
        if (tail <= 0) return false;
        range.first = std::max(0LL, size - tail);
        range.last = size - 1;
    } else {
        range.first = Number(from, -1);
        // An unparsable end becomes -1 and then fails the last >= first test.
        range.last = to.empty() ? size - 1 : std::min(Number(to, -1), size - 1);
    }
    return range.first >= 0 && range.first < size && range.last >= range.first;
}

// Goes through unsigned char so that bytes above 127 never reach toupper as negative values.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void PackageServer::Serve(platform::Socket& connection) {
    RequestReader reader(connection);
    // Keeps the connection for later requests until the reader yields none or an answer returns
    // false.
    while (auto request = reader.Next()) {
        if (!Answer(connection, *request)) break;
    }
}

bool PackageServer::Answer(platform::Socket& connection, const Request& request) {
    // The connection stays open after a 405, since SendStatus returns only whether the send
    // worked.
    if (request.method != "GET" && request.method != "HEAD") {
        Log(request, 405);
        return SendStatus(connection, request, 405);
    }
    const std::string& path = request.path;
    // Substr lengths 10 and 7 strip "/download/" and "/files/". Under /files/ only the last
    // segment names the file, so the MD5 segment that Redirect inserts is not compared here.
    if (path.rfind("/download/", 0) == 0) return Redirect(connection, request, path.substr(10));
    if (path.rfind("/files/", 0) == 0) {
        const std::string rest = path.substr(7);
        const size_t slash = rest.rfind('/');
        return SendFile(connection, request,
                        slash == std::string::npos ? rest : rest.substr(slash + 1));
    }
    Log(request, 404);
    return SendStatus(connection, request, 404);
}

bool PackageServer::Redirect(platform::Socket& connection, const Request& request,
                             const std::string& name) {
    const std::string file = root_ + "/" + name;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!ValidName(name) || error) {
        Log(request, 404);
        return SendStatus(connection, request, 404);
    }
    // The md5 parameter alters the digest in the Location: "upper" uppercases it, "wrong" gives 32
    // zeros, and "short" drops the last digit.
    std::string md5 = Md5Of(file, static_cast<long long>(size));
    const std::string variant = request.Parameter("md5");
    if (variant == "upper") md5 = Upper(md5);
    if (variant == "wrong") md5 = std::string(32, '0');
    if (variant == "short") md5.pop_back();
    std::string location = "/files/" + md5 + "/" + name;
    // The whole query is passed on, so fault parameters such as status or drop reach the /files/
    // request that follows the redirect.
    if (!request.query.empty()) location += "?" + request.query;
    Log(request, 302);
    return SendStatus(connection, request, 302, "Location: " + location + "\r\n");
}

bool PackageServer::SendFile(platform::Socket& connection, const Request& request,
                             const std::string& name) {
    const bool head = request.method == "HEAD";
    // HEAD requests are not counted, so first=K counts GETs only: with first=2, GETs numbered 0
    // and 1 get faults and later ones are served normally.
    const long number = head ? -1 : CountGet(name);
    // Faults given with first=K hit only the first K body requests for the file.
    const long long first = Number(request.Parameter("first"), -1);
    const bool faulty = faults_ && (first < 0 || (number >= 0 && number < first));
    const int status = static_cast<int>(Number(request.Parameter("status"), 0));
    // A status fault needs a code in 100..599; a HEAD gets it only when first is not given.
    if (status >= 100 && status <= 599 && (faulty && (first < 0 || !head))) {
        Log(request, status);
        return SendStatus(connection, request, status);
    }

    // A rejected name opens nothing and falls through to the 404 below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(
        ValidName(name) ? std::fopen((root_ + "/" + name).c_str(), "rb") : nullptr, &std::fclose);
    std::error_code error;
    const long long size =
        file ? static_cast<long long>(std::filesystem::file_size(root_ + "/" + name, error)) : 0;
    if (!file || error) {
        Log(request, 404);
        return SendStatus(connection, request, 404);
    }

    // Without validators_ the etag stays empty, so no ETag or Last-Modified is sent.
    const Validators validators =
        validators_ ? ValidatorsOf(root_ + "/" + name, size) : Validators{};
    Range range{0, size - 1};
    int answer = 200;
    const std::string rangeHeader = request.Header("range");
    const std::string ifRange = request.Header("if-range");
    // An If-Range that does not match makes the server ignore Range and send the whole file with
    // 200; without validators_ If-Range is not consulted.
    const bool sameFile = !validators_ || ifRange.empty() || IfRangeMatches(ifRange, validators);
    // norange makes the server ignore any Range header.
    if (!rangeHeader.empty() && request.Parameter("norange").empty() && sameFile) {
        if (!ParseRange(rangeHeader, size, range)) {
            Log(request, 416);
            return SendStatus(connection, request, 416,
                              "Content-Range: bytes */" + std::to_string(size) + "\r\n");
        }
        answer = 206;
    }
    const bool noLength = !request.Parameter("nolength").empty();
    // Inclusive ends, so 100..999 gives 900 bytes.
    const long long length = size == 0 ? 0 : range.last - range.first + 1;
    std::string headers = tools::StatusLine(answer) +
                          "Content-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n";
    if (!validators.etag.empty()) {
        headers +=
            "ETag: " + validators.etag + "\r\nLast-Modified: " + validators.lastModified + "\r\n";
    }
    if (answer == 206) {
        headers += "Content-Range: bytes " + std::to_string(range.first) + "-" +
                   std::to_string(range.last) + "/" + std::to_string(size) + "\r\n";
    }
    // With nolength the body ends only when the connection closes, which is why the method then
    // returns false.
    headers += noLength ? std::string("Connection: close\r\n")
                        : "Content-Length: " + std::to_string(length) + "\r\n";
    Log(request, answer);
    if (!SendText(connection, headers + "\r\n")) return false;
    // After HEAD the connection stays usable unless nolength announced a close.
    if (head) return !noLength;

    // die implies a drop at the same offset and also ends the whole server there, while drop
    // closes only this connection. stall pauses once, for that many seconds, at byte offset at;
    // rate limits bytes per second. die, drop and stall need a faulty request.
    const long long die = faulty ? Number(request.Parameter("die"), -1) : -1;
    const long long drop = die >= 0 ? die : faulty ? Number(request.Parameter("drop"), -1) : -1;
    const long long stall = faulty ? Number(request.Parameter("stall"), 0) : 0;
    const long long stallAt = Number(request.Parameter("at"), 0);
    const long long rate = Number(request.Parameter("rate"), 0);
    std::fseek(file.get(), static_cast<long>(range.first), SEEK_SET);
    // A paced body goes in small blocks, so that little of it waits in the
    // sockets when the client goes.
    const size_t blockBytes = rate > 0 ? kPacedBlockBytes : kSendBlockBytes;
    const auto begun = std::chrono::steady_clock::now();
    long long sent = 0;
    bool stalled = stall <= 0;
    bool whole = true;
    // limit is how far the next send may go: to the end, to drop, or to the stall point while the
    // stall is pending. At zero the loop ends the server for die, stops for drop, or sleeps once
    // for the stall. With length 1000 and drop=400, it sends 400 bytes and stops.
    while (sent < length) {
        long long limit = length - sent;
        if (drop >= 0) limit = std::min(limit, drop - sent);
        if (!stalled) limit = std::min(limit, stallAt - sent);
        if (limit <= 0) {
            if (die >= 0 && sent >= die) {
                LogBody(request, sent);
                tools::EndServer();
            }
            if (drop >= 0 && sent >= drop) break;
            std::this_thread::sleep_for(std::chrono::seconds(stall));
            stalled = true;
            continue;
        }
        // Sleeps until the time the bytes already sent are due: at rate 1000 with 500 bytes sent,
        // half a second after the start.
        if (rate > 0)
            std::this_thread::sleep_until(begun + std::chrono::microseconds(sent * 1000000 / rate));
        const auto want = std::min<long long>(limit, static_cast<long long>(blockBytes));
        // Here 0 and negative results both end the body and close the connection.
        const long long got = connection.SendFile(file.get(), static_cast<size_t>(want));
        if (got == 0) {
            whole = false;
            break;
        }
        // A block the connection failed on counts as sent: some of it may have gone.
        sent += got < 0 ? want : got;
        if (got < 0) {
            whole = false;
            break;
        }
    }
    LogBody(request, sent);
    // The connection is closed whenever fewer bytes went out than announced or a drop cut the
    // body.
    if (!whole || (drop >= 0 && sent >= drop)) return false;
    return !noLength;
}

// The cache is keyed by path and recomputed when the size differs. The lock is released while
// hashing, so two threads may hash the same file at once, and the later write wins.
std::string PackageServer::Md5Of(const std::string& path, long long size) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = md5s_.find(path);
        if (found != md5s_.end() && found->second.first == size) return found->second.second;
    }
    const std::string md5 = Utils::GetFileMd5(path);
    std::lock_guard<std::mutex> guard(lock_);
    md5s_[path] = {size, md5};
    return md5;
}

long PackageServer::CountGet(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    // Returns the count before this GET, so the first GET of a name is number 0.
    return gets_[name]++;
}

void PackageServer::Log(const Request& request, int status) {
    if (!log_) return;
    // The lock keeps lines from concurrent connections whole, and the flush keeps the log current
    // while the server runs.
    std::lock_guard<std::mutex> guard(lock_);
    const std::string range = request.Header("range");
    std::fprintf(log_, "%s %s%s%s %d %s\n", request.method.c_str(), request.path.c_str(),
                 request.query.empty() ? "" : "?", request.query.c_str(), status,
                 range.empty() ? "-" : range.c_str());
    std::fflush(log_);
}

void PackageServer::LogBody(const Request& request, long long bytes) {
    if (!log_) return;
    std::lock_guard<std::mutex> guard(lock_);
    // The byte count is what the loop counted as sent, which includes the whole of a block whose
    // send failed.
    std::fprintf(log_, "BODY %s %lld\n", request.path.c_str(), bytes);
    std::fflush(log_);
}

}  // namespace package_server
