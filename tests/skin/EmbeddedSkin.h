#pragma once
// The skin archive this test program carries, as the installer carries it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "skinui/SkinArchive.h"

namespace skin_test {

std::span<const uint8_t> EmbeddedSkinBytes();
std::unique_ptr<SkinUI::CSkinArchive> OpenEmbeddedSkin();

// The bytes of one entry; fails the test and returns nothing when it is missing.
std::string EntryBytes(const SkinUI::CSkinArchive& archive, const std::wstring& name);

}  // namespace skin_test
