#include "pipeline/ProgramFile.h"

#include <cstdio>

#include "platform/Files.h"

// Copied block by block: std::filesystem::copy_file of the MinGW library takes
// any two files of a drive for one and the same, and so refuses to copy over
// an existing one.
bool CopyFileOver(const std::wstring& from, const std::wstring& to) {
    if (from.empty() || to.empty()) return false;
    const platform::CFile in = platform::OpenCFile(from, "rb");
    if (!in) return false;
    platform::CFile out = platform::OpenCFile(to, "wb");
    if (!out) return false;
    char block[16 << 10];
    bool copied = true;
    for (size_t got; copied && (got = std::fread(block, 1, sizeof block, in.get())) > 0;) {
        copied = std::fwrite(block, 1, got, out.get()) == got;
    }
    copied = copied && !std::ferror(in.get());
    return std::fclose(out.release()) == 0 && copied;
}

bool DeleteProgramFile(const std::wstring& path) {
    return platform::RemovePath(path);
}

bool MakeOwnerExecutable(const std::wstring& path) {
    return platform::SetOwnerOnlyAccess(path);
}
