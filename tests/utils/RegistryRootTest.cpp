#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Registry.h"
#include "platform/Text.h"
#include "support/TestSupport.h"
#include "utils/Registry.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedRegistryRoot;

// The product's values that an installed copy keeps in its key.
const wchar_t* const kRecordValues[] = {L"InstallPath", L"UnInstallEp"};

// A value of the product key under a root ("" is the product's default place);
// nothing when the key or the value is missing.
std::optional<std::wstring> ReadUnder(const std::wstring& root, const wchar_t* name) {
    ScopedRegistryRoot scoped(root);
    uint32_t type = 0;
    std::wstring text;
    if (!Utils::ReadRegString(name, type, text)) return std::nullopt;
    return text;
}

std::string Show(const std::optional<std::wstring>& value) {
    return value ? platform::ToUtf8(*value) : "<none>";
}

// A root that nothing else uses, below the program's own.
std::wstring NestedRoot(const std::wstring& leaf) {
    const std::wstring root = platform::RegistryRoot();
#ifdef _WIN32
    return root + L"\\" + leaf;
#else
    return root + L"/" + leaf;
#endif
}

// Exits 0 when this process sees the root given as args[0].
QM_CHILD_ENTRY(ShowRegistryRoot) {
    return platform::RegistryRoot() == platform::FromUtf8(args.at(0)) ? 0 : 1;
}

// On POSIX the product's default place is a scratch configuration home, so
// that even a root that fails to redirect writes nowhere real; on Win32 the
// real key is only ever read.
class RegistryRoot : public testing::Test {
protected:
#ifndef _WIN32
    testing_support::ScratchDir home_;
    testing_support::ScopedEnvironment configHome_{L"XDG_CONFIG_HOME", home_.path().wstring()};
#endif
};

TEST_F(RegistryRoot, TheTestProgramAndItsChildrenUseARootOfTheirOwn) {
    const std::wstring root = platform::RegistryRoot();
    ASSERT_FALSE(root.empty()) << "this test program works on the product key";
    EXPECT_EQ(testing_support::RunChild("ShowRegistryRoot", {platform::ToUtf8(root)}), 0u)
        << "a process the test starts works elsewhere";
}

// Reads the product key as an installed copy left it, writes the same values
// through the test root, and finds the product key as it was.
TEST_F(RegistryRoot, WritingUnderTheTestRootLeavesTheProductKeyAsItWas) {
#ifndef _WIN32
    // The scratch product place holds a recorded copy.
    {
        ScopedRegistryRoot product(L"");
        for (const wchar_t* name : kRecordValues) {
            ASSERT_TRUE(Utils::WriteRegString(name, L"/opt/installed copy"));
        }
    }
#endif
    const std::wstring testRoot = platform::RegistryRoot();
    for (const wchar_t* name : kRecordValues) {
        const std::optional<std::wstring> before = ReadUnder(L"", name);
        ASSERT_TRUE(Utils::WriteRegString(name, L"written by a test"));
        EXPECT_EQ(Show(ReadUnder(testRoot, name)), "written by a test");
        EXPECT_EQ(Show(ReadUnder(L"", name)), Show(before)) << platform::ToUtf8(name);
    }
#ifndef _WIN32
    EXPECT_EQ(Show(ReadUnder(L"", L"InstallPath")), "/opt/installed copy");
    EXPECT_TRUE(
        fs::is_regular_file(fs::path(testRoot) / "VarenSoft" / "Quillmark" / "registry.ini"));
#endif
}

TEST_F(RegistryRoot, RemovingARootTakesItsKeysAndNeverTheDefault) {
    const std::wstring root = NestedRoot(L"Removed");
    {
        ScopedRegistryRoot scoped(root);
        ASSERT_TRUE(Utils::WriteRegString(L"InstallPath", L"C:\\Apps\\Q"));
    }
    ASSERT_EQ(Show(ReadUnder(root, L"InstallPath")), "C:\\Apps\\Q");
    EXPECT_TRUE(platform::RemoveRegistryRoot(root));
    EXPECT_EQ(Show(ReadUnder(root, L"InstallPath")), "<none>");
    EXPECT_FALSE(platform::RemoveRegistryRoot(L""));
}

}  // namespace
