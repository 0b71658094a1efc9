/*
 * Downloads a URL into a file with libcurl, following redirects and checking the server's
 * certificate and host name. The two callbacks share one Transfer: WriteToFile writes each chunk
 * to disk and only then hands it to the sink, and Progress reports byte counts to the sink, which
 * can stop the transfer. When curl_easy_perform returns, the handle is cleaned up, the file is
 * closed, and the libcurl result is mapped to one of the kUrlDownload codes.
 */
#include "platform/UrlDownload.h"

#include <cstdio>

#include <curl/curl.h>

#include "platform/Text.h"

namespace platform {

namespace {

// Passed to both callbacks as user data; it lives on UrlDownloadToFile's stack, which is enough
// because the callbacks only run inside curl_easy_perform.
struct Transfer {
    CURL* curl;
    FILE* file;
    UrlDownloadSink& sink;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* transfer) {
    auto* self = static_cast<Transfer*>(transfer);
    const size_t bytes = size * count;
    // Returning fewer bytes than were given makes libcurl end the transfer with CURLE_WRITE_ERROR,
    // which becomes kUrlDownloadCannotWrite; the sink never hears about bytes that failed to reach
    // the file.
    if (std::fwrite(data, 1, bytes, self->file) != bytes) return 0;
    self->sink.OnBytes(data, bytes);
    return bytes;
}

int Progress(void* transfer, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* self = static_cast<Transfer*>(transfer);
    // A redirect's own small body is no progress of the file: like the moniker,
    // only the final answer counts, and until it arrives the total is unknown.
    long status = 0;
    curl_easy_getinfo(self->curl, CURLINFO_RESPONSE_CODE, &status);
    const bool final = status >= 200 && status < 300;
    const uint64_t max = final && total > 0 ? static_cast<uint64_t>(total) : 0;
    const uint64_t done = final && now > 0 ? static_cast<uint64_t>(now) : 0;
    // A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which ResultFor turns
    // into kUrlDownloadAborted.
    return self->sink.OnProgress(done, max) ? 0 : 1;
}

// The moniker's answers for the failures a transfer can end with.
int32_t ResultFor(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return kUrlDownloadOk;
        case CURLE_ABORTED_BY_CALLBACK:
            return kUrlDownloadAborted;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return kUrlDownloadNotFound;
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            return kUrlDownloadCannotConnect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return kUrlDownloadSecurity;
        case CURLE_WRITE_ERROR:
            return kUrlDownloadCannotWrite;
        default:
            return kUrlDownloadFailed;
    }
}

}  // namespace

int32_t UrlDownloadToFile(const std::wstring& url, const std::wstring& targetPath,
                          UrlDownloadSink& sink, const std::string& authorityFile) {
    CURL* curl = curl_easy_init();
    if (!curl) return kUrlDownloadFailed;
    FILE* file = std::fopen(ToUtf8(targetPath).c_str(), "wb");
    if (!file) {
        curl_easy_cleanup(curl);
        return kUrlDownloadCannotWrite;
    }
    const std::string narrowUrl = ToUtf8(url);
    Transfer transfer{curl, file, sink};
    // The setopt results are ORed together, so a failure of any one gives a nonzero value; perform
    // is then skipped and the result is CURLE_FAILED_INIT, which is reported as
    // kUrlDownloadFailed.
    int options = curl_easy_setopt(curl, CURLOPT_URL, narrowUrl.c_str());
    options |= curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // With this option, HTTP statuses of 400 and above end the transfer as an error, and the
    // default case turns that into kUrlDownloadFailed.
    options |= curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    options |= curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 60L);
    // 256 << 10 is 262144 bytes, the largest chunk one WriteToFile call can receive.
    options |= curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L << 10);
    options |= curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    options |= curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    options |= curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    options |= curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    options |= curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    options |= curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    options |= curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // When authorityFile is empty, libcurl verifies against its built-in CA setting.
    if (!authorityFile.empty()) {
        options |= curl_easy_setopt(curl, CURLOPT_CAINFO, authorityFile.c_str());
    }
    CURLcode code = options == 0 ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
    curl_easy_cleanup(curl);
    // fclose flushes whatever is still buffered, so a failure there turns a successful transfer
    // into CannotWrite; an earlier error code is kept as it is.
    if (std::fclose(file) != 0 && code == CURLE_OK) code = CURLE_WRITE_ERROR;
    return ResultFor(code);
}

}  // namespace platform
