/*
 * Runs nginx as a child process on a free loopback port and reads back what it served. Start picks
 * the port, writes nginx.conf into the prefix, launches nginx through Command and polls until a
 * connection succeeds or nginx exits. Stop runs nginx a second time with "-s stop" to signal the
 * first, then waits for it. Responses parses access.log in the configuration's "sent" format, and
 * BytesSent sums those responses. WaitIdle polls stub_status so that the log is complete before
 * either is read.
 */
#include "support/NginxServer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

#include "platform/Socket.h"
#include "utils/Encoding.h"

namespace {

// Debian's nginx; posix_spawn does not search the PATH.
const char kNginx[] = "/usr/sbin/nginx";
// Together with kStartPoll this gives start-up at most 100 × 50 ms, about five seconds. WaitIdle
// also uses kStartPoll to pace its polling.
constexpr int kStartPolls = 100;
constexpr auto kStartPoll = std::chrono::milliseconds(50);

// Every path nginx would otherwise take from its build (logs, pid, temporary
// folders) points into the prefix, so nothing of the system's nginx is touched.
std::string Configuration(const std::string& prefix, const std::string& root, uint16_t port,
                          long bytesPerSecond, long chunkBytes) {
    // The "sent" log_format writes method, status, quoted Range header and body bytes, in the
    // order Responses reads them back.
    std::string text =
        "master_process off;\n"
        "daemon off;\n"
        "pid PREFIX/nginx.pid;\n"
        "error_log PREFIX/error.log warn;\n"
        "events { worker_connections 64; }\n"
        "http {\n"
        "  log_format sent '$request_method $status \"$http_range\" $body_bytes_sent';\n"
        "  access_log PREFIX/access.log sent;\n"
        "  default_type application/octet-stream;\n"
        "  sendfile on;\n"
        "  sendfile_max_chunk " +
        std::to_string(chunkBytes) +
        ";\n"
        "  client_body_temp_path PREFIX/body;\n"
        "  proxy_temp_path PREFIX/proxy;\n"
        "  fastcgi_temp_path PREFIX/fastcgi;\n"
        "  uwsgi_temp_path PREFIX/uwsgi;\n"
        "  scgi_temp_path PREFIX/scgi;\n"
        "  server {\n"
        "    listen 127.0.0.1:" +
        std::to_string(port) +
        ";\n"
        "    root " +
        root +
        ";\n"
        "    limit_rate " +
        std::to_string(bytesPerSecond) +
        ";\n"
        "    location = /nginx-status { stub_status; access_log off; }\n"
        "  }\n"
        "}\n";
    // Each pass searches from the start again, so every occurrence of PREFIX is replaced,
    // including those in log, pid and temp paths.
    for (size_t at; (at = text.find("PREFIX")) != std::string::npos;) {
        text.replace(at, 6, prefix);
    }
    return text;
}

// A port that was free a moment ago; nginx cannot tell which one it took for port 0.
uint16_t FreeLoopbackPort() {
    // The listening socket is a temporary, so it closes at the end of this statement and frees the
    // port before nginx binds it.
    return platform::Socket::ListenLoopback(0).LocalPort();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

NginxServer::~NginxServer() {
    Stop();
}

bool NginxServer::Start(const std::string& prefix, const std::string& root, long bytesPerSecond,
                        long chunkBytes) {
    prefix_ = prefix;
    // The port has to be known before the configuration is written, because the listen line holds
    // it and the polling below connects to it.
    port_ = FreeLoopbackPort();
    std::ofstream(prefix_ + "/nginx.conf")
        << Configuration(prefix_, root, port_, bytesPerSecond, chunkBytes);
    // With "daemon off" and "master_process off", the started process is nginx itself, so process_
    // tracks the server directly.
    if (!process_.Start(Command(""))) {
        std::printf("%s did not start\n", kNginx);
        return false;
    }
    // The loop stops early if nginx exits, for example on a bad configuration. A successful
    // connection means it is accepting.
    for (int i = 0; i < kStartPolls && process_.Running(); ++i) {
        if (platform::Socket::ConnectLoopback(port_).Valid()) return true;
        std::this_thread::sleep_for(kStartPoll);
    }
    // Command passes the error log with -e, so start-up errors land in this file too.
    std::printf("nginx did not come up:\n%s", ReadAll(prefix_ + "/error.log").c_str());
    Stop();
    return false;
}

std::vector<NginxServer::Response> NginxServer::Responses() const {
    std::vector<Response> responses;
    std::ifstream log(prefix_ + "/access.log");
    // Lines that do not parse into all four fields are skipped. std::quoted removes the quotes
    // around the Range value.
    for (std::string line; std::getline(log, line);) {
        std::istringstream fields(line);
        Response response;
        if (fields >> response.method >> response.status >> std::quoted(response.range) >>
            response.bytesSent) {
            responses.push_back(response);
        }
    }
    return responses;
}

long long NginxServer::BytesSent() const {
    long long total = 0;
    // Each call reads the whole log again, so the total covers every response logged so far.
    for (const auto& response : Responses()) total += response.bytesSent;
    return total;
}

bool NginxServer::WaitIdle(int timeoutMs) const {
    // HTTP/1.0 makes nginx close the connection after answering, which ends the receive loop
    // below.
    const std::string ask = "GET /nginx-status HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        platform::Socket connection = platform::Socket::ConnectLoopback(port_);
        std::string answer;
        if (connection.Valid() && connection.SendAll(ask.data(), ask.size())) {
            char buffer[1024];
            // The loop reads until Receive returns 0 (closed) or a negative value.
            for (long n; (n = connection.Receive(buffer, sizeof buffer)) > 0;) {
                answer.append(buffer, static_cast<size_t>(n));
            }
        }
        // stub_status counts the asking connection too, so exactly one means no other client is
        // open. The trailing space keeps counts such as 10 from matching.
        if (answer.find("Active connections: 1 ") != std::string::npos) return true;
        std::this_thread::sleep_for(kStartPoll);
    }
    return false;
}

std::string NginxServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void NginxServer::Stop() {
    // If nginx is not running, Stop does nothing, so a later call from the destructor is harmless.
    if (!process_.Running()) return;
    // nginx signals the process named by its pid file: the one started here.
    platform::Process signal;
    // The signalling run uses the same prefix and configuration, so it finds the pid file of the
    // server started here. The code waits for the signaller first, then for the server.
    if (signal.Start(Command(" -s stop"))) signal.Wait();
    process_.Wait();
}

std::wstring NginxServer::Command(const std::string& extra) const {
    // The extra text is appended verbatim, so it must begin with a space, as " -s stop" does.
    const std::string line = std::string(kNginx) + " -p \"" + prefix_ + "/\" -c \"" + prefix_ +
                             "/nginx.conf\" -e \"" + prefix_ + "/error.log\"" + extra;
    // The command line is widened because platform::Process takes a wide command line.
    return Utils::ToWide(line, Utils::kUtf8CodePage);
}
