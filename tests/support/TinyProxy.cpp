/*
 * Runs tinyproxy on a free loopback port with a generated configuration, optional basic
 * authentication and a log file that tests can read. Under Win32, tinyproxy is a Linux program
 * started through Wine. Its files go in a folder under Z:/tmp named by process id and a counter.
 * It is started through the Linux shell with a time limit and stopped by pkill on its
 * configuration path. Elsewhere, the shell runs tinyproxy in the background and waits on its
 * standard input; closing that pipe makes the shell kill the proxy. The constructor throws unless
 * the proxy ends up listening.
 */
#include "support/TinyProxy.h"

#include <atomic>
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
    return std::wstring(kLinuxShell) + L" -c " +
           platform::QuoteArgument(platform::FromUtf8(script));
}

bool Listening(int port) {
    // A proxy counts as listening when a loopback connection to its port succeeds.
    return platform::Socket::ConnectLoopback(static_cast<uint16_t>(port)).Valid();
}

}  // namespace

#ifdef _WIN32

bool TinyProxy::Available() {
    std::error_code error;
    return std::filesystem::exists("Z:/usr/bin/tinyproxy", error);
}

std::filesystem::path TinyProxy::Folder() const {
    return folder_;
}

std::string TinyProxy::ProxyPath(const std::string& name) const {
    return "/tmp/" + folder_.filename().string() + "/" + name;
}

bool TinyProxy::StartProxy(const std::string& config) {
    platform::Process process;
    // exec replaces the shell with timeout, and timeout ends the proxy after 900 seconds if Stop
    // never runs. The Process object is local, because the proxy is stopped by name instead.
    running_ = process.Start(
        ShellCommand("exec timeout 900 tinyproxy -d -c '" + config + "' >/dev/null 2>&1"));
    return running_;
}

void TinyProxy::Stop() {
    if (!running_) return;
    running_ = false;
    platform::Process process;
    // pkill -f matches the full command line, and the configuration path in it is unique to this
    // folder.
    if (process.Start(ShellCommand("pkill -f -- '" + ProxyPath("tinyproxy.conf") + "'"))) {
        // Waits, up to WaitUntil's default, until the port stops accepting connections.
        WaitUntil([&] { return !Listening(port_); });
    }
}

TinyProxy::~TinyProxy() {
    Stop();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

#else

bool TinyProxy::Available() {
    return RunProgram(ShellCommand("command -v tinyproxy >/dev/null")).exitCode == 0;
}

std::filesystem::path TinyProxy::Folder() const {
    return dir_.path();
}

std::string TinyProxy::ProxyPath(const std::string& name) const {
    return (dir_ / name).string();
}

bool TinyProxy::StartProxy(const std::string& config) {
    // cat blocks until standard input closes; the shell then kills tinyproxy and waits for it to
    // exit.
    const std::string script = "tinyproxy -d -c '" + config +
                               "' >/dev/null 2>&1 & pid=$!; cat >/dev/null; kill $pid; wait $pid";
    platform::NativeHandle inRead;
    if (!platform::CreatePipe(inRead, input_)) return false;
    platform::SpawnOptions spawn;
    spawn.stdIn = inRead;
    const bool started = process_.Start(ShellCommand(script), spawn);
    platform::CloseHandle(inRead);
    return started;
}

void TinyProxy::Stop() {
    if (input_ == platform::kNoHandle) return;
    platform::CloseHandle(input_);
    // Resetting input_ makes a second Stop, such as the one in the destructor, do nothing.
    input_ = platform::kNoHandle;
    process_.Wait();
}

TinyProxy::~TinyProxy() {
    Stop();
}

#endif

TinyProxy::TinyProxy(const std::string& user, const std::string& password) {
#ifdef _WIN32
    static std::atomic<int> count{0};
    folder_ = std::filesystem::path("Z:/tmp") /
              ("qm-tinyproxy-" + std::to_string(platform::CurrentProcessId()) + "-" +
               std::to_string(count++));
    std::filesystem::create_directories(folder_);
#endif
    // Port 0 lets the system pick a free port, which is released before tinyproxy binds it.
    platform::Socket probe = platform::Socket::ListenLoopback(0);
    port_ = probe.LocalPort();
    probe.Close();
    // No ConnectPort lines: CONNECT is allowed to every port, as the test
    // servers take whatever port the system gives them.
    std::string settings = "Port " + std::to_string(port_) +
                           "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\nAllow 127.0.0.1\n"
                           "LogLevel Info\nLogFile \"" +
                           ProxyPath("tinyproxy.log") + "\"\n";
    // An empty user name leaves the proxy open without authentication.
    if (!user.empty()) settings += "BasicAuth " + user + " " + password + "\n";
    WriteFile(Folder() / "tinyproxy.conf", settings);
    // Stop also ends a proxy that started but never listened.
    if (!StartProxy(ProxyPath("tinyproxy.conf")) || !WaitUntil([&] { return Listening(port_); })) {
        Stop();
        throw std::runtime_error("tinyproxy did not start on port " + std::to_string(port_));
    }
}

std::string TinyProxy::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string TinyProxy::Log() const {
    std::ifstream file(Folder() / "tinyproxy.log", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace testing_support
