#pragma once
#include <cstdint>
#include <string>

#include "platform/Process.h"

// nginx on 127.0.0.1 holding every connection to one rate, as CDNs and busy
// mirrors do. It runs from a private configuration and prefix as a single
// process that is this object's child, never as the system's service, and
// it stops when this object goes.
class NginxServer {
public:
    NginxServer() = default;
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;
    ~NginxServer();

    // nginx sends a connection one chunk at a time and then waits for as long as
    // the chunk takes at the rate, so the last chunk of a response arrives
    // without its wait: a connection can finish this much ahead of the rate.
    // nginx's own default, pinned: smaller chunks cost more of the rate in
    // the wake-ups between them.
    static constexpr long kChunkBytes = 2L << 20;

    // Serves the files under root from the folder prefix (made beforehand);
    // false when nginx did not come up, its error log then printed.
    bool Start(const std::string& prefix, const std::string& root, long bytesPerSecond);
    std::string Url(const std::string& path) const;
    // The body bytes of every response logged so far: nginx logs one when it
    // is complete or its connection has gone.
    long long BytesSent() const;
    void Stop();

private:
    std::wstring Command(const std::string& extra) const;

    std::string prefix_;
    uint16_t port_ = 0;
    platform::Process process_;
};
