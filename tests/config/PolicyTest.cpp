/*
 * Tests ApplyPolicies, run after the file and switches, which lets a DisableAnalytics registry
 * policy force analytics off and records in AnalyticsSource what decided the value. The fixture
 * gives each case its own registry root beneath the program's, held by a scoped object for the
 * case's lifetime and removed in the destructor, plus a scratch folder for the file. The cases
 * show the precedence: a machine policy of 1 beats both file and switches, a user policy counts
 * when the machine has none or 0, and a 0 or a non-number changes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/InstallerConfig.h"
#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "platform/Policy.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::PolicyScope;
using testing_support::ScratchDir;

#ifdef _WIN32
constexpr wchar_t kSeparator = L'\\';
#else
constexpr wchar_t kSeparator = L'/';
#endif

// Every case keeps its policies under a registry root of its own, below the
// program's, so the machine's real policies are never read or written.
class PolicyTest : public testing::Test {
protected:
    // count_ is shared by every case and incremented per fixture, so roots get distinct names such
    // as policy-1 and policy-2; root_ is declared before scoped_, so it is built first and can be
    // passed to it.
    PolicyTest()
        : root_(platform::RegistryRoot() + kSeparator + L"policy-" + std::to_wstring(++count_)),
          scoped_(root_) {}
    // The destructor body runs before the members are destroyed, so the root is removed while
    // scoped_ still holds it.
    ~PolicyTest() override { platform::RemoveRegistryRoot(root_); }

    // Stores DisableAnalytics as an administrator's tool would, where the
    // installer looks for it.
    void SetPolicy(PolicyScope scope, const std::wstring& value, const wchar_t* type = L"REG_DWORD",
                   const wchar_t* view = L"/reg:64") {
        const std::wstring place =
            testing_support::StorePolicy(scope, L"DisableAnalytics", value, type, view);
        // Makes sure the helper wrote where PolicyLocation says the installer reads, so each case
        // tests the reading rule and not two different places.
        ASSERT_EQ(platform::PolicyLocation(scope), place);
    }

    // The configuration from the file and the switches, then the policies.
    InstallerConfig Configure(const char* ini, const std::wstring& switches) {
        if (ini) testing_support::WriteFile(dir_ / "VarenInstallerConfig.ini", ini);
        InstallerConfig config;
        LoadConfiguration(config, (dir_ / "QuillmarkSetup.exe").wstring());
        Utils::CommandLineArgs args;
        args.Parse(L"setup.exe " + switches);
        ApplyCommandLine(config, args);
        // Policies come last, after the switches, so they can override both the file and the
        // command line.
        ApplyPolicies(config);
        return config;
    }

    ScratchDir dir_;

private:
    static inline int count_ = 0;
    std::wstring root_;
    testing_support::ScopedRegistryRoot scoped_;
};

// Builds the AnalyticsSource text expected when a policy decides.
std::wstring Policy(PolicyScope scope) {
    return L"policy " + platform::PolicyLocation(scope);
}

TEST_F(PolicyTest, WithoutAPolicyTheFileAndSwitchesDecide) {
    EXPECT_EQ(platform::ReadPolicyNumber(PolicyScope::kMachine, L"DisableAnalytics"), std::nullopt);
    InstallerConfig c = Configure(nullptr, L"");
    EXPECT_TRUE(c.IsEnableAnalytics);
    EXPECT_EQ(c.AnalyticsSource, L"default");
    c = Configure("[Install]\nIsEnableAnalytics=false\n", L"");
    EXPECT_FALSE(c.IsEnableAnalytics);
    // AnalyticsSource names whichever source set the value last: the file's name, then the
    // switch's name.
    EXPECT_EQ(c.AnalyticsSource, L"VarenInstallerConfig.ini");
    c = Configure("[Install]\nIsEnableAnalytics=false\n", L"-isenableanalytics=true");
    EXPECT_TRUE(c.IsEnableAnalytics);
    EXPECT_EQ(c.AnalyticsSource, L"-isenableanalytics");
}

TEST_F(PolicyTest, MachinePolicyOneOutranksFileAndSwitches) {
    SetPolicy(PolicyScope::kMachine, L"1");
    // The machine policy wins both with no file and with a file that enables analytics.
    for (const char* ini :
         {static_cast<const char*>(nullptr), "[Install]\nIsEnableAnalytics=true\n"}) {
        const InstallerConfig c = Configure(ini, L"-isenableanalytics=true");
        EXPECT_FALSE(c.IsEnableAnalytics);
        EXPECT_EQ(c.AnalyticsSource, Policy(PolicyScope::kMachine));
    }
}

TEST_F(PolicyTest, PolicyZeroChangesNothingAndNeverSwitchesOn) {
    SetPolicy(PolicyScope::kMachine, L"0");
    // A zero policy reads as 0, not as absent, yet analytics and its source stay as the file and
    // switches set them.
    EXPECT_EQ(platform::ReadPolicyNumber(PolicyScope::kMachine, L"DisableAnalytics"), 0u);
    InstallerConfig c = Configure(nullptr, L"");
    EXPECT_TRUE(c.IsEnableAnalytics);
    EXPECT_EQ(c.AnalyticsSource, L"default");
    c = Configure(nullptr, L"-isenableanalytics=false");
    EXPECT_FALSE(c.IsEnableAnalytics);
    EXPECT_EQ(c.AnalyticsSource, L"-isenableanalytics");
}

// Only a number counts: a text where the number belongs is no policy.
TEST_F(PolicyTest, ValueThatIsNotANumberIsNoPolicy) {
#ifdef _WIN32
    // On Windows the text type is used for the value; elsewhere the stored value itself is not a
    // number.
    SetPolicy(PolicyScope::kMachine, L"1", L"REG_SZ");
#else
    SetPolicy(PolicyScope::kMachine, L"yes");
#endif
    EXPECT_EQ(platform::ReadPolicyNumber(PolicyScope::kMachine, L"DisableAnalytics"), std::nullopt);
    EXPECT_TRUE(Configure(nullptr, L"").IsEnableAnalytics);
}

#ifdef _WIN32
// Administrators' tools write the machine's policies in its 64-bit view; the
// 32-bit program must not look in its own (Wow6432Node) instead.
TEST_F(PolicyTest, MachinePolicyIsReadFromThe64BitView) {
    const fs::path system = platform::EnvironmentValue(L"SystemRoot").value_or(L"");
    // A 32-bit system has no SysWOW64 folder and only one registry view, so the case is skipped
    // there.
    if (!fs::exists(system / "SysWOW64")) GTEST_SKIP() << "a 32-bit system has one view";
    // A value stored only in the 32-bit view is not seen.
    SetPolicy(PolicyScope::kMachine, L"1", L"REG_DWORD", L"/reg:32");
    EXPECT_EQ(platform::ReadPolicyNumber(PolicyScope::kMachine, L"DisableAnalytics"), std::nullopt);
    EXPECT_TRUE(Configure(nullptr, L"").IsEnableAnalytics);
    SetPolicy(PolicyScope::kMachine, L"1", L"REG_DWORD", L"/reg:64");
    EXPECT_EQ(platform::ReadPolicyNumber(PolicyScope::kMachine, L"DisableAnalytics"), 1u);
    EXPECT_FALSE(Configure(nullptr, L"").IsEnableAnalytics);
}

TEST_F(PolicyTest, UserPolicyCountsWhenTheMachineSaysNothingOrZero) {
    SetPolicy(PolicyScope::kUser, L"1");
    InstallerConfig c = Configure(nullptr, L"-isenableanalytics=true");
    EXPECT_FALSE(c.IsEnableAnalytics);
    EXPECT_EQ(c.AnalyticsSource, Policy(PolicyScope::kUser));
    // A machine value of 0 leaves the user policy in charge, while a machine value of 1 takes over
    // the source.
    SetPolicy(PolicyScope::kMachine, L"0");
    EXPECT_EQ(Configure(nullptr, L"").AnalyticsSource, Policy(PolicyScope::kUser));
    SetPolicy(PolicyScope::kMachine, L"1");
    EXPECT_EQ(Configure(nullptr, L"").AnalyticsSource, Policy(PolicyScope::kMachine));
}
#endif

// The tool shows the value the installer would use and what decided it; its
// process inherits the registry root, so it reads the case's policy.
TEST_F(PolicyTest, ConfigDumpShowsThePolicy) {
    SetPolicy(PolicyScope::kMachine, L"1");
    const fs::path copy = dir_ / QM_CONFIG_DUMP;
    // Copied into dir_ with no file beside it, so only the switch and the policy matter.
    fs::copy_file(testing_support::ToolPath(QM_CONFIG_DUMP), copy);
    const auto result = testing_support::RunProgram(platform::QuoteArgument(copy.wstring()) +
                                                    L" -isenableanalytics=true");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(result.output.find("\nIsEnableAnalytics=false\n"), std::string::npos)
        << result.output;
    // Only the start of the source line is checked, because the location after it differs by
    // platform.
    EXPECT_NE(result.output.find("\nAnalyticsSource=policy "), std::string::npos) << result.output;
}

}  // namespace
