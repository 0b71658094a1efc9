// Any bytes as a server's answers to the downloaders' header request, one
// answer per connection (redirects open the next): what the request reads
// back must be consistent, whatever the server said.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "download/CurlHandles.h"
#include "download/HeaderRequest.h"

namespace {

// Between the answers of successive connections in the input.
constexpr std::string_view kNextAnswer = "\n--next--\n";

struct Server {
    std::vector<std::string_view> answers;
    size_t next = 0;
    std::vector<int> ends;  // the server's ends of the socket pairs, closed at the end
};

// Every connection libcurl opens is a socket pair whose other end already
// holds the next answer, and then the end of the stream.
curl_socket_t OpenAnswer(void* data, curlsocktype, curl_sockaddr*) {
    auto& server = *static_cast<Server*>(data);
    if (server.next >= server.answers.size()) return CURL_SOCKET_BAD;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return CURL_SOCKET_BAD;
    const std::string_view answer = server.answers[server.next++];
    if (!answer.empty() && send(pair[1], answer.data(), answer.size(), MSG_NOSIGNAL) < 0) {
        close(pair[0]);
        close(pair[1]);
        return CURL_SOCKET_BAD;
    }
    shutdown(pair[1], SHUT_WR);
    server.ends.push_back(pair[1]);
    return pair[0];
}

int AlreadyConnected(void*, curl_socket_t, curlsocktype) {
    return CURL_SOCKOPT_ALREADY_CONNECTED;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const HeaderMode mode = data[0] & 1 ? HeaderMode::WithHeaders : HeaderMode::FollowRedirects;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Server server;
    for (size_t at; (at = rest.find(kNextAnswer)) != std::string_view::npos && server.answers.size() < 4;) {
        server.answers.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kNextAnswer.size());
    }
    server.answers.push_back(rest);

    const std::string url = "http://127.0.0.1:8080/download/p.bin";
    const CurlHandle handle = NewCurlHandle();
    if (!handle) return 0;
    const std::atomic<bool> cancelled{false};
    if (SetHeaderRequestOptions(handle.get(), url, mode, cancelled) != CURLE_OK) __builtin_trap();
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenAnswer);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &server);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &AlreadyConnected);
    // Redirects stay on plain HTTP, whose connections this harness makes.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    const CURLcode performed = curl_easy_perform(curl);
    const HeaderAnswer answer = ReadHeaderAnswer(curl);
    for (int end : server.ends) close(end);

    if (answer.StatusAccepted() && (answer.status < 200 || answer.status > 399)) __builtin_trap();
    if (answer.length < 0 && answer.length != -1.0) __builtin_trap();
    if (answer.finalUrl.empty() && performed == CURLE_OK) __builtin_trap();
    // The MD5 segment is a piece of the final URL between two slashes.
    const std::string md5 = answer.Md5();
    if (md5.find('/') != std::string::npos) __builtin_trap();
    if (!md5.empty() && answer.finalUrl.find("/" + md5 + "/") == std::string::npos) __builtin_trap();
    if (mode == HeaderMode::WithHeaders && performed == CURLE_OK && answer.finalUrl != url) {
        __builtin_trap();
    }
    return 0;
}
