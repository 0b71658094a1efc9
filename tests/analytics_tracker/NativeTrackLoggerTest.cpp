// The tracker's log file: made when missing, never emptied, held open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analytics/tracker/NativeTrackLogger.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using varen::tracking::NativeTrackLogger;

// Reads the whole file in binary mode, so the "\r\n" line ending is compared byte for byte on
// every platform.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Turns a path into a narrow string holding its UTF-8 bytes, the form Open takes and path() gives
// back; u8string yields char8_t text, so the bytes are copied into a std::string.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(NativeTrackLogger, CreatesAMissingFileAndKeepsAnExistingOne) {
    testing_support::ScratchDir dir;
    // The tracker's paths are UTF-8 text, the application name in them too.
    const fs::path created = dir.path() / fs::path(u8"阅读器_KXSLog.txt");
    const fs::path existing = dir / "Reader_KXSLog.txt";
    testing_support::WriteFile(existing, "earlier run\r\n");

    NativeTrackLogger logger;
    logger.Open(Utf8(created));
    EXPECT_TRUE(logger.IsOpen());
    EXPECT_EQ(logger.path(), Utf8(created));
    EXPECT_TRUE(fs::is_regular_file(created));
    // Opening a missing file creates it, and it starts empty.
    EXPECT_EQ(fs::file_size(created), 0u);

    logger.Open(Utf8(existing));
    EXPECT_TRUE(logger.IsOpen());
    EXPECT_EQ(logger.path(), Utf8(existing));
    // Reopening the path already open keeps the logger open.
    logger.Open(Utf8(existing));  // the same path again: nothing happens
    EXPECT_TRUE(logger.IsOpen());
    logger.Close();
    EXPECT_FALSE(logger.IsOpen());
    // Opening and closing the existing file left its earlier contents untouched, so Open does not
    // truncate.
    EXPECT_EQ(ReadBytes(existing), "earlier run\r\n");
}

TEST(NativeTrackLogger, AFileThatCannotBeMadeLeavesItClosed) {
    testing_support::ScratchDir dir;
    NativeTrackLogger logger;
    logger.Open(Utf8(dir / "Reader_KXSLog.txt"));
    ASSERT_TRUE(logger.IsOpen());
    const std::string unreachable = Utf8(dir / "no folder" / "Reader_KXSLog.txt");
    // Opening a path it cannot create closes the previous file rather than staying on it, but
    // still records the requested path.
    logger.Open(unreachable);
    EXPECT_FALSE(logger.IsOpen());
    EXPECT_EQ(logger.path(), unreachable);
    // Open does not create missing parent folders.
    EXPECT_FALSE(fs::exists(dir / "no folder"));
    // Once the folder is there the same path opens.
    fs::create_directory(dir / "no folder");
    logger.Open(unreachable);
    EXPECT_TRUE(logger.IsOpen());
}

}  // namespace
