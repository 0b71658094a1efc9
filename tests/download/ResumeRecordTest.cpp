/*
 * Checks the resume record's file format. A record written by WriteResumeRecord must read back
 * equal, and ReadResumeRecord must return a record only for texts in the accepted shape. Every
 * other text in a table of cases, whether cut, altered or oversized, must read as no record at
 * all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "download/ResumeRecord.h"
#include "support/TestSupport.h"

namespace {

// A 32-character hex text in the shape of an MD5 digest; only its round trip matters, not its
// value.
const char kMd5[] = "0123456789abcdef0123456789abcdef";

TEST(ResumeRecord, ReadsBackWhatItWrites) {
    testing_support::ScratchDir dir;
    const std::string path = (dir / "p.exe.resume").string();
    // The validator holds quotes, commas and spaces, so the round trip covers a field that is more
    // than one word.
    const ResumeRecord written{kMd5, 536870992, "\"etag-1\" Tue, 01 Dec 2026 10:00:00 GMT"};
    ASSERT_TRUE(WriteResumeRecord(path, written));
    const std::optional<ResumeRecord> read = ReadResumeRecord(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, written);
}

// Only a whole record in its own shape names a package; anything else is no record.
TEST(ResumeRecord, TakesOnlyAWholeRecord) {
    // The three fields in their expected order; each case wraps them in a heading and an end line,
    // or breaks some part of that shape.
    const std::string body = std::string("md5 ") + kMd5 + "\nlength 1048576\nvalidator v\n";
    const struct {
        const char* name;
        std::string text;
        bool taken;
    } cases[] = {
        {"as written", "quillmark-resume 1\n" + body + "end\n", true},
        {"without the last line break", "quillmark-resume 1\n" + body + "end", true},
        {"lines after the end", "quillmark-resume 1\n" + body + "end\nmore\n", true},
        {"empty", "", false},
        {"another heading", "quillmark-resume 2\n" + body + "end\n", false},
        {"no end", "quillmark-resume 1\n" + body, false},
        {"cut in a field", "quillmark-resume 1\nmd5 " + std::string(kMd5) + "\nlen", false},
        {"a field missing", "quillmark-resume 1\nlength 1048576\nvalidator v\nend\n", false},
        {"a signed length", "quillmark-resume 1\nmd5 x\nlength -1\nvalidator v\nend\n", false},
        {"a length too long",
         "quillmark-resume 1\nmd5 x\nlength 1234567890123456789\nvalidator v\nend\n", false},
        {"Windows line breaks", "quillmark-resume 1\r\n" + body + "end\r\n", false},
        {"larger than a record", "quillmark-resume 1\n" + body + "end\n" + std::string(5000, 'x'),
         false},
    };
    testing_support::ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One scratch directory serves every case, and each case writes its text under the same
        // file name before reading it back.
        testing_support::WriteFile(dir / "record", c.text);
        const std::optional<ResumeRecord> read = ReadResumeRecord((dir / "record").string());
        ASSERT_EQ(read.has_value(), c.taken);
        if (c.taken) {
            // Every accepted case carries the same fields, so each must parse to kMd5, 1048576 and
            // "v".
            EXPECT_EQ(*read, (ResumeRecord{kMd5, 1048576, "v"}));
        }
    }
}

}  // namespace
