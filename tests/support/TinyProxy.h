#pragma once
// tinyproxy on loopback for one test, with a configuration and a log of its
// own; the log says which requests went through it. On Linux a shell holds the
// proxy and ends it when its input closes. Under Wine the Windows test program
// starts the Linux proxy too (Wine runs a Linux program it is asked to start,
// though it hands it no input and no handle to wait on): the proxy then lives
// in a folder under /tmp, at most 15 minutes, and Stop ends it by its
// configuration's name.
#include <filesystem>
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
    // The folder of the configuration and the log, as this program and as
    // the proxy name it.
    std::filesystem::path Folder() const;
    std::string ProxyPath(const std::string& name) const;
    bool StartProxy(const std::string& config);

#ifdef _WIN32
    std::filesystem::path folder_;
    bool running_ = false;
#else
    ScratchDir dir_;
    platform::Process process_;
    platform::NativeHandle input_ = platform::kNoHandle;
#endif
    int port_ = 0;
};

}  // namespace testing_support
