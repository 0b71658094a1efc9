#pragma once
// The publisher's signature of a downloaded package, checked before it runs.
// On POSIX the package carries it in a trailer at its end (PackageTrailer.h):
// Ed25519 over the SHA-256 of the bytes before it, by one of the public keys
// pinned in the build (QM_PACKAGE_SIGNERS).
// On Win32 the package is a program signed with Authenticode: the system must
// trust the signature and the signer's certificate chain (revocation as far as
// it has it cached, never fetched), and the signer's certificate must carry
// one of the public keys pinned in the build (QM_AUTHENTICODE_SIGNERS).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Why a package is not accepted; kSignatureOk when it is. On Win32 a refusal
// by the system carries the system's code instead, an HRESULT (negative):
// WinVerifyTrust's own, or for an error in the signer's chain the one Windows
// gives for it (CERT_E_UNTRUSTEDROOT, CERT_E_EXPIRED, ...).
inline constexpr int kSignatureOk = 0;
inline constexpr int kSignatureMissing = 1;        // POSIX: the file does not end in a trailer
inline constexpr int kSignatureUnknownSigner = 2;  // signed by a key the build does not trust
inline constexpr int kSignatureMismatch = 3;       // POSIX: the signature does not fit the bytes
inline constexpr int kSignatureUnreadable = 4;     // the file cannot be opened or read

struct SignatureResult {
    bool ok = false;
    int code = kSignatureUnreadable;
    // Short English text for the log: "signed by 0123456789abcdef", "no signature",
    // "signer 0123456789abcdef is not trusted", "signature does not match",
    // "cannot read the file". The key id is the first 8 bytes of the SHA-256
    // of the signer's public key: on POSIX of its raw 32 bytes, on Win32 of its
    // SubjectPublicKeyInfo DER. Win32 adds the system's code to a refusal of
    // its own: "no signature (WinVerifyTrust 0x800b0100)", "the certificate's
    // root is not trusted (chain status 0x00000020)".
    std::string detail;
};

// Follows a package's bytes as they are written, so that checking it needs no
// second pass over the file, then checks the signature at the end. On POSIX
// the bytes are hashed on a thread of their own (Update copies them, Take
// keeps the block), so the writer does not wait for the hash unless it falls
// behind by a few MiB. On Win32 the system reads the file itself: Update does
// nothing there and Take only empties the block.
class PackageSignature {
public:
    PackageSignature();
    ~PackageSignature();
    PackageSignature(const PackageSignature&) = delete;
    PackageSignature& operator=(const PackageSignature&) = delete;

    // The next bytes of the file, in order. How they are split across calls
    // makes no difference.
    void Update(const void* data, size_t bytes);
    // The same for a whole block, without a copy: its bytes are taken and it is
    // left empty, possibly with the room of a block taken earlier, to be filled
    // again.
    void Take(std::vector<char>& block);

    // Checks the file at the path. On POSIX, when the bytes given to Update add
    // up to the file's size, they are taken for its content; otherwise the
    // file is read once here. On Win32 the file is read here, held open
    // against writers while it is. Can be called again; Update may continue
    // after it.
    SignatureResult Verify(const std::wstring& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
