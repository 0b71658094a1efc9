#pragma once
// The files a download keeps beside its target between attempts and across
// processes: the single-stream part "<target>.part", the multi-part files
// "<target>_<i>" and the record of what they belong to (ResumeRecord.h).
#include <string>

std::wstring SingleStreamPartPath(const std::wstring& target);

// Part i of the multi-part download into a target given in the ANSI code page.
std::string MultiPartPath(const std::string& target, int index);
constexpr int kMaxMultiParts = 2;

// Deletes the multi-part files; their record stays.
void DeleteMultiPartFiles(const std::string& target);

// Deletes the part files of either downloader and their record: nothing of
// the download into target is resumed any more.
void DiscardKeptFiles(const std::wstring& target);
