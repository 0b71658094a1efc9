/*
 * Reads, writes and adopts the small text record kept beside a download's part files. The record
 * is a heading line, then "md5", "length" and "validator" lines, each written as the name, a space
 * and the value, then an end line; reading accepts exactly this order and nothing else.
 * AdoptResumeRecord joins reading and writing: it keeps a record that matches, and otherwise
 * removes the file and writes the current record when that one is resumable.
 */
#include "download/ResumeRecord.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "download/Downloader.h"
#include "download/PartFile.h"
#include "platform/Files.h"
#include "utils/Encoding.h"

namespace {

constexpr const char* kHeading = "quillmark-resume 1";
constexpr const char* kEnd = "end";
// A record is a few lines; anything larger is not one.
constexpr long kMaxRecordBytes = 4096;

// Paths are narrow in the ANSI code page; the file move takes wide ones.
std::wstring Wide(const std::string& path) {
    return Utils::ToWide(path, Utils::kAnsiCodePage);
}

// The record's lines one after another, as std::getline gives them. (A
// string stream would bring the library's whole locale machinery into the
// program, most of a megabyte.)
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool Next(std::string& line) {
        if (at_ >= text_.size()) return false;
        // With no '\n' ahead, find gives npos and min clamps it to the size, so a last line
        // without its end is still given. For "a\nb", the first call gives "a" and sets at_ to 2,
        // and the second gives "b" and sets at_ to 4. A final "\n" yields no empty line after it.
        const size_t end = std::min(text_.find('\n', at_), text_.size());
        line.assign(text_.substr(at_, end - at_));
        at_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// The line must start with the name and one space; the rest, possibly empty, is the value.
bool ReadField(Lines& lines, const char* name, std::string& value) {
    std::string line;
    if (!lines.Next(line)) return false;
    const std::string prefix = std::string(name) + " ";
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    value = line.substr(prefix.size());
    return true;
}

bool ParseLength(const std::string& text, int64_t& length) {
    // At most 18 digits keeps the value below 10^18, well inside int64_t, so the loop cannot
    // overflow. A sign, a space or an empty text is refused; leading zeros pass.
    if (text.empty() || text.size() > 18) return false;
    length = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool ResumeRecord::Resumable() const {
    return IsExpectedMd5(md5) && length > 0 && !validator.empty();
}

std::string ResumeRecordPath(const std::string& target) {
    return target + ".resume";
}

std::optional<ResumeRecord> ReadResumeRecord(const std::string& path) {
    StdioFile file = StdioFile::Open(path, "rb");
    if (!file) return std::nullopt;
    // The buffer is one byte over the limit, so a file longer than 4096 bytes reads 4097 and is
    // refused rather than silently cut.
    char buffer[kMaxRecordBytes + 1];
    const size_t size = std::fread(buffer, 1, sizeof buffer, file.get());
    if (size > static_cast<size_t>(kMaxRecordBytes)) return std::nullopt;
    Lines lines(std::string_view(buffer, size));
    std::string heading, length, end;
    ResumeRecord record;
    // "\r\n" line ends leave a '\r' on each line, so such a record fails here. Lines after "end"
    // are not looked at.
    if (!lines.Next(heading) || heading != kHeading || !ReadField(lines, "md5", record.md5) ||
        !ReadField(lines, "length", length) || !ParseLength(length, record.length) ||
        !ReadField(lines, "validator", record.validator) || !lines.Next(end) || end != kEnd) {
        return std::nullopt;
    }
    return record;
}

bool WriteResumeRecord(const std::string& path, const ResumeRecord& record) {
    const std::string text = std::string(kHeading) + "\nmd5 " + record.md5 + "\nlength " +
                             std::to_string(record.length) + "\nvalidator " + record.validator +
                             "\n" + kEnd + "\n";
    const std::string fresh = path + ".new";
    StdioFile file = StdioFile::Open(fresh, "wb");
    const bool written =
        file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && file.Close();
    if (!written || !platform::MoveFileOver(Wide(fresh), Wide(path))) {
        // On any failure only the ".new" file is removed.
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

bool AdoptResumeRecord(const std::string& path, const ResumeRecord& current) {
    const std::optional<ResumeRecord> found = ReadResumeRecord(path);
    // A matching record that is not resumable is still removed, and nothing is written in its
    // place.
    if (found && *found == current && current.Resumable()) return true;
    std::remove(path.c_str());
    // The write's result is not used: whatever happens, the caller starts from zero.
    if (current.Resumable()) WriteResumeRecord(path, current);
    return false;
}
