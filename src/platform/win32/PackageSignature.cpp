#include "platform/PackageSignature.h"

#include <windows.h>
// After windows.h, which they build on.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "AuthenticodeSigners.h"
#include "platform/PackageTrailer.h"

namespace platform {

namespace {

using Sha256 = std::array<uint8_t, 32>;

std::string Hex(uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}

// The refusals the log names in words; any other shows its code alone.
struct Reason {
    HRESULT code;
    const char* text;
};
const Reason kReasons[] = {
    {TRUST_E_NOSIGNATURE, "no signature"},
    {TRUST_E_SUBJECT_FORM_UNKNOWN, "not a program that can be signed"},
    {TRUST_E_BAD_DIGEST, "signature does not match"},
    {TRUST_E_CERT_SIGNATURE, "a certificate's signature is not valid"},
    {CERT_E_UNTRUSTEDROOT, "the certificate's root is not trusted"},
    {CERT_E_CHAINING, "the certificate does not chain to a root"},
    {CERT_E_EXPIRED, "the certificate has expired or is not valid yet"},
    {CERT_E_WRONG_USAGE, "the certificate is not for code signing"},
    {CRYPT_E_REVOKED, "the certificate is revoked"},
    {TRUST_E_EXPLICIT_DISTRUST, "the certificate is distrusted"},
};

// The error bits of a chain, as the HRESULT Windows gives for each when
// WinVerifyTrust refuses a file for it; the first that is set wins. The
// chain's own bits would clash with the shared codes (1 is "not time valid").
struct ChainError {
    DWORD status;
    HRESULT code;
};
const ChainError kChainErrors[] = {
    {CERT_TRUST_IS_REVOKED, CRYPT_E_REVOKED},
    {CERT_TRUST_IS_EXPLICIT_DISTRUST, TRUST_E_EXPLICIT_DISTRUST},
    {CERT_TRUST_IS_NOT_SIGNATURE_VALID, TRUST_E_CERT_SIGNATURE},
    {CERT_TRUST_IS_UNTRUSTED_ROOT, CERT_E_UNTRUSTEDROOT},
    {CERT_TRUST_IS_PARTIAL_CHAIN, CERT_E_CHAINING},
    {CERT_TRUST_IS_NOT_TIME_VALID, CERT_E_EXPIRED},
    {CERT_TRUST_IS_NOT_VALID_FOR_USAGE, CERT_E_WRONG_USAGE},
};

// Revocation is read from the cache only, so an unknown status is the rule,
// not a fault; Windows no longer checks that validity periods nest.
constexpr DWORD kTolerated = CERT_TRUST_REVOCATION_STATUS_UNKNOWN |
                             CERT_TRUST_IS_OFFLINE_REVOCATION | CERT_TRUST_IS_NOT_TIME_NESTED;

SignatureResult Refused(HRESULT code, const std::string& why) {
    const Reason* known = std::find_if(std::begin(kReasons), std::end(kReasons),
                                       [&](const Reason& r) { return r.code == code; });
    const std::string text =
        known != std::end(kReasons) ? known->text : "the system refuses the signature";
    return {false, static_cast<int>(code), text + " (" + why + ")"};
}

SignatureResult ChainRefused(DWORD status) {
    HRESULT code = TRUST_E_FAIL;
    for (const ChainError& error : kChainErrors) {
        if (status & error.status) {
            code = error.code;
            break;
        }
    }
    return Refused(code, "chain status " + Hex(status));
}

// The SHA-256 of the certificate's SubjectPublicKeyInfo DER.
bool PublicKeyPin(PCCERT_CONTEXT certificate, Sha256& pin) {
    const CERT_PUBLIC_KEY_INFO* key = &certificate->pCertInfo->SubjectPublicKeyInfo;
    DWORD size = 0;
    if (!CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, key, 0, nullptr, nullptr,
                             &size)) {
        return false;
    }
    std::vector<BYTE> der(size);
    DWORD hashSize = pin.size();
    return CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, key, 0, nullptr, der.data(),
                               &size) &&
           CryptHashCertificate2(L"SHA256", 0, nullptr, der.data(), size, pin.data(), &hashSize) &&
           hashSize == pin.size();
}

SignerKeyId KeyIdOf(const Sha256& pin) {
    SignerKeyId id;
    std::copy_n(pin.begin(), id.size(), id.begin());
    return id;
}

// After WinVerifyTrust accepted the file: the signer's chain must be free of
// errors (Wine 8 accepts a leaf under an untrusted root, or an expired one
// without a time stamp, where Windows does not)
// and its certificate must carry a pinned key.
SignatureResult CheckSigner(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR* signer =
        provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    const CERT_CHAIN_CONTEXT* chain = signer ? signer->pChainContext : nullptr;
    if (!chain || chain->cChain == 0 || chain->rgpChain[0]->cElement == 0) {
        return Refused(TRUST_E_NO_SIGNER_CERT, "no signer chain");
    }
    const DWORD status = chain->TrustStatus.dwErrorStatus & ~kTolerated;
    if (status != CERT_TRUST_NO_ERROR) return ChainRefused(status);

    Sha256 pin;
    if (!PublicKeyPin(chain->rgpChain[0]->rgpElement[0]->pCertContext, pin)) {
        return Refused(TRUST_E_SYSTEM_ERROR, "cannot read the signer's key");
    }
    const std::string keyId = SignerKeyIdText(KeyIdOf(pin));
    if (std::find(std::begin(kAuthenticodeSigners), std::end(kAuthenticodeSigners), pin) ==
        std::end(kAuthenticodeSigners)) {
        return {false, kSignatureUnknownSigner, "signer " + keyId + " is not trusted"};
    }
    return {true, kSignatureOk, "signed by " + keyId};
}

}  // namespace

// Authenticode reads the file itself: nothing is kept.
struct PackageSignature::State {};

PackageSignature::PackageSignature() = default;

PackageSignature::~PackageSignature() = default;

void PackageSignature::Update(const void*, size_t) {}

void PackageSignature::Take(std::vector<char>& block) {
    block.clear();
}

SignatureResult PackageSignature::Verify(const std::wstring& path) const {
    // Held open without write sharing, so that the file checked is the file
    // that stays.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {false, kSignatureUnreadable, "cannot read the file"};

    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = path.c_str();
    fileInfo.hFile = file;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    // Revocation from what the system has cached only: a revocation server
    // that does not answer would hold the check for many minutes.
    data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL | WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);

    // A plain Win32 error becomes its HRESULT, so that no refusal by the
    // system can look like one of the shared codes.
    const HRESULT trust = HRESULT_FROM_WIN32(WinVerifyTrust(noWindow, &action, &data));
    const SignatureResult result = trust == S_OK ? CheckSigner(data.hWVTStateData)
                                                 : Refused(trust, "WinVerifyTrust " + Hex(trust));
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &data);
    CloseHandle(file);
    return result;
}

}  // namespace platform
