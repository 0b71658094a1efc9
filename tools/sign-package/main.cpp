// Signs a package the way the installer checks it: appends the trailer of
// platform/PackageTrailer.h, an Ed25519 signature over the SHA-256 of the file.
// Also makes new signing keys, and signs Windows programs with Authenticode
// through osslsigncode.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/PackageTrailer.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace {

// Empty when the build trusts real signers only.
const std::string kTestSigner = QM_TEST_SIGNER_KEY;
// The test Authenticode publisher: its certificate, its key and the root
// above it; empty when the build trusts real signers only.
const std::string kTestPublisherCert = QM_AUTHENTICODE_TEST_CERT;
const std::string kTestPublisherKey = QM_AUTHENTICODE_TEST_KEY;
const std::string kTestPublisherRoot = QM_AUTHENTICODE_TEST_ROOT;
// Empty when the build found no osslsigncode.
const std::string kOsslsigncode = QM_OSSLSIGNCODE;

// Printed to standard error whenever main finds the arguments fit none of the three forms, and
// main then returns 2.
const char kUsage[] = R"(usage: sign-package [--key FILE] IN OUT
       sign-package --new-key FILE
       sign-package --authenticode [--cert PEM --key KEY] IN OUT

Writes OUT: the bytes of IN followed by an 80-byte signature trailer, signed
with the Ed25519 private key PEM in FILE; without --key, with this build's test
signer (when QM_PACKAGE_SIGNERS is left unset). IN must not be signed already.

--new-key writes a new Ed25519 private key PEM to FILE (readable by its owner
only) and its public key PEM to FILE.pub, the form QM_PACKAGE_SIGNERS takes.

--authenticode writes OUT: the Windows program IN signed with Authenticode
(SHA-256, no time stamp) by osslsigncode, with the certificate PEM (followed by
any certificates above it) and its private key; without --cert and --key, with
this build's test publisher (when QM_AUTHENTICODE_SIGNERS is left unset).

Prints the signer's key id (for --authenticode, the certificate used). Exit
status 0 when done, 1 when it failed, 2 on wrong arguments.
)";

// Deleters for the unique_ptr aliases below, so every early return from a function releases its
// files, keys and digest contexts.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using File = std::unique_ptr<std::FILE, FileClose>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestFree>;

// Returns 1, so each caller can write "return Fail(...)" and main passes the value on as the exit
// status.
int Fail(const std::string& text) {
    std::cerr << "sign-package: " << text << "\n";
    return 1;
}

// The key id is the first id.size() bytes of the SHA-256 of the 32-byte raw Ed25519 public key.
// NewKey and Sign both print it, and Sign writes it into the trailer.
platform::SignerKeyId KeyIdOf(EVP_PKEY* key) {
    std::array<uint8_t, 32> raw{};
    size_t size = raw.size();
    std::array<uint8_t, SHA256_DIGEST_LENGTH> hash{};
    if (EVP_PKEY_get_raw_public_key(key, raw.data(), &size) == 1 && size == raw.size()) {
        SHA256(raw.data(), raw.size(), hash.data());
    }
    platform::SignerKeyId id;
    std::copy_n(hash.begin(), id.size(), id.begin());
    return id;
}

int NewKey(const std::string& path) {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) return Fail("cannot make a key");
    // The umask is narrowed only while the private key file is created, so it gets owner-only
    // permissions. The old mask comes back at once.
    const mode_t mask = ::umask(077);
    // "x" makes the open fail when the file exists, so an existing private key is never
    // overwritten. The .pub file below is opened with plain "w" and is replaced.
    const File privateFile(std::fopen(path.c_str(), "wx"));
    ::umask(mask);
    if (!privateFile) return Fail("cannot create " + path + " (it must not exist yet)");
    const File publicFile(std::fopen((path + ".pub").c_str(), "w"));
    if (!publicFile) return Fail("cannot create " + path + ".pub");
    // The private key is written as unencrypted PEM (no cipher, no passphrase).
    if (PEM_write_PrivateKey(privateFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1 ||
        PEM_write_PUBKEY(publicFile.get(), key.get()) != 1) {
        return Fail("cannot write the key");
    }
    std::cout << "key " << platform::SignerKeyIdText(KeyIdOf(key.get())) << "\n";
    return 0;
}

// Null when the file cannot be opened, holds no PEM private key, or holds a key that is not
// Ed25519.
Key ReadPrivateKey(const std::string& path) {
    const File file(std::fopen(path.c_str(), "r"));
    Key key(file ? PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr) : nullptr);
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

// The file's last trailer-sized bytes, or fewer when it is shorter.
std::vector<uint8_t> ReadEnd(std::FILE* file) {
    // Example with the 80-byte trailer: a 1000-byte file is read from offset 920, and a 50-byte
    // file is read from 0, leaving a 50-byte vector. On a seek or tell failure the result is
    // empty.
    std::vector<uint8_t> end(platform::kPackageTrailerSize);
    if (std::fseek(file, 0, SEEK_END) != 0) return {};
    const long size = std::ftell(file);
    const long from = std::max(0L, size - static_cast<long>(end.size()));
    if (size < 0 || std::fseek(file, from, SEEK_SET) != 0) return {};
    end.resize(std::fread(end.data(), 1, end.size(), file));
    // Rewound so Sign's copy loop starts from the first byte.
    std::rewind(file);
    return end;
}

int Sign(const std::string& keyPath, const std::string& in, const std::string& out) {
    const Key key = ReadPrivateKey(keyPath);
    if (!key) return Fail("no Ed25519 private key PEM in " + keyPath);
    const File input(std::fopen(in.c_str(), "rb"));
    if (!input) return Fail("cannot read " + in);
    // Refuses input whose end already parses as a trailer, so one package never carries two
    // trailers.
    if (const auto trailer = platform::ReadPackageTrailer(ReadEnd(input.get()))) {
        return Fail(in + " is signed already (by key " + platform::SignerKeyIdText(trailer->keyId) +
                    ")");
    }
    std::error_code ignored;
    // Checked before OUT is opened with "wb", because truncating it would also empty IN when both
    // name one file. When OUT does not exist yet, the error is ignored and the check is false.
    if (std::filesystem::equivalent(in, out, ignored)) return Fail("IN and OUT are the same file");
    File output(std::fopen(out.c_str(), "wb"));
    if (!output) return Fail("cannot create " + out);

    const DigestContext hashing(EVP_MD_CTX_new());
    if (!hashing || EVP_DigestInit_ex(hashing.get(), EVP_sha256(), nullptr) != 1) {
        return Fail("cannot hash");
    }
    // One pass in 1 MiB blocks both hashes and copies the input.
    std::vector<char> block(1 << 20);
    for (size_t got; (got = std::fread(block.data(), 1, block.size(), input.get())) > 0;) {
        if (EVP_DigestUpdate(hashing.get(), block.data(), got) != 1) return Fail("cannot hash");
        if (std::fwrite(block.data(), 1, got, output.get()) != got)
            return Fail("cannot write " + out);
    }
    // fread returns 0 both at end of file and on error, and ferror tells the two apart.
    if (std::ferror(input.get())) return Fail("cannot read " + in);
    std::array<uint8_t, SHA256_DIGEST_LENGTH> message{};
    if (EVP_DigestFinal_ex(hashing.get(), message.data(), nullptr) != 1) return Fail("cannot hash");

    platform::PackageTrailer trailer;
    trailer.keyId = KeyIdOf(key.get());
    size_t size = trailer.signature.size();
    const DigestContext signing(EVP_MD_CTX_new());
    // With no digest given, Ed25519 signs the 32-byte SHA-256 itself, so the signature covers the
    // hash, not the file bytes. The length written must fill the trailer's signature field
    // exactly.
    if (!signing || EVP_DigestSignInit(signing.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(signing.get(), trailer.signature.data(), &size, message.data(),
                       message.size()) != 1 ||
        size != trailer.signature.size()) {
        return Fail("cannot sign");
    }
    const auto bytes = platform::WritePackageTrailer(trailer);
    // release hands the FILE to fclose, so a failed close, including the final flush, is reported
    // and the deleter does not close it a second time.
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.get()) != bytes.size() ||
        std::fclose(output.release()) != 0) {
        return Fail("cannot write " + out);
    }
    // A signed program stays runnable.
    std::filesystem::permissions(out, std::filesystem::status(in, ignored).permissions(), ignored);
    std::cout << "signed " << out << " by key " << platform::SignerKeyIdText(trailer.keyId) << "\n";
    return 0;
}

// No time-stamp server is asked: a signature made here is valid while the
// certificate is.
int SignAuthenticode(const std::vector<std::string>& certs, const std::string& key,
                     const std::string& in, const std::string& out) {
    // The first certificate signs. Each further one is added with -ac as a certificate above it.
    if (kOsslsigncode.empty()) return Fail("this build found no osslsigncode");
    std::vector<std::string> args = {kOsslsigncode, "sign",        "-h",  "sha256", "-key", key,
                                     "-certs",      certs.front(), "-in", in,       "-out", out};
    for (size_t i = 1; i < certs.size(); ++i) args.insert(args.end(), {"-ac", certs[i]});
    // Each argument is quoted separately and joined with spaces, so paths with spaces stay single
    // arguments on the child's command line.
    std::wstring commandLine;
    for (const std::string& arg : args) {
        if (!commandLine.empty()) commandLine += L" ";
        commandLine += platform::QuoteArgument(platform::FromUtf8(arg));
    }
    platform::Process signer;
    if (!signer.Start(commandLine)) return Fail("cannot start " + kOsslsigncode);
    // Any non-zero exit status from the child counts as failure. Its own output explains why.
    if (signer.Wait() != 0) return Fail("osslsigncode could not sign " + in);
    std::cout << "signed " << out << " with Authenticode by " << certs.front() << "\n";
    return 0;
}

// ARGS: IN OUT, or --cert PEM --key KEY IN OUT.
int Authenticode(const std::vector<std::string>& args) {
    // Six arguments are --cert PEM --key KEY IN OUT, so the certificate is args[1] and the key is
    // args[3]. Otherwise the two arguments are IN and OUT, and the test publisher's certificate
    // and root form the chain.
    if (args.size() == 6) return SignAuthenticode({args[1]}, args[3], args[4], args[5]);
    if (kTestPublisherCert.empty()) {
        return Fail(
            "this build has no test publisher (QM_AUTHENTICODE_SIGNERS is set): give "
            "--cert and --key");
    }
    return SignAuthenticode({kTestPublisherCert, kTestPublisherRoot}, kTestPublisherKey, args[0],
                            args[1]);
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is left out, so args[0] is the first real argument.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--new-key") return NewKey(args[1]);
    if (!args.empty() && args[0] == "--authenticode") {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Only the two shapes Authenticode understands are passed on. Anything else shows the
        // usage and returns 2.
        if (rest.size() == 2 || (rest.size() == 6 && rest[0] == "--cert" && rest[2] == "--key")) {
            return Authenticode(rest);
        }
        std::cerr << kUsage;
        return 2;
    }
    if (args.size() == 4 && args[0] == "--key") return Sign(args[1], args[2], args[3]);
    // Two arguments not starting with --key mean IN OUT, signed with the build's test signer key
    // file. For example, "--key k" alone falls through to the usage.
    if (args.size() == 2 && args[0] != "--key") {
        if (kTestSigner.empty()) {
            return Fail("this build has no test signer (QM_PACKAGE_SIGNERS is set): give --key");
        }
        return Sign(kTestSigner, args[0], args[1]);
    }
    std::cerr << kUsage;
    return 2;
}
