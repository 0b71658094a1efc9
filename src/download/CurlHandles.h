#pragma once
// Owners for libcurl's handles, so that every path frees them.
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

struct CurlEasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlListFree>;

// A fresh easy handle; null when libcurl cannot make one.
inline CurlHandle NewCurlHandle() {
    return CurlHandle(curl_easy_init());
}

// A request header list of the given lines; null when one cannot be added.
inline CurlHeaderList MakeHeaderList(const std::vector<std::string>& lines) {
    curl_slist* head = nullptr;
    for (const std::string& line : lines) {
        curl_slist* grown = curl_slist_append(head, line.c_str());
        if (!grown) {
            curl_slist_free_all(head);
            return nullptr;
        }
        head = grown;
    }
    return CurlHeaderList(head);
}
