/*
 * Prepares and reads header-only requests. SetHeaderRequestOptions sets up an easy handle for a
 * request with no body, a writer that discards what arrives and a cancel check; the caller
 * performs the request; ReadHeaderAnswer then gathers the effective URL, content length, status
 * and validator into a HeaderAnswer. The progress callback reads cancelled through its address, so
 * cancelled must outlive the request.
 */
#include "download/HeaderRequest.h"

#include "config/ProxyRoute.h"
#include "download/CurlSetup.h"
#include "download/Downloader.h"
#include "utils/Encoding.h"
#include "utils/Strings.h"

namespace {

constexpr long kConnectTimeoutSeconds = 60;

size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A header request has no progress of its own; the callback only lets an
// owner that is being destroyed end a request that hangs.
int CancelCheck(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

}  // namespace

std::string NarrowDownloadUrl(const std::wstring& url) {
    const bool local = Utils::StartsWith(url, L"file:///");
    return Utils::ToNarrow(url, local ? Utils::kAnsiCodePage : Utils::kUtf8CodePage);
}

CURLcode SetHeaderRequestOptions(CURL* handle, const std::string& url, HeaderMode mode,
                                 const std::atomic<bool>& cancelled) {
    // The option results are ORed together, so the total is CURLE_OK only when every option
    // succeeded.
    int result = curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (mode == HeaderMode::WithHeaders) {
        // WithHeaders stays on this URL and passes its headers to a writer that drops them;
        // FollowRedirects goes on to the final URL.
        result |= curl_easy_setopt(handle, CURLOPT_HEADER, 1L);
    } else {
        result |= curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    }
    result |= curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    result |= curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &DiscardBody);
    result |= curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Progress must be on, or CancelCheck is never called.
    result |= curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    result |= curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CancelCheck);
    result |= curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &cancelled);
    result |= ApplyTlsPolicy(handle);
    result |= ApplyProxy(handle, url);
    return static_cast<CURLcode>(result);
}

bool HeaderAnswer::StatusAccepted() const {
    // A status of 206 or 302 passes; 404, or a status that was never read (0), fails.
    return statusQuery == CURLE_OK && status >= 200 && status <= 399;
}

std::string HeaderAnswer::Md5() const {
    return GetUrlMd5(finalUrl);
}

namespace {

// The value of a header of the last answer on the handle; empty when absent.
std::string LastAnswerHeader(CURL* handle, const char* name) {
    curl_header* header = nullptr;
    // Index 0 with request -1 reads the answer to the last request, so the headers of a redirect
    // are skipped.
    if (curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) {
        return {};
    }
    return header->value;
}

std::string Validator(CURL* handle) {
    const std::string etag = LastAnswerHeader(handle, "ETag");
    // An ETag of "abc" is kept, while W/"abc" is weak and falls back to Last-Modified.
    if (!etag.empty() && etag.rfind("W/", 0) != 0) return etag;
    return LastAnswerHeader(handle, "Last-Modified");
}

}  // namespace

HeaderAnswer ReadHeaderAnswer(CURL* handle) {
    HeaderAnswer answer;
    if (!handle) {
        // Both queries are marked failed, so StatusAccepted is false and the length stays -1.0.
        answer.lengthQuery = answer.statusQuery = CURLE_BAD_FUNCTION_ARGUMENT;
        return answer;
    }
    char* effective = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        answer.finalUrl = effective;
    }
    curl_off_t length = -1;
    answer.lengthQuery = curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl reports -1 for an unknown length, so the length is -1.0 then as well.
    if (answer.lengthQuery == CURLE_OK) answer.length = static_cast<double>(length);
    answer.statusQuery = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    if (answer.statusQuery != CURLE_OK) answer.status = 0;
    answer.validator = Validator(handle);
    return answer;
}
