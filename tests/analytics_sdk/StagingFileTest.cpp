// The staging file on its own: which lines come back, and the bytes it writes.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CollectorProcess.h"
#include "analytics/sdk/StagingFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using telemetry::StagingFile;

// Binary mode keeps a Windows \r\n as two bytes instead of turning it into \n.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A record text of exactly `size` bytes.
std::string RecordOf(size_t size, char fill) {
    // The braces make the text pass Load's record test, which the "other lines skipped" case shows
    // keeps only lines starting with { and ending with }.
    std::string record(size, fill);
    record.front() = '{';
    record.back() = '}';
    return record;
}

TEST(StagingFile, LoadsTheLastRecordLinesWhateverTheirLength) {
    // Long records cross the reader's 8 KiB blocks; a line end may fall on
    // either side of a block's end.
    const std::string longRecord = RecordOf(20000, 'a');
    // 8191 bytes put the line end at index 8191, the first block's last byte; 8192 bytes put it at
    // 8192, the next block's first byte.
    const std::string endsABlock = RecordOf(8191, 'b');
    const std::string fillsABlock = RecordOf(8192, 'c');
    // Its line end sits at index 8190, so the next line's { is the block's last byte and the rest
    // of {22} lies in the next block.
    const std::string crossing = RecordOf(8190, 'd');
    struct Case {
        const char* name;
        std::string file;
        size_t keepLast;
        std::deque<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 5, {}},
        {"last line without a line end", "{1}\n{2}", 5, {"{1}", "{2}"}},
        {"carriage returns", "{1}\r\n{2}\r\n", 5, {"{1}", "{2}"}},
        {"no more than asked", "{1}\n{2}\n{3}\n", 2, {"{2}", "{3}"}},
        {"nothing asked", "{1}\n", 0, {}},
        {"other lines skipped", "\n x\n{1\n1}\n{ok}\n {no}\n", 5, {"{ok}"}},
        {"a record longer than a block",
         "{1}\n" + longRecord + "\n{2}\n",
         5,
         {"{1}", longRecord, "{2}"}},
        {"a line end as a block's last byte", endsABlock + "\n{2}\n", 5, {endsABlock, "{2}"}},
        {"a line end as a block's first byte", fillsABlock + "\n{2}\n", 5, {fillsABlock, "{2}"}},
        {"the next line across the blocks", crossing + "\n{22}\n", 5, {crossing, "{22}"}},
        {"a long last line", "{1}\n" + longRecord, 1, {longRecord}},
    };
    for (const Case& c : cases) {
        testing_support::ScratchDir dir;
        testing_support::WriteFile(dir / "staging.txt", c.file);
        const StagingFile staging(sdk_tests::Utf8Path(dir / "staging.txt"));
        // Load gives the last keepLast record lines in file order, with \r taken off, whether or
        // not the file ends in a line end.
        EXPECT_TRUE(staging.Load(c.keepLast) == c.lines) << c.name;
    }
    testing_support::ScratchDir dir;
    // A file that does not exist loads as empty instead of failing.
    EXPECT_TRUE(StagingFile(sdk_tests::Utf8Path(dir / "missing.txt")).Load(5).empty());
}

TEST(StagingFile, ReplaceWritesOneTextLinePerRecordAndReadsBack) {
    testing_support::ScratchDir dir;
    // The folder's name in UTF-8, as the tracker gives it.
    const fs::path folder = dir.path() / fs::path(u8"数据");
    fs::create_directory(folder);
    const fs::path path = folder / "staging.txt";
    testing_support::WriteFile(path, "{old}\n{older}\n{oldest}\n");
    const StagingFile staging(sdk_tests::Utf8Path(path));

    const std::string longRecord = RecordOf(20000, 'z');
    // Replace rewrites the whole file with the given records, so the three old lines are gone.
    ASSERT_TRUE(staging.Replace({"{\"seq\":1}", longRecord}));
#ifdef _WIN32
    // On Windows each record ends with \r\n, elsewhere with \n.
    EXPECT_EQ(ReadBytes(path), "{\"seq\":1}\r\n" + longRecord + "\r\n");
#else
    EXPECT_EQ(ReadBytes(path), "{\"seq\":1}\n" + longRecord + "\n");
#endif
    EXPECT_TRUE(staging.Load(10) == (std::deque<std::string>{"{\"seq\":1}", longRecord}));

    // An empty list leaves a file with no bytes, and Load then returns nothing.
    ASSERT_TRUE(staging.Replace({}));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(staging.Load(10).empty());
    // After two Replace calls the folder holds exactly one entry, so Replace leaves no extra files
    // beside the staging file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
