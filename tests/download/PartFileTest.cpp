// What the downloaders learn of a part or target file before they use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "download/PartFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(PartFile, SizeAndExistenceOfRegularFilesOnly) {
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "part_0", "");
    testing_support::WriteFile(dir / "part_1", std::string(70000, 'x'));
    fs::create_directory(dir / "folder.exe");
    struct Case {
        const char* name;
        int64_t size;
        bool exists;
    };
    // A folder under the target's name neither resumes a download nor passes
    // for the downloaded file.
    const Case cases[] = {
        {"part_0", 0, true},
        {"part_1", 70000, true},
        {"folder.exe", -1, false},
        {"missing", -1, false},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        EXPECT_EQ(PartFileSize(path), c.size) << c.name;
        EXPECT_EQ(FileExists(path), c.exists) << c.name;
    }
}

}  // namespace
