// The portable INI reader and writer (the POSIX profile functions without
// their file access) against the system's profile functions, on the same
// random files: every answer must be the same.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Differential.h"
#include "RandomIni.h"
#include "platform/Profile.h"
#include "platform/ini/IniFile.h"
#include "support/TestSupport.h"

namespace {

using differential::Comparison;
using testing_support::IniRequest;
using testing_support::RandomIni;
using testing_support::RandomIniFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Three seeds times 1000 files times 4 requests make 12000 string reads and 12000 int reads
// compared in the read test.
constexpr unsigned kSeeds[] = {1, 2, 3};
constexpr int kFilesPerSeed = 1000;
constexpr int kRequestsPerFile = 4;

// Binary mode keeps the bytes exactly as the writer left them, line breaks included, for the
// failure message.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Turns wide text into printable form for failure messages.
std::string Show(const std::wstring& text) {
    return testing::PrintToString(text);
}

// The buffer size belongs in the description because it decides where an answer is cut.
std::string Show(const IniRequest& request) {
    return "section " + Show(request.section) + ", key " + Show(request.key) + ", default " +
           Show(request.defaultValue) + ", buffer " + std::to_string(request.bufferSize);
}

// Each random file goes to disk for the system's reader and stays in memory as bytes for the
// portable reader; both must give the same string and int answer for every request.
TEST(ProfileDifferential, ReadsAnswerAsTheSystemDoes) {
    ScratchDir dir;
    Comparison comparison("answers");
    int fileNumber = 0;
    for (unsigned seed : kSeeds) {
        RandomIni random(seed);
        for (int i = 0; i < kFilesPerSeed; ++i) {
            const RandomIniFile file = random.File();
            // A name of its own for every file: the system keeps parsed files.
            const auto path = dir / ("read" + std::to_string(++fileNumber) + ".ini");
            WriteFile(path, file.bytes);
            // The seed, the index and the file's exact bytes are enough to rebuild a failing case.
            const std::string where = "seed " + std::to_string(seed) + ", file " +
                                      std::to_string(i) + " " + testing::PrintToString(file.bytes);
            for (int r = 0; r < kRequestsPerFile; ++r) {
                // Requests are generated for the file's own encoding.
                const IniRequest request = random.Request(file.encoding);
                comparison.Check(
                    platform::ReadProfileString(request.section, request.key, request.defaultValue,
                                                path.wstring(), request.bufferSize),
                    platform::ini::ProfileString(file.bytes, request.section, request.key,
                                                 request.defaultValue, request.bufferSize),
                    "string, " + Show(request) + ", " + where);
                // Both readers get the same default of 42, so a missing or empty key must fall
                // back to the same number on both sides.
                comparison.Check(
                    platform::ReadProfileInt(request.section, request.key, 42, path.wstring()),
                    platform::ini::ProfileInt(file.bytes, request.section, request.key, 42),
                    "int, " + Show(request) + ", " + where);
            }
            // Removing each file after its requests keeps the scratch directory from collecting
            // thousands of files.
            std::filesystem::remove(path);
        }
    }
}

// std::nullopt stands for an absent file on the portable side; for 200 random requests both
// readers must answer with the same default.
TEST(ProfileDifferential, MissingFileGivesTheSameDefaults) {
    ScratchDir dir;
    const std::wstring missing = (dir / "none.ini").wstring();
    Comparison comparison("answers");
    RandomIni random(4);
    for (int r = 0; r < 200; ++r) {
        // Seed 4 gives requests that differ from those of the read test's seeds.
        const IniRequest request = random.Request(testing_support::IniEncoding::Utf16Le);
        comparison.Check(
            platform::ReadProfileString(request.section, request.key, request.defaultValue, missing,
                                        request.bufferSize),
            platform::ini::ProfileString(std::nullopt, request.section, request.key,
                                         request.defaultValue, request.bufferSize),
            Show(request));
    }
}

// The same value written into two copies of a file, by the system and by the
// portable writer: the system's reader must see the same in both, and the
// portable reader what the system's reader sees.
TEST(ProfileDifferential, WritesLeaveWhatTheSystemLeaves) {
    ScratchDir dir;
    Comparison comparison("answers");
    int fileNumber = 0;
    for (unsigned seed : kSeeds) {
        // The seeds are offset by 100 so the writes meet other files than the reads, and content
        // is limited to IniContent::KeptByWineRewrite.
        RandomIni random(seed + 100, testing_support::IniContent::KeptByWineRewrite);
        for (int i = 0; i < kFilesPerSeed; ++i) {
            const RandomIniFile file = random.File();
            const testing_support::IniWrite write = random.Write(file.encoding);
            ++fileNumber;
            const auto bySystem = dir / ("system" + std::to_string(fileNumber) + ".ini");
            const auto byPortable = dir / ("portable" + std::to_string(fileNumber) + ".ini");
            WriteFile(bySystem, file.bytes);
            // The system's writer changes its copy on disk; the portable writer below works on the
            // same starting bytes.
            const bool written = platform::WriteProfileString(write.section, write.key, write.value,
                                                              bySystem.wstring());
            // A refused system write makes the comparison meaningless, so the whole test stops
            // here.
            ASSERT_TRUE(written) << Show(write.key);
            const std::string portableBytes =
                platform::ini::SetValue(file.bytes, write.section, write.key, write.value);
            WriteFile(byPortable, portableBytes);

            // The message shows the starting bytes, the write, and both resulting files, so a
            // failure tells which writer differs.
            const std::string where =
                "seed " + std::to_string(seed + 100) + ", file " + std::to_string(i) + " " +
                testing::PrintToString(file.bytes) + " after writing " + Show(write.section) + " " +
                Show(write.key) + " " + Show(write.value) + ", system's file " +
                testing::PrintToString(ReadFile(bySystem)) + ", portable file " +
                testing::PrintToString(portableBytes);
            // The first request reads back the key just written, with the usual 260-character
            // buffer, so every file checks the write itself; random requests follow.
            std::vector<IniRequest> requests = {{write.section, write.key, L"<default>", 260}};
            for (int r = 0; r < kRequestsPerFile; ++r) {
                requests.push_back(random.Request(file.encoding));
            }
            for (const IniRequest& request : requests) {
                const std::wstring system =
                    platform::ReadProfileString(request.section, request.key, request.defaultValue,
                                                bySystem.wstring(), request.bufferSize);
                // The system's reader must see the same in the file it wrote and in the one the
                // portable writer made.
                comparison.Check(
                    system,
                    platform::ReadProfileString(request.section, request.key, request.defaultValue,
                                                byPortable.wstring(), request.bufferSize),
                    "system reading both, " + Show(request) + ", " + where);
                // The portable reader on its own bytes must match the system's reader on the
                // system's file, which ties the portable reader and writer to the system's
                // behaviour.
                comparison.Check(
                    system,
                    platform::ini::ProfileString(portableBytes, request.section, request.key,
                                                 request.defaultValue, request.bufferSize),
                    "portable reading its own, " + Show(request) + ", " + where);
            }
            // Both copies go once their checks are done.
            std::filesystem::remove(bySystem);
            std::filesystem::remove(byPortable);
        }
    }
}

}  // namespace
#endif
