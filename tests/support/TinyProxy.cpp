#include "support/TinyProxy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/CommandLine.h"
#include "platform/Pipe.h"
#include "platform/Socket.h"
#include "platform/Text.h"

namespace testing_support {

namespace {

std::wstring ShellCommand(const std::string& script) {
    return L"/bin/sh -c " + platform::QuoteArgument(platform::FromUtf8(script));
}

}  // namespace

bool TinyProxy::Available() {
    return RunProgram(ShellCommand("command -v tinyproxy >/dev/null")).exitCode == 0;
}

TinyProxy::TinyProxy(const std::string& user, const std::string& password) {
    platform::Socket probe = platform::Socket::ListenLoopback(0);
    port_ = probe.LocalPort();
    probe.Close();
    const std::string config = (dir_ / "tinyproxy.conf").string();
    // No ConnectPort lines: CONNECT is allowed to every port, as the test
    // servers take whatever port the system gives them.
    std::string settings = "Port " + std::to_string(port_) +
                           "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\nAllow 127.0.0.1\n"
                           "LogLevel Info\nLogFile \"" +
                           (dir_ / "tinyproxy.log").string() + "\"\n";
    if (!user.empty()) settings += "BasicAuth " + user + " " + password + "\n";
    WriteFile(config, settings);
    const std::string script = "tinyproxy -d -c '" + config +
                               "' >/dev/null 2>&1 & pid=$!; cat >/dev/null; kill $pid; wait $pid";
    platform::NativeHandle inRead;
    if (!platform::CreatePipe(inRead, input_)) throw std::runtime_error("no pipe for tinyproxy");
    platform::SpawnOptions spawn;
    spawn.stdIn = inRead;
    const bool started = process_.Start(ShellCommand(script), spawn);
    platform::CloseHandle(inRead);
    const bool listening =
        started && WaitUntil([&] {
            return platform::Socket::ConnectLoopback(static_cast<uint16_t>(port_)).Valid();
        });
    if (!listening) {
        Stop();
        throw std::runtime_error("tinyproxy did not start on port " + std::to_string(port_));
    }
}

TinyProxy::~TinyProxy() {
    Stop();
}

std::string TinyProxy::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string TinyProxy::Log() const {
    std::ifstream file(dir_ / "tinyproxy.log", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void TinyProxy::Stop() {
    if (input_ == platform::kNoHandle) return;
    platform::CloseHandle(input_);
    input_ = platform::kNoHandle;
    process_.Wait();
}

}  // namespace testing_support
