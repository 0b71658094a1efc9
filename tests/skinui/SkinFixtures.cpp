/*
 * Locates the archives packed beside the test program and reads any file whole into bytes. It also
 * builds a copy of stored.7z whose second entry has one bit flipped inside its stored content.
 * That makes the entry's checksum fail.
 */
#include "SkinFixtures.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/TestSupport.h"

namespace skinui_test {

std::filesystem::path FixturePath(const std::string& name) {
    return testing_support::ProgramFolder() / "skinui-fixtures" / name;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the iterator range is empty and an
    // empty vector comes back.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring WidePath(const std::filesystem::path& path) {
    return path.wstring();
}

std::vector<uint8_t> DamagedStoredArchive() {
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("stored.7z"));
    const char marker[] = "SECOND-ENTRY-CONTENT";
    auto at = std::search(bytes.begin(), bytes.end(), marker, marker + std::strlen(marker));
    // An empty result tells the caller the marker text was not found in the fixture.
    if (at == bytes.end()) return {};
    at[3] ^= 0x20;  // the block's checksum no longer matches
    return bytes;
}

}  // namespace skinui_test
