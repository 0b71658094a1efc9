// Any bytes as a package's status output, cut into reads where the first bytes say and decoded
// in a code page they pick: the events must not depend on where the reads were cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "pipeline/PackageRunner.h"
#include "pipeline/StatusStream.h"
#include "platform/Pipe.h"
#include "utils/ChildProcess.h"
#include "utils/Encoding.h"

// The child's output pipe is a script of reads: these stand in for the system's pipe
// functions, so that every read returns exactly one scripted piece. The child itself is never
// started, and every pipe of it reads the same script.
namespace {
std::vector<std::string_view> g_reads;
size_t g_nextRead = 0;
}  // namespace

namespace platform {
bool CreatePipe(NativeHandle& readEnd, NativeHandle& writeEnd) {
    readEnd = writeEnd = 0;
    return true;
}
long ReadHandle(NativeHandle, void* buffer, size_t size) {
    if (g_nextRead == g_reads.size()) return 0;
    std::string_view& read = g_reads[g_nextRead];
    const size_t n = read.copy(static_cast<char*>(buffer), size);
    read.remove_prefix(n);
    if (read.empty()) ++g_nextRead;
    return static_cast<long>(n);
}
bool WaitReadable(NativeHandle, int) {
    return true;
}
long WriteHandle(NativeHandle, const void*, size_t size) {
    return static_cast<long>(size);
}
void CloseHandle(NativeHandle& handle) {
    handle = kNoHandle;
}
}  // namespace platform

namespace {

// A line is held back without its end up to 64 KiB; with one more read that bounds every piece.
constexpr size_t kMaxHeldBack = 64 * 1024;
constexpr size_t kMaxPiece = kMaxHeldBack + 1024;

// Code pages a package may name; the stream cuts its reads at NUL bytes, which leaves out
// the UTF-16 ones.
constexpr const wchar_t* kCodePages[] = {L"ACP",  L"UTF8", L"936",   L"950",   L"932",  L"949",
                                         L"1252", L"1251", L"54936", L"20127", L"28591"};

using Event = std::tuple<int, double, std::wstring>;

struct Run {
    std::vector<Event> events;
    std::vector<std::string> pieces;
    bool decided = false;
};

Run Follow(const std::vector<std::string_view>& reads, const wchar_t* codePage,
           bool parseAfterDecision) {
    Run run;
    PackageRunner runner([&](int code, double value,
                             const wchar_t* text) { run.events.emplace_back(code, value, text); },
                         L"\"p.exe\"", L"");
    runner.ParseStatusText(std::wstring(L"Encode=") + codePage + L"\n");
    g_reads = reads;
    g_nextRead = 0;
    Utils::ChildProcess child;
    pipeline::StatusStreamRules rules;
    rules.parseAfterDecision = parseAfterDecision;
    run.decided = pipeline::FollowStatusStream(child, rules, [&](std::string_view bytes) {
        if (bytes.size() > kMaxPiece) __builtin_trap();
        run.pieces.emplace_back(bytes);
        return runner.ParseStatusText(Utils::ToWide(bytes, runner.codePage())) != 0;
    });
    return run;
}

std::vector<std::string_view> OneReadPerLine(std::string_view stream) {
    std::vector<std::string_view> reads;
    while (!stream.empty()) {
        const size_t end = stream.find('\n');
        reads.push_back(stream.substr(0, end == std::string_view::npos ? end : end + 1));
        stream.remove_prefix(reads.back().size());
    }
    return reads;
}

bool StartsWith(const std::vector<Event>& events, const std::vector<Event>& prefix) {
    return prefix.size() <= events.size() &&
           std::equal(prefix.begin(), prefix.end(), events.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const wchar_t* codePage = kCodePages[(data[0] >> 1) % std::size(kCodePages)];
    const bool parseAfterDecision = data[0] & 1;
    const size_t cuts = std::min<size_t>(data[1] % 16, size - 2);
    std::string_view stream(reinterpret_cast<const char*>(data + 2 + cuts), size - 2 - cuts);

    std::vector<std::string_view> reads;
    for (std::string_view rest = stream; !rest.empty();) {
        const size_t length = reads.size() < cuts ? data[2 + reads.size()] + 1u : rest.size();
        reads.push_back(rest.substr(0, length));
        rest.remove_prefix(reads.back().size());
    }
    const Run cut = Follow(reads, codePage, parseAfterDecision);
    // Every piece is whole lines, but for a line held back too long and the end of the stream.
    for (size_t i = 0; i + 1 < cut.pieces.size(); ++i) {
        if (!cut.pieces[i].ends_with('\n') && cut.pieces[i].size() < kMaxHeldBack) __builtin_trap();
    }
    if (stream.find('\0') != std::string_view::npos) return 0;

    const Run lines = Follow(OneReadPerLine(stream), codePage, parseAfterDecision);
    if (cut.decided != lines.decided) __builtin_trap();
    if (parseAfterDecision) {
        std::string joined;
        for (const auto& piece : cut.pieces) joined += piece;
        if (joined != stream || cut.events != lines.events) __builtin_trap();
    } else {
        // Both parse up to the read that decided, and the cut one at most what follows it
        // within that read.
        const Run all = Follow(OneReadPerLine(stream), codePage, true);
        if (!StartsWith(cut.events, lines.events) || !StartsWith(all.events, cut.events)) {
            __builtin_trap();
        }
    }
    return 0;
}
