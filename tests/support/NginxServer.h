#pragma once
// nginx on 127.0.0.1 holding every connection to one rate, as CDNs and busy
// mirrors do: the independent server of the download tests and benchmarks.
// It runs from a private configuration and prefix as a single process that is
// this object's child, never as the system's service, and it stops when this
// object goes. Linux only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Process.h"

class NginxServer {
public:
    NginxServer() = default;
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;
    ~NginxServer();

    // nginx sends a connection one chunk at a time and then waits for as long as
    // the chunk takes at the rate, so the last chunk of a response arrives
    // without its wait: a connection can finish this much ahead of the rate.
    // nginx's own default: smaller chunks cost more of the rate in the
    // wake-ups between them, larger ones leave more in the sockets when a
    // client goes.
    static constexpr long kChunkBytes = 2L << 20;

    // Serves the files under root from the folder prefix (made beforehand);
    // false when nginx did not come up, its error log then printed.
    bool Start(const std::string& prefix, const std::string& root, long bytesPerSecond,
               long chunkBytes = kChunkBytes);
    std::string Url(const std::string& path) const;

    // A response as the access log has it; nginx logs one when it is complete
    // or its connection has gone.
    struct Response {
        std::string method;
        int status = 0;
        std::string range;  // "-" for none
        long long bytesSent = 0;
    };
    std::vector<Response> Responses() const;
    long long BytesSent() const;
    // Waits until no connection but the one asking is open, so that every
    // response so far is in the log; false when the time ran out.
    bool WaitIdle(int timeoutMs) const;
    void Stop();

private:
    std::wstring Command(const std::string& extra) const;

    std::string prefix_;
    uint16_t port_ = 0;
    platform::Process process_;
};
