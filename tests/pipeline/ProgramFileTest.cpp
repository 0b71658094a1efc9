// The pipeline's file operations: the uninstaller copy, the package file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "FakePrograms.h"
#include "pipeline/ProgramFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using pipeline_test::Wide;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Reads the whole file in binary mode, so line ends and zero bytes come back unchanged.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every byte value, line ends and end-of-file marks among them, repeated past
// any copy block.
std::string ProgramBytes(size_t size) {
    std::string bytes(size, '\0');
    // Because 7 is odd, each aligned run of 256 indices takes every byte value once, and the i /
    // 256 term shifts each run; for example index 1 gives 7 and index 256 gives 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

TEST(CopyFileOver, CopiesEveryByteAndReplacesWhatWasThere) {
    struct Case {
        const char* name;
        std::string source;
        std::optional<std::string> target;  // none: no file there yet
    };
    // (48 << 10) + 5 is 49157 bytes. The longer-target case shows the copy truncates to exactly
    // "short", and the empty source case shows the result is empty.
    const Case cases[] = {
        {"new file", ProgramBytes(300), std::nullopt},
        {"line ends and control bytes", std::string("MZ\r\n\x1A\n\r\0end", 11), std::nullopt},
        {"several blocks", ProgramBytes((48 << 10) + 5), std::nullopt},
        {"over a longer file", "short", ProgramBytes(100000)},
        {"over a shorter file", ProgramBytes(70000), "old"},
        {"empty source", "", "old contents"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const fs::path from = dir / "uninst.exe", to = dir / "copy of uninst.exe";
        WriteFile(from, c.source);
        if (c.target) WriteFile(to, *c.target);
        EXPECT_TRUE(CopyFileOver(Wide(from), Wide(to))) << c.name;
        EXPECT_TRUE(ReadBytes(to) == c.source) << c.name;
        // The source must be unchanged after the copy.
        EXPECT_TRUE(ReadBytes(from) == c.source) << c.name;
    }
}

TEST(CopyFileOver, FailsWithoutTouchingTheTarget) {
    ScratchDir dir;
    const fs::path from = dir / "uninst.exe", to = dir / "copy.exe";
    WriteFile(to, "kept");
    // A missing or empty source fails and leaves "kept" in place.
    EXPECT_FALSE(CopyFileOver(Wide(dir / "missing.exe"), Wide(to)));
    EXPECT_EQ(ReadBytes(to), "kept");
    EXPECT_FALSE(CopyFileOver(L"", Wide(to)));
    EXPECT_EQ(ReadBytes(to), "kept");

    WriteFile(from, "MZ");
    EXPECT_FALSE(CopyFileOver(Wide(from), L""));
    // A target in a missing folder fails, and the folder is not created.
    EXPECT_FALSE(CopyFileOver(Wide(from), Wide(dir / "no folder" / "copy.exe")));
    EXPECT_FALSE(fs::exists(dir / "no folder"));
}

TEST(DeleteProgramFile, FalseOnlyWhenTheFileStays) {
    ScratchDir dir;
    const fs::path package = dir / "__Package_Quillmark.exe";
    WriteFile(package, "MZ");
    EXPECT_TRUE(DeleteProgramFile(Wide(package)));
    EXPECT_FALSE(fs::exists(package));
    // Deleting a file that is already gone still counts as success.
    EXPECT_TRUE(DeleteProgramFile(Wide(package)));

    fs::create_directory(package);
    WriteFile(package / "inside", "x");
    // A non-empty folder at the path stays, so the call returns false.
    EXPECT_FALSE(DeleteProgramFile(Wide(package)));
    EXPECT_TRUE(fs::exists(package / "inside"));
}

TEST(MakeOwnerExecutable, ADownloadedReadOnlyPackageCanBeRunAndRemoved) {
    ScratchDir dir;
    const fs::path package = dir / "__Package_Quillmark.exe";
    WriteFile(package, "MZ");
    // The file starts as owner read only, and the call must make it runnable and removable.
    fs::permissions(package, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_TRUE(MakeOwnerExecutable(Wide(package)));
#ifndef _WIN32
    EXPECT_EQ(fs::status(package).permissions(), fs::perms::owner_all);
#endif
    EXPECT_TRUE(DeleteProgramFile(Wide(package)));
    EXPECT_FALSE(fs::exists(package));
    // Fails once the file no longer exists.
    EXPECT_FALSE(MakeOwnerExecutable(Wide(package)));
}

}  // namespace
