/*
 * Finds the skin archive built into this test executable as a resource and opens it from memory,
 * then pulls single entries out by name. A missing resource gives an empty span and a null
 * archive.
 */
#include "EmbeddedSkin.h"

#include <gtest/gtest.h>

#include "platform/ModuleResource.h"
#include "platform/Text.h"

namespace skin_test {

std::span<const uint8_t> EmbeddedSkinBytes() {
    return platform::FindModuleResource(nullptr, platform::ResourceIdName(147), L"ZIPRES");
}

std::unique_ptr<SkinUI::CSkinArchive> OpenEmbeddedSkin() {
    std::span<const uint8_t> bytes = EmbeddedSkinBytes();
    if (bytes.empty()) return nullptr;
    return SkinUI::CSkinArchive::OpenMemory(bytes.data(), bytes.size());
}

std::string EntryBytes(const SkinUI::CSkinArchive& archive, const std::wstring& name) {
    auto found = archive.Find(name);
    if (!found) {
        ADD_FAILURE() << "not in the archive: " << platform::ToUtf8(name);
        return {};
    }
    // Sized from the found entry and filled by Extract. If extraction fails, the test fails and
    // the zero-filled buffer comes back.
    std::string bytes(found->size, '\0');
    EXPECT_TRUE(archive.Extract(found->index, bytes.data())) << platform::ToUtf8(name);
    return bytes;
}

}  // namespace skin_test
