// Files by path: C-library files by wide name, renaming over, removing,
// owner access and the size of a regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Goes through UTF-8 so that a name outside the narrow code page reaches the wide API intact. The
// char8_t bytes are copied into a std::string because FromUtf8 takes one.
std::wstring Wide(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return platform::FromUtf8(std::string(utf8.begin(), utf8.end()));
}

// Returns the bytes on disk, untouched by text mode. A file that cannot be opened reads as an
// empty string, since the stream iterator then starts at its end.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Writes through the wrapper under test. The file is released from CFile and closed here so that a
// failing fclose, where buffered bytes reach the disk, shows as false.
bool WriteThrough(const fs::path& path, const char* mode, const std::string& bytes) {
    platform::CFile file = platform::OpenCFile(Wide(path), mode);
    if (!file) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    return std::fclose(file.release()) == 0;
}

// Reads back through the wrapper in 256-byte blocks until fread gives nothing. A file that did not
// open gives an empty string.
std::string ReadThrough(const fs::path& path, const char* mode) {
    const platform::CFile file = platform::OpenCFile(Wide(path), mode);
    std::string bytes;
    char block[256];
    for (size_t got; file && (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
        bytes.append(block, got);
    }
    return bytes;
}

TEST(OpenCFile, ModesWorkAsTheCLibrarysOnAWideName) {
    ScratchDir dir;
    // Outside the ANSI code page of most systems, so a narrow name could not
    // carry it.
    const fs::path file = dir.path() / fs::path(u8"日志 ü\u0416.txt");

    // Binary mode keeps the carriage return and the NUL as written, and the explicit length of 7
    // keeps the NUL in the string.
    ASSERT_TRUE(WriteThrough(file, "wb", std::string("a\r\nb\n\0c", 7)));
    EXPECT_EQ(ReadBytes(file), std::string("a\r\nb\n\0c", 7));
    // Appending puts the 5 bytes of "+tail" after the 7 already there, 12 in all.
    ASSERT_TRUE(WriteThrough(file, "ab", "+tail"));
    EXPECT_EQ(ReadBytes(file), std::string("a\r\nb\n\0c+tail", 12));
    // Mode "wb" truncates first, so none of the 12 older bytes survive behind the 5 new ones.
    ASSERT_TRUE(WriteThrough(file, "wb", "short"));
    EXPECT_EQ(ReadBytes(file), "short");

    // Text mode: the system's line end on disk, one "\n" in the program.
    ASSERT_TRUE(WriteThrough(file, "w", "one\ntwo\n"));
#ifdef _WIN32
    EXPECT_EQ(ReadBytes(file), "one\r\ntwo\r\n");
#else
    EXPECT_EQ(ReadBytes(file), "one\ntwo\n");
#endif
    // Text mode undoes the translation on reading, so the program gets the same text on both
    // targets; "rb" gives what is on disk.
    EXPECT_EQ(ReadThrough(file, "r"), "one\ntwo\n");
    EXPECT_EQ(ReadThrough(file, "rb"), ReadBytes(file));
}

TEST(OpenCFile, NullWhereNoFileCanBeOpened) {
    ScratchDir dir;
    EXPECT_FALSE(platform::OpenCFile(Wide(dir / "missing.txt"), "rb"));
    // A missing folder makes the open fail, and OpenCFile does not create the folder.
    EXPECT_FALSE(platform::OpenCFile(Wide(dir / "no folder" / "new.txt"), "wb"));
    EXPECT_FALSE(fs::exists(dir / "no folder"));
    EXPECT_FALSE(platform::OpenCFile(Wide(dir.path()), "wb"));
}

TEST(MoveFileOver, ReplacesTheTargetOrLeavesBothAlone) {
    ScratchDir dir;
    const fs::path from = dir / "staging.txt.new", to = dir / "staging.txt";

    WriteFile(from, "new");
    // The first move has no target to replace. The second replaces a target holding shorter
    // content, so a leftover tail would show.
    ASSERT_TRUE(platform::MoveFileOver(Wide(from), Wide(to)));
    EXPECT_EQ(ReadBytes(to), "new");
    EXPECT_FALSE(fs::exists(from));

    WriteFile(from, "newer and longer");
    ASSERT_TRUE(platform::MoveFileOver(Wide(from), Wide(to)));
    EXPECT_EQ(ReadBytes(to), "newer and longer");
    EXPECT_FALSE(fs::exists(from));

    // The source is gone by now, so the move fails and the target keeps its content.
    EXPECT_FALSE(platform::MoveFileOver(Wide(from), Wide(to)));
    EXPECT_EQ(ReadBytes(to), "newer and longer");

    // A folder in the way is not replaced, and the file keeps its name.
    fs::create_directory(dir / "folder");
    WriteFile(dir / "folder" / "inside", "x");
    WriteFile(from, "kept");
    EXPECT_FALSE(platform::MoveFileOver(Wide(from), Wide(dir / "folder")));
    EXPECT_EQ(ReadBytes(from), "kept");
    EXPECT_EQ(ReadBytes(dir / "folder" / "inside"), "x");
}

TEST(RemovePath, TrueOnlyWhenNothingIsLeft) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& path);
        bool removed;
    };
    const Case cases[] = {
        {"file", [](const fs::path& p) { WriteFile(p, "bytes"); }, true},
        {"empty file", [](const fs::path& p) { WriteFile(p, ""); }, true},
        {"nothing there", [](const fs::path&) {}, true},
        {"empty folder", [](const fs::path& p) { fs::create_directory(p); }, true},
        {"folder with a file",
         [](const fs::path& p) {
             fs::create_directory(p);
             WriteFile(p / "f", "x");
         },
         false},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const fs::path path = dir / "target";
        c.make(path);
        // Removal counts as done when nothing is at the path. So a path that never existed gives
        // true, and a folder still holding a file gives false.
        EXPECT_EQ(platform::RemovePath(Wide(path)), c.removed) << c.name;
        EXPECT_EQ(fs::exists(path), !c.removed) << c.name;
    }
    ScratchDir dir;
    // Even a path whose parent folder is missing gives true.
    EXPECT_TRUE(platform::RemovePath(Wide(dir / "no folder" / "file")));
}

TEST(SetOwnerOnlyAccess, MakesAReadOnlyFileTheOwnersToChange) {
    ScratchDir dir;
    const fs::path file = dir / "package.exe";
    WriteFile(file, "MZ");
    // Starts from owner-read only, the state that would otherwise block replacing the file.
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
    ASSERT_TRUE(platform::SetOwnerOnlyAccess(Wide(file)));
#ifdef _WIN32
    // The read-only attribute is gone: the file can be replaced again.
    EXPECT_TRUE((fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none);
    EXPECT_TRUE(platform::RemovePath(Wide(file)));
#else
    // On POSIX the owner ends with read, write and execute (0700), and everyone else with nothing.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_all);
#endif
    EXPECT_FALSE(platform::SetOwnerOnlyAccess(Wide(dir / "missing.exe")));
}

TEST(RegularFileSize, SizeOfARegularFileElseMinusOne) {
    ScratchDir dir;
    WriteFile(dir / "empty", "");
    WriteFile(dir / "five", "12345");
    // Past 32 bits, as a part file of a large package gets; sparse, so it
    // takes no disk.
    std::ofstream(dir / "large").close();
    // 5 << 30 is 5,368,709,120, and adding 3 gives 5,368,709,123 bytes, which is past 2^32 =
    // 4,294,967,296, so a 32-bit size would wrap.
    const uintmax_t large = (uintmax_t{5} << 30) + 3;
    fs::resize_file(dir / "large", large);
    fs::create_directory(dir / "folder");
    struct Case {
        const char* name;
        int64_t size;
    };
    const Case cases[] = {
        {"empty", 0},   {"five", 5},     {"large", static_cast<int64_t>(large)},
        {"folder", -1}, {"missing", -1},
    };
    for (const Case& c : cases) {
        // The path goes in as a narrow string. A folder and a missing path both give -1.
        EXPECT_EQ(platform::RegularFileSize((dir / c.name).string()), c.size) << c.name;
    }
}

}  // namespace
