#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EmbeddedSkin.h"
#include "platform/Text.h"
#include "skinui/MarkupDoc.h"
#include "skinui/TextDecoding.h"

namespace {

using platform::ToUtf8;
using SkinUI::CMarkupElem;

// The file an image attribute names: the value itself, or its file='...' key.
std::wstring ImageFile(const std::wstring& value) {
    const std::wstring key = L"file='";
    size_t at = value.find(key);
    if (at == std::wstring::npos) return value;
    at += key.size();
    return value.substr(at, value.find(L'\'', at) - at);
}

bool IsImageAttribute(const std::wstring& name) {
    return name.size() >= 5 && name.compare(name.size() - 5, 5, L"image") == 0;
}

void CollectImages(const CMarkupElem& element, std::vector<std::wstring>& images) {
    for (int i = 0; i < element.GetAttributeCount(); ++i) {
        if (IsImageAttribute(element.GetAttributeName(i)))
            images.push_back(ImageFile(element.GetAttributeValue(i)));
    }
    for (CMarkupElem child = element.GetChild(); child.IsValid(); child = child.GetSibling())
        CollectImages(child, images);
}

// Every image a description names is in the archive, under the name as the
// description spells it, except the disabled title-bar states, which are left
// out on purpose.
TEST(SkinImageReferences, EveryNamedImageIsInTheArchive) {
    auto archive = skin_test::OpenEmbeddedSkin();
    ASSERT_TRUE(archive);
    const std::set<std::wstring> leftOut = {
        L"res\\common\\minbtn4.png",
        L"res\\common\\closebtn4.png",
        L"res\\common\\closebtnM_4.png",
    };
    const wchar_t* markups[] = {L"mainWnd.xml",        L"MessageBox1Wnd.xml",
                                L"MessageBox2Wnd.xml", L"InstalledPathTipWnd.xml",
                                L"exitTipWnd.xml",     L"NetworkTipWnd.xml"};
    std::set<std::wstring> named;
    for (const wchar_t* markup : markups) {
        SCOPED_TRACE(ToUtf8(markup));
        const std::string bytes = skin_test::EntryBytes(*archive, markup);
        auto text = SkinUI::DecodeSkinText(std::vector<uint8_t>(bytes.begin(), bytes.end()), 0);
        ASSERT_TRUE(text);
        SkinUI::CMarkupDoc doc;
        ASSERT_TRUE(doc.Load(*text)) << ToUtf8(doc.GetLastErrorMessage());
        std::vector<std::wstring> images;
        CollectImages(doc.GetRoot(), images);
        EXPECT_FALSE(images.empty());
        for (const std::wstring& image : images) {
            named.insert(image);
            EXPECT_EQ(archive->Find(image).has_value(), !leftOut.contains(image)) << ToUtf8(image);
        }
    }
    // The left-out states are still named, so leaving them out is a choice.
    for (const std::wstring& image : leftOut) EXPECT_TRUE(named.contains(image)) << ToUtf8(image);
}

}  // namespace
