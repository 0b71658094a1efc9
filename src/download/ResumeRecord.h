#pragma once
// What a download's part files belong to, kept beside them so that a later
// process resumes them only for the very same package: its expected MD5 (from
// the final URL), its length and the server's validator (a strong ETag, else
// Last-Modified). Nothing else vouches for bytes joined across processes, so
// a package lacking any of the three never resumes after a restart.
#include <cstdint>
#include <optional>
#include <string>

struct ResumeRecord {
    std::string md5;
    int64_t length = -1;
    std::string validator;

    bool operator==(const ResumeRecord& other) const {
        return md5 == other.md5 && length == other.length && validator == other.validator;
    }
    bool operator!=(const ResumeRecord& other) const { return !(*this == other); }
    // It names the package well enough for parts to be resumed by a later process.
    bool Resumable() const;
};

// The record of the download into target (a narrow path, as the part files).
std::string ResumeRecordPath(const std::string& target);

// The record in the file; nothing when it is missing, truncated or malformed.
std::optional<ResumeRecord> ReadResumeRecord(const std::string& path);

// Writes a new file and renames it over the old one, so that a reader finds
// either record whole. False when it could not be written.
bool WriteResumeRecord(const std::string& path, const ResumeRecord& record);

// Whether the parts of a download may be resumed now: the record found
// beside them names this very package. Any other record is removed; a
// resumable one that is missing is written, before the first byte of a part.
// False means the caller deletes its part files and starts from zero.
bool AdoptResumeRecord(const std::string& path, const ResumeRecord& current);
