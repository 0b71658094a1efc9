#pragma once
// Header-only requests, as both libcurl downloaders ask a server about the
// package before fetching it: the final URL after redirects (which carries
// the package's MD5), the length, the response status and the validator that
// tells a later request whether the package is still the same, never the body.
#include <atomic>
#include <string>

#include <curl/curl.h>

// The package URL as libcurl takes it: UTF-8, or the ANSI code page for a
// "file:///" URL, which names a local file.
std::string NarrowDownloadUrl(const std::wstring& url);

enum class HeaderMode {
    FollowRedirects,  // follow to the final URL
    WithHeaders,      // this URL only, its headers passed to the writer too
};

// Sets what every header-only request sets: the URL, no body, a writer that
// discards what arrives, the connect timeout, the certificate checks, the
// proxy, and an abort once cancelled is set. Returns the combined option
// result; a request whose options failed must not be performed.
CURLcode SetHeaderRequestOptions(CURL* handle, const std::string& url, HeaderMode mode,
                                 const std::atomic<bool>& cancelled);

// What the answer to a performed header request said.
struct HeaderAnswer {
    std::string finalUrl;            // effective URL; empty when it cannot be read
    double length = -1.0;            // content length; -1.0 when unknown
    CURLcode lengthQuery = CURLE_OK;  // result of reading the length
    long status = 0;                 // response status; 0 when none was read
    CURLcode statusQuery = CURLE_OK;  // result of reading the status
    // The final answer's ETag when it is strong, else its Last-Modified date;
    // empty when it has neither. (A weak ETag promises the same meaning, not
    // the same bytes, so it cannot vouch for bytes joined across requests.)
    std::string validator;

    // The status was read and is from 200 to 399.
    bool StatusAccepted() const;
    // The package MD5 the final URL names (see GetUrlMd5).
    std::string Md5() const;
};

// Reads the answer from a handle after its request; a null handle gives the
// answer of nothing (no URL, unknown length, status 0 unread).
HeaderAnswer ReadHeaderAnswer(CURL* handle);
