#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SkinFixtures.h"
#include "platform/Text.h"
#include "skinui/Image.h"
#include "skinui/ImagePreloader.h"
#include "skinui/SkinArchive.h"

namespace {

using SkinUI::CSkinArchive;
using SkinUI::ImagePreloader;
using SkinUI::ImagePtr;
using skinui_test::FixturePath;
using skinui_test::ReadBytes;

std::unique_ptr<CSkinArchive> OpenFixture(std::vector<uint8_t> bytes) {
    return CSkinArchive::OpenMemory(bytes.data(), bytes.size());
}

// What LoadImage decodes from the archive without a preloader.
ImagePtr DecodedDirectly(const CSkinArchive& archive, const std::wstring& name) {
    const std::vector<uint8_t> bytes = archive.Read(name, SkinUI::kMaxImageFileSize);
    return SkinUI::DecodeImage(bytes.data(), bytes.size(), 0);
}

TEST(ImagePreloader, GivesEveryFileAsItWouldBeDecodedOnDemand) {
    auto archive = OpenFixture(ReadBytes(FixturePath("skin.7z")));
    ASSERT_TRUE(archive);
    ImagePreloader preloader(*archive);
    // Asked for from the back, so that most lookups wait for the thread.
    std::vector<std::wstring> names = archive->FileNames();
    std::reverse(names.begin(), names.end());
    int images = 0;
    for (const std::wstring& name : names) {
        SCOPED_TRACE(platform::ToUtf8(name));
        const ImagePtr preloaded = preloader.Find(name);
        const ImagePtr direct = DecodedDirectly(*archive, name);
        ASSERT_EQ(!preloaded, !direct);
        if (!direct) continue;
        ++images;
        EXPECT_EQ(preloaded->width, direct->width);
        EXPECT_EQ(preloaded->height, direct->height);
        EXPECT_EQ(preloaded->hasAlpha, direct->hasAlpha);
        EXPECT_EQ(preloaded->pixels, direct->pixels);
    }
    EXPECT_GT(images, 1);
    // Names are matched as the archive matches them; a missing one is null at once.
    EXPECT_TRUE(preloader.Find(L"RES\\mainWnd\\BG1.png"));
    EXPECT_FALSE(preloader.Find(L"res/mainWnd/missing.png"));
}

TEST(ImagePreloader, FilesPastADamagedOneAreNullAndNothingWaitsForThem) {
    const std::vector<uint8_t> bytes = skinui_test::DamagedStoredArchive();
    ASSERT_FALSE(bytes.empty());
    auto archive = OpenFixture(bytes);
    ASSERT_TRUE(archive);
    ImagePreloader preloader(*archive);
    EXPECT_FALSE(preloader.Find(L"3-third.txt"));
    EXPECT_FALSE(preloader.Find(L"2-second.txt"));
}

TEST(ImagePreloader, StopsWhenReleasedAtAnyPoint) {
    auto archive = OpenFixture(ReadBytes(FixturePath("skin.7z")));
    ASSERT_TRUE(archive);
    const std::wstring last = archive->FileNames().back();
    // Released before, while and after decoding; each release returns and
    // leaves the archive readable.
    for (int round = 0; round < 20; ++round) {
        ImagePreloader preloader(*archive);
        if (round % 2) preloader.Find(last);
    }
    EXPECT_TRUE(DecodedDirectly(*archive, L"res/mainWnd/bg1.png"));
}

}  // namespace
