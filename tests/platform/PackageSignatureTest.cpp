// The signature check of a package: the trailer at its end, followed as the
// bytes arrive (in any split) or read from the file alone. Fixtures are signed
// by the real sign-package tool, with this build's test signer or a new key.
// Also sign-package's Authenticode signing of Windows programs.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "platform/PackageSignature.h"
#include "platform/PackageTrailer.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Wide form of a path for the platform calls, reading its narrow text as UTF-8.
std::wstring Wide(const fs::path& path) {
    return platform::FromUtf8(path.string());
}

// Returns the whole file as bytes; a file that cannot be opened reads as empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs sign-package; its output ends in the key id it used.
testing_support::ProgramResult SignPackage(const std::vector<std::wstring>& args) {
    // Each argument is quoted on its own, so a path with spaces reaches the tool as one argument.
    std::wstring commandLine =
        platform::QuoteArgument(Wide(testing_support::ToolPath(QM_SIGN_PACKAGE)));
    for (const std::wstring& arg : args) commandLine += L" " + platform::QuoteArgument(arg);
    return testing_support::RunProgram(commandLine);
}

std::string KeyIdPrinted(const testing_support::ProgramResult& result) {
    const std::string& text = result.output;
    // Skips the output's last character and takes the 16 before it, so output ending in
    // "0123456789abcdef" plus one more character gives "0123456789abcdef". Output shorter than 17
    // characters gives an empty id.
    return text.size() >= 17 ? text.substr(text.size() - 17, 16) : std::string();
}

// A body larger than the file reader's block, of pseudo-random bytes.
std::string Body() {
    std::string body(1024 * 1024 + 4321, '\0');
    // A fixed seed and fixed shifts make every call return the same bytes, so the nine bodies
    // joined later are copies of the one the fixtures signed.
    uint32_t x = 2463534242u;
    for (char& c : body) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return body;
}

// Signed fixtures, made once for the program.
struct Fixtures {
    // The other key is made and used in every build, so the other-key cases always run. The
    // package signed by the build's own signer exists only when the build has one; otherwise
    // signedBytes and ownKeyId stay empty. Any failing sign-package run throws, which fails the
    // test that first asks for the fixtures.
    Fixtures() {
        WriteFile(dir / "body", Body());
        signedByOther = dir / "other.signed";
        const auto made = SignPackage({L"--new-key", Wide(dir / "other.pem")});
        if (made.exitCode != 0) throw std::runtime_error("sign-package --new-key: " + made.output);
        const auto other = SignPackage(
            {L"--key", Wide(dir / "other.pem"), Wide(dir / "body"), Wide(signedByOther)});
        if (other.exitCode != 0) throw std::runtime_error("sign-package --key: " + other.output);
        otherKeyId = KeyIdPrinted(other);
        if (!HaveTestSigner()) return;
        const auto own = SignPackage({Wide(dir / "body"), Wide(dir / "signed")});
        if (own.exitCode != 0) throw std::runtime_error("sign-package: " + own.output);
        signedBytes = ReadBytes(dir / "signed");
        ownKeyId = KeyIdPrinted(own);
    }
    // True when the build was given a test signer key, that is, when QM_TEST_SIGNER_KEY is not an
    // empty string.
    static bool HaveTestSigner() { return QM_TEST_SIGNER_KEY[0] != '\0'; }

    ScratchDir dir;
    std::string signedBytes;
    fs::path signedByOther;
    std::string otherKeyId;
    std::string ownKeyId;
};

const Fixtures& Files() {
    // Built on the first call and shared by every later test; being static, it lives until the
    // program ends.
    static const Fixtures fixtures;
    return fixtures;
}

std::string Flipped(std::string bytes, size_t at) {
    // Flips the lowest bit, changing exactly one byte at the given offset. The bytes are taken by
    // value, so the fixture stays intact.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

// One expected verdict: how to build the bytes from the fixtures, the code Verify must give, and
// the detail text it must carry.
struct Case {
    const char* name;
    bool fromSigned;  // made from the file the build's test signer signed
    std::string (*bytes)(const Fixtures&);
    int code;
    std::string (*detail)(const Fixtures&);
};

std::string NoSignature(const Fixtures&) {
    return "no signature";
}
std::string Mismatch(const Fixtures&) {
    return "signature does not match";
}
std::string Untrusted(const std::string& keyId) {
    return "signer " + keyId + " is not trusted";
}

// The offsets assume an 80-byte trailer at the end: the signature starts at size - 80, the 8-byte
// key id sits at size - 16, and the 8-byte magic follows it. So size - 81 is the body's last byte,
// and size - 80 + 17 falls inside the signature.
const Case kCases[] = {
    {"signed", true, [](const Fixtures& f) { return f.signedBytes; }, platform::kSignatureOk,
     [](const Fixtures& f) { return "signed by " + f.ownKeyId; }},
    {"unsigned", false, [](const Fixtures&) { return Body(); }, platform::kSignatureMissing,
     NoSignature},
    {"one body byte changed", true,
     [](const Fixtures& f) { return Flipped(f.signedBytes, f.signedBytes.size() / 2); },
     platform::kSignatureMismatch, Mismatch},
    {"last body byte changed", true,
     [](const Fixtures& f) { return Flipped(f.signedBytes, f.signedBytes.size() - 81); },
     platform::kSignatureMismatch, Mismatch},
    {"one signature byte changed", true,
     [](const Fixtures& f) { return Flipped(f.signedBytes, f.signedBytes.size() - 80 + 17); },
     platform::kSignatureMismatch, Mismatch},
    {"one key id byte changed", true,
     [](const Fixtures& f) { return Flipped(f.signedBytes, f.signedBytes.size() - 16 + 7); },
     platform::kSignatureUnknownSigner,
     [](const Fixtures& f) {
         // The key id is the 8 bytes at size - 16. Flipping bit 0 of its byte 7 mirrors the change
         // the bytes lambda made at size - 16 + 7, so the expected text names the altered id.
         const std::string tail = f.signedBytes.substr(f.signedBytes.size() - 16, 8);
         platform::SignerKeyId id;
         std::copy(tail.begin(), tail.end(), id.begin());
         id[7] ^= 0x01;
         return Untrusted(platform::SignerKeyIdText(id));
     }},
    {"truncated by 1 byte", true,
     [](const Fixtures& f) { return f.signedBytes.substr(0, f.signedBytes.size() - 1); },
     platform::kSignatureMissing, NoSignature},
    {"truncated by 100 bytes", true,
     [](const Fixtures& f) { return f.signedBytes.substr(0, f.signedBytes.size() - 100); },
     platform::kSignatureMissing, NoSignature},
    {"a byte appended after the trailer", true,
     [](const Fixtures& f) { return f.signedBytes + "\n"; }, platform::kSignatureMissing,
     NoSignature},
    {"the trailer moved onto another body", true,
     [](const Fixtures& f) {
         // Changing the first body byte leaves the trailer whole but signing other content, so the
         // signature no longer matches.
         std::string bytes = f.signedBytes;
         bytes[0] = 'x';
         return bytes;
     },
     platform::kSignatureMismatch, Mismatch},
    {"signed by another key", false, [](const Fixtures& f) { return ReadBytes(f.signedByOther); },
     platform::kSignatureUnknownSigner, [](const Fixtures& f) { return Untrusted(f.otherKeyId); }},
    {"shorter than a trailer, ending in the magic", true,
     [](const Fixtures& f) { return f.signedBytes.substr(f.signedBytes.size() - 79); },
     platform::kSignatureMissing, NoSignature},
    {"only the trailer", true,
     [](const Fixtures& f) { return f.signedBytes.substr(f.signedBytes.size() - 80); },
     platform::kSignatureMismatch, Mismatch},
    {"empty", false, [](const Fixtures&) { return std::string(); }, platform::kSignatureMissing,
     NoSignature},
};

// How the bytes arrive: the sizes of successive calls, repeated to the end;
// with `taken`, every other call hands a whole block over instead of a copy.
struct Split {
    const char* name;
    std::vector<size_t> sizes;
    bool taken = false;
};

// A SIZE_MAX size is cut to what is left, so one call carries everything. A size of 0 makes a call
// with no bytes. Sizes near 80 move the call boundaries around the trailer's start.
const Split kSplits[] = {
    {"1 byte", {1}},
    {"7 bytes", {7}},
    {"64 KiB", {64 * 1024}},
    {"around the trailer's size", {79, 80, 81, 1, 160}},
    {"empty calls between", {0, 3, 0, 100000}},
    {"all at once", {SIZE_MAX}},
    {"blocks taken whole between copies", {5, 64 * 1024, 79, 1}, true},
    {"all taken at once", {SIZE_MAX}, true},
};

void Feed(platform::PackageSignature& signature, const std::string& bytes, const Split& split) {
    size_t at = 0;
    // The sizes repeat in turn until the bytes run out, each capped at what is left. For example,
    // {79, 80, 81, 1, 160} over 400 bytes makes calls of 79, 80, 81, 1 and 159. Empty input makes
    // no call at all.
    for (size_t call = 0; at < bytes.size(); ++call) {
        const size_t size = std::min(split.sizes[call % split.sizes.size()], bytes.size() - at);
        // With taken set, calls 0, 2, 4 and so on hand over a fresh copy of the block by Take, and
        // odd calls go through Update.
        if (split.taken && call % 2 == 0) {
            std::vector<char> block(bytes.data() + at, bytes.data() + at + size);
            signature.Take(block);
            // What comes back is room to fill, holding nothing.
            EXPECT_TRUE(block.empty());
        } else {
            signature.Update(bytes.data() + at, size);
        }
        at += size;
    }
}

// Cases built from the test signer's package need that signer; the rest run in every build.
bool Applies(const Case& c) {
    return Fixtures::HaveTestSigner() || !c.fromSigned;
}

TEST(PackageSignature, EveryCaseGivesItsReasonFromTheFileAlone) {
    const Fixtures& files = Files();
    for (const Case& c : kCases) {
        if (!Applies(c)) continue;
        SCOPED_TRACE(c.name);
        // One path is reused and overwritten for each case. Nothing is fed, so Verify has only the
        // file to go by.
        const fs::path path = files.dir / "case";
        WriteFile(path, c.bytes(files));
        const platform::SignatureResult result = platform::PackageSignature().Verify(Wide(path));
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.ok, c.code == platform::kSignatureOk);
        EXPECT_EQ(result.detail, c.detail(files));
    }
}

TEST(PackageSignature, EveryCaseGivesTheSameReasonFollowedInAnySplit) {
    const Fixtures& files = Files();
    for (const Case& c : kCases) {
        if (!Applies(c)) continue;
        const std::string bytes = c.bytes(files);
        const fs::path path = files.dir / "case";
        // The file holds exactly the bytes fed, so their total matches its size and the verdict
        // comes from what was fed.
        WriteFile(path, bytes);
        for (const Split& split : kSplits) {
            SCOPED_TRACE(std::string(c.name) + ", fed in " + split.name);
            platform::PackageSignature signature;
            Feed(signature, bytes, split);
            const platform::SignatureResult result = signature.Verify(Wide(path));
            EXPECT_EQ(result.code, c.code);
            EXPECT_EQ(result.detail, c.detail(files));
        }
    }
}

// What was fed counts when it adds up to the file's size, so the file is not
// read a second time; otherwise the file is read, and what was fed stays for
// a later Verify.
TEST(PackageSignature, FollowsTheFedBytesOnlyWhenTheyAddUpToTheFile) {
    const Fixtures& files = Files();
    if (!Fixtures::HaveTestSigner()) GTEST_SKIP() << "this build trusts no key it can sign with";
    const fs::path path = files.dir / "good";
    WriteFile(path, files.signedBytes);
    // Offset 12345 lies well inside the 1,052,897-byte body, so only the signature check can
    // notice it.
    const std::string tampered = Flipped(files.signedBytes, 12345);
    const size_t half = tampered.size() / 2;

    platform::PackageSignature signature;
    signature.Update(tampered.data(), half);
    // Half the bytes do not add up to the file's size, so the file, which holds the good bytes, is
    // read and passes.
    EXPECT_EQ(signature.Verify(Wide(path)).code, platform::kSignatureOk);
    signature.Update(tampered.data() + half, tampered.size() - half);
    // Now the fed total equals the file's size, so the tampered fed bytes decide. The second call
    // shows that the fed state stays for later calls.
    EXPECT_EQ(signature.Verify(Wide(path)).code, platform::kSignatureMismatch);
    EXPECT_EQ(signature.Verify(Wide(path)).code, platform::kSignatureMismatch);

    platform::PackageSignature good;
    Feed(good, files.signedBytes, kSplits[2]);
    EXPECT_TRUE(good.Verify(Wide(path)).ok);
    // The body file's size differs from what was fed, so that file is read itself, and with no
    // trailer it gives Missing.
    EXPECT_EQ(good.Verify(Wide(files.dir / "body")).code, platform::kSignatureMissing);
}

// A package of many blocks: the follower hashes them behind the writer, which
// waits when it gets too far ahead; what it says must match the file itself.
TEST(PackageSignature, FollowsAPackageOfManyBlocks) {
    const Fixtures& files = Files();
    if (!Fixtures::HaveTestSigner()) GTEST_SKIP() << "this build trusts no key it can sign with";
    std::string body;
    // Nine bodies make 9 x 1,052,897 = 9,476,073 bytes before the trailer.
    for (int i = 0; i < 9; ++i) body += Body();
    WriteFile(files.dir / "large", body);
    const auto made = SignPackage({Wide(files.dir / "large"), Wide(files.dir / "large.signed")});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string signedBytes = ReadBytes(files.dir / "large.signed");
    const Split splits[] = {{"1 MiB and a byte", {1024 * 1024 + 1}},
                            {"1 MiB blocks taken whole", {1024 * 1024, 3}, true}};
    for (const auto& [bytes, code] :
         {std::pair{signedBytes, platform::kSignatureOk},
          std::pair{Flipped(signedBytes, 7 * 1024 * 1024 + 3), platform::kSignatureMismatch}}) {
        const fs::path path = files.dir / "large.case";
        WriteFile(path, bytes);
        for (const Split& split : splits) {
            SCOPED_TRACE(split.name);
            platform::PackageSignature signature;
            Feed(signature, bytes, split);
            EXPECT_EQ(signature.Verify(Wide(path)).code, code);
        }
    }
}

TEST(PackageSignature, AFileThatCannotBeReadIsUnreadable) {
    const Fixtures& files = Files();
    // Tries a path that does not exist, and the scratch folder itself, which is a folder and not a
    // file.
    for (const fs::path& path : {files.dir / "missing", files.dir.path()}) {
        SCOPED_TRACE(path.string());
        platform::PackageSignature signature;
        const platform::SignatureResult result = signature.Verify(Wide(path));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.code, platform::kSignatureUnreadable);
        EXPECT_EQ(result.detail, "cannot read the file");
    }
}

TEST(PackageTrailer, ReadsBackWhatItWritesFromTheEndOfAnyBytes) {
    platform::PackageTrailer trailer;
    // Gives neighbouring bytes different values, so a shifted or reversed field would not read
    // back equal; uint8_t wraps, so for example byte 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < trailer.signature.size(); ++i) trailer.signature[i] = uint8_t(i * 7);
    trailer.keyId = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    const auto written = platform::WritePackageTrailer(trailer);
    EXPECT_EQ(std::string(written.end() - 8, written.end()), "QMSIGNv1");
    // Each of the 8 id bytes becomes two lowercase hex digits, in order.
    EXPECT_EQ(platform::SignerKeyIdText(trailer.keyId), "0123456789abcdef");

    // Puts 300 filler bytes before the trailer, because reading works from the end whatever
    // precedes it.
    std::vector<uint8_t> file(300, 0xAA);
    file.insert(file.end(), written.begin(), written.end());
    const auto read = platform::ReadPackageTrailer(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->signature, trailer.signature);
    EXPECT_EQ(read->keyId, trailer.keyId);
    EXPECT_TRUE(platform::ReadPackageTrailer(written));
    // The last 79 bytes, one short of a trailer, give nothing even though they end in the magic.
    EXPECT_FALSE(platform::ReadPackageTrailer(std::span(written).last(79)));
    std::vector<uint8_t> otherMagic(written.begin(), written.end());
    // A trailer whose last magic byte differs is not read.
    otherMagic.back() = '2';
    EXPECT_FALSE(platform::ReadPackageTrailer(otherMagic));
}

TEST(SignPackage, RefusesAFileSignedAlreadyAndLeavesNoOutput) {
    const Fixtures& files = Files();
    const fs::path out = files.dir / "twice";
    const auto result = SignPackage(
        {L"--key", Wide(files.dir / "other.pem"), Wide(files.signedByOther), Wide(out)});
    // The input is the other-key package, so this refusal does not depend on the build having a
    // test signer.
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_FALSE(fs::exists(out));
}

// A shell command's result (the Linux tools are found on the PATH).
testing_support::ProgramResult Shell(const std::string& script) {
    // The script goes to the shell as the single argument after -c.
    return testing_support::RunProgram(std::wstring(testing_support::kLinuxShell) + L" -c " +
                                       platform::QuoteArgument(platform::FromUtf8(script)));
}

// Authenticode signing of a Windows program (one of the Windows build's
// tools, named by QM_WINE_TOOLS as for the code-page comparison), checked
// with osslsigncode against the root each signature must chain to.
TEST(SignPackage, SignsAWindowsProgramWithAuthenticodeAndSha256) {
    const auto tools = platform::EnvironmentValue(L"QM_WINE_TOOLS");
    if (!tools) GTEST_SKIP() << "QM_WINE_TOOLS (the Windows build's tools folder) names a program";
    const fs::path program = fs::path(*tools) / "codepage-dump.exe";
    ASSERT_TRUE(fs::exists(program)) << program;
    const Fixtures& files = Files();
    const fs::path own = files.dir / "own-publisher";
    // Makes a self-signed certificate valid for two days and marked for code signing, with an
    // unencrypted key, written next to each other as .key and .pem.
    const auto made = Shell(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "
        "'/CN=Own Publisher' -addext extendedKeyUsage=codeSigning -keyout '" +
        own.string() + ".key' -out '" + own.string() + ".pem' 2>&1");
    ASSERT_EQ(made.exitCode, 0u) << made.output;

    struct Signing {
        const char* name;
        std::vector<std::wstring> options;
        std::string root;
        std::string subject;
    };
    std::vector<Signing> signings = {
        {"own certificate",
         {L"--cert", Wide(own.string() + ".pem"), L"--key", Wide(own.string() + ".key")},
         own.string() + ".pem",
         "Own Publisher"},
    };
    // The build's test publisher is tried only when the build names its root, and it gets no
    // --cert or --key options.
    if (QM_AUTHENTICODE_TEST_ROOT[0] != '\0') {
        signings.push_back({"the build's test publisher",
                            {},
                            QM_AUTHENTICODE_TEST_ROOT,
                            "Quillmark Test Publisher"});
    }
    for (const Signing& signing : signings) {
        SCOPED_TRACE(signing.name);
        const fs::path out = files.dir / "signed.exe";
        // Removing the previous output first keeps a file from an earlier signing from passing
        // this one's checks.
        fs::remove(out);
        std::vector<std::wstring> args = {L"--authenticode"};
        args.insert(args.end(), signing.options.begin(), signing.options.end());
        args.insert(args.end(), {Wide(program), Wide(out)});
        const auto tool = SignPackage(args);
        ASSERT_EQ(tool.exitCode, 0u) << tool.output;
        // osslsigncode checks that the signature chains to the given root. Its output must then
        // name SHA-256 as the digest and carry the expected subject.
        const auto verified = Shell("osslsigncode verify -CAfile '" + signing.root + "' -in '" +
                                    out.string() + "' 2>&1");
        EXPECT_EQ(verified.exitCode, 0u) << verified.output;
        EXPECT_NE(verified.output.find("Message digest algorithm  : SHA256"), std::string::npos)
            << verified.output;
        EXPECT_NE(verified.output.find("CN=" + signing.subject), std::string::npos)
            << verified.output;
    }

    // What is not a Windows program is not signed, and nothing is left.
    const fs::path out = files.dir / "not-signed.exe";
    // The body file is plain data, not a Windows program, so the tool exits with 1 and writes no
    // output.
    const auto refused =
        SignPackage({L"--authenticode", L"--cert", Wide(own.string() + ".pem"), L"--key",
                     Wide(own.string() + ".key"), Wide(files.dir / "body"), Wide(out)});
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
#endif
