#pragma once
// tinyproxy on loopback for one test, with a configuration and a log of its
// own; the log says which requests went through it. Linux only: the proxy is
// a Linux program held by a shell that ends it when its input closes.
#include <string>

#include "platform/Process.h"
#include "support/TestSupport.h"

namespace testing_support {

class TinyProxy {
public:
    // Whether the tinyproxy program is installed.
    static bool Available();

    // Starts the proxy and waits until it takes connections; throws
    // std::runtime_error when it does not. With a user and a password, it
    // asks every client for them (Basic, answer 407).
    explicit TinyProxy(const std::string& user = "", const std::string& password = "");
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string Url() const;
    // The log so far.
    std::string Log() const;
    // Ends the proxy now; later connections to its port are refused.
    void Stop();

private:
    ScratchDir dir_;
    platform::Process process_;
    platform::NativeHandle input_ = platform::kNoHandle;
    int port_ = 0;
};

}  // namespace testing_support
