// Trusts the build's test publisher's root in the current user's "Root" store
// of the Wine prefix the Windows tests run in, or (--remove) takes it out
// again. ctest runs it before and after the tests that install signed
// packages, so that every test program sees one trusted root for the whole run
// and none removes it under another's feet. (On Windows adding a root there
// asks the user first; the tests run under Wine.)
//
//   trust-test-root [--remove] ROOT.pem
#include <windows.h>
// After windows.h, which it builds on.
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string CertificateDer(const char* pemPath) {
    std::ifstream in(pemPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DWORD size = 0;
    if (text.empty() || !CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                                              CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                                              nullptr)) {
        return {};
    }
    std::string der(size, '\0');
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                              CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der.data()), &size,
                              nullptr, nullptr)) {
        return {};
    }
    der.resize(size);
    return der;
}

int Fail(const char* what, const char* pem) {
    std::fprintf(stderr, "trust-test-root: %s %s (error %lu)\n", what, pem, GetLastError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool remove = argc == 3 && std::string(argv[1]) == "--remove";
    if (argc != 2 && !remove) {
        std::fprintf(stderr, "usage: trust-test-root [--remove] ROOT.pem\n");
        return 2;
    }
    const char* pem = argv[argc - 1];
    const std::string der = CertificateDer(pem);
    if (der.empty()) return Fail("cannot read a certificate from", pem);
    HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!store) return Fail("cannot open the user's root store for", pem);
    PCCERT_CONTEXT certificate = nullptr;
    bool done = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                 reinterpret_cast<const BYTE*>(der.data()),
                                                 static_cast<DWORD>(der.size()),
                                                 CERT_STORE_ADD_REPLACE_EXISTING, &certificate);
    // Deleting frees the context, whether or not it succeeds.
    if (done && remove) done = CertDeleteCertificateFromStore(certificate);
    else if (certificate) CertFreeCertificateContext(certificate);
    // Wine writes a registry store's changes out only when told to (or when it
    // closes); until then the chain engine of another process does not see them.
    done = done && CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    CertCloseStore(store, 0);
    return done ? 0 : Fail(remove ? "cannot remove" : "cannot trust", pem);
}
