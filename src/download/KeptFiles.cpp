/*
 * Names and deletes the files a download keeps beside its target: the single-stream part, the
 * multi-part files and their resume record.
 */
#include "download/KeptFiles.h"

#include <cstdio>

#include "download/ResumeRecord.h"
#include "utils/Encoding.h"

std::wstring SingleStreamPartPath(const std::wstring& target) {
    return target + L".part";
}

std::string MultiPartPath(const std::string& target, int index) {
    return target + "_" + std::to_string(index);
}

void DeleteMultiPartFiles(const std::string& target) {
    // Removes parts 0 and 1 whether or not they exist; a file that is missing is simply left
    // alone.
    for (int i = 0; i < kMaxMultiParts; ++i) std::remove(MultiPartPath(target, i).c_str());
}

void DiscardKeptFiles(const std::wstring& target) {
    const std::string narrow = Utils::ToNarrow(target, Utils::kAnsiCodePage);
    std::remove(Utils::ToNarrow(SingleStreamPartPath(target), Utils::kAnsiCodePage).c_str());
    DeleteMultiPartFiles(narrow);
    std::remove(ResumeRecordPath(narrow).c_str());
}
