#pragma once
// The last word on a finished package before it may run: its publisher's
// signature.
#include <string>

#include "download/Downloader.h"
#include "platform/PackageSignature.h"

// Decides on the package at path, given a signature that followed its bytes
// as they arrived (one that followed none reads the file).
using PackageCheck = platform::SignatureResult (*)(const platform::PackageSignature& followed,
                                                   const std::wstring& path);

// The product's check: signed by one of the publishers the build trusts.
platform::SignatureResult CheckTrustedSigner(const platform::PackageSignature& followed,
                                             const std::wstring& path);

// Runs the check. A refused package is deleted and reported as a download that
// failed for good (fetching the same bytes again would not help):
// DL_CODE_MESSAGE with kSignatureFailedText and the check's detail, then
// DL_CODE_FAIL with the check's code and kSignatureFailedText. True when the
// package may run.
bool PackageAccepted(PackageCheck check, const platform::PackageSignature& followed,
                     const std::wstring& path, const DownloadCallback& report);
