#include "analytics/sdk/StagingFile.h"

#include <cstdio>
#include <cstring>

#include "platform/Files.h"
#include "platform/Text.h"

namespace telemetry {

namespace {

bool IsRecordLine(const std::string& line) {
    return !line.empty() && line.front() == '{' && line.back() == '}';
}

// Keeps the line when it is a record text, and no more than the last keepLast.
void Keep(std::deque<std::string>& lines, std::string& line, size_t keepLast) {
    // Text mode already folds the platform's line end; a file written
    // elsewhere may still carry a carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsRecordLine(line)) {
        lines.push_back(std::move(line));
        if (lines.size() > keepLast) lines.pop_front();
    }
    line.clear();
}

bool WriteLine(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
           std::fputc('\n', file) != EOF;
}

}  // namespace

StagingFile::StagingFile(const std::string& path) : path_(platform::FromUtf8(path)) {}

std::deque<std::string> StagingFile::Load(size_t keepLast) const {
    std::deque<std::string> lines;
    if (keepLast == 0) return lines;
    const platform::CFile file = platform::OpenCFile(path_, "r");
    if (!file) return lines;
    std::string line;
    char block[8192];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
        const char* rest = block;
        const char* const end = block + got;
        while (const char* lineEnd = static_cast<const char*>(
                   std::memchr(rest, '\n', static_cast<size_t>(end - rest)))) {
            line.append(rest, lineEnd);
            Keep(lines, line, keepLast);
            rest = lineEnd + 1;
        }
        line.append(rest, end);
    }
    Keep(lines, line, keepLast);
    return lines;
}

bool StagingFile::Replace(const std::vector<std::string_view>& texts) const {
    const std::wstring fresh = path_ + L".new";
    platform::CFile file = platform::OpenCFile(fresh, "w");
    if (!file) return false;
    bool written = true;
    for (const auto& text : texts) {
        if (!WriteLine(file.get(), text)) {
            written = false;
            break;
        }
    }
    // Closing writes what is still buffered, and can fail doing so.
    if (std::fclose(file.release()) != 0) written = false;
    if (!written || !platform::MoveFileOver(fresh, path_)) {
        platform::RemovePath(fresh);
        return false;
    }
    return true;
}

}  // namespace telemetry
