/*
 * Turns a check's verdict into accept or refuse: the detail is always logged, and a refused
 * package is deleted from disk before the callback hears of it twice.
 */
#include "download/PackageCheck.h"

#include <cstdio>

#include "utils/DebugLog.h"
#include "utils/Encoding.h"

platform::SignatureResult CheckTrustedSigner(const platform::PackageSignature& followed,
                                             const std::wstring& path) {
    return followed.Verify(path);
}

bool PackageAccepted(PackageCheck check, const platform::PackageSignature& followed,
                     const std::wstring& path, const DownloadCallback& report) {
    const platform::SignatureResult result = check(followed, path);
    const std::wstring detail = Utils::ToWide(result.detail, Utils::kUtf8CodePage);
    DEBUG_LOG(L"package signature: %s", detail);
    if (result.ok) return true;
    // The wide path is narrowed to the ANSI code page for the C remove call; the file goes before
    // the reports, so no failure is announced while the package still exists.
    std::remove(Utils::ToNarrow(path, Utils::kAnsiCodePage).c_str());
    report(DL_CODE_MESSAGE, 0.0, (std::wstring(kSignatureFailedText) + L"：" + detail).c_str());
    report(DL_CODE_FAIL, static_cast<double>(result.code), kSignatureFailedText);
    return false;
}
