// A package server on 127.0.0.1 for the tests, the demo and the benchmarks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "PackageServer.h"
#include "ServeConnections.h"
#include "platform/Socket.h"

namespace {

// Printed to standard output for --help, and to standard error with exit status 2 when the
// arguments cannot be parsed.
const char kHelp[] = R"(usage: package-server --root DIR [--port N] [--log FILE] [--exit-on-eof]
                      [--no-validators] [--no-faults]

Serves the files of DIR over HTTP/1.1 on 127.0.0.1 (port 0 or no --port picks
one). The first line printed is "port=N".

  GET|HEAD /download/<name>     302 to /files/<md5>/<name>, md5 being the file's
                                lower-case MD5; the query string is kept
  GET|HEAD /files/<md5>/<name>  the file, with Content-Length; "Range: bytes=a-b"
  GET|HEAD /files/<name>        gets 206 with Content-Range (416 when it cannot
                                be satisfied); the md5 segment is not checked

Faults, chosen per request by query parameters (they survive the redirect):
  drop=N      close the connection after N body bytes
  die=N       end the whole server after N body bytes: later connections are
              refused
  stall=S     stop sending for S seconds, once, after at=N body bytes (default 0)
  status=C    answer status C instead of the file
  first=K     drop, stall and status hit only the first K GET requests for this
              file (counted since the server started); without it, every request
  nolength=1  no Content-Length: the body ends when the connection closes
  norange=1   ignore Range and send the whole file with 200
  rate=B      send the body at B bytes per second, in small blocks (not a
              fault: first=K does not limit it)
  md5=upper   redirect with the MD5 in upper case
  md5=wrong   redirect with 32 zeros as the MD5
  md5=short   redirect with a 31-character MD5

Files are served with validators, as nginx does: a strong ETag (the file's
modification time and size) and Last-Modified. A Range with an If-Range that
no longer names the file (another ETag or date) gets the whole file with 200.
--no-validators sends neither and honours a Range whatever its If-Range says.

--no-faults leaves drop, die, stall and status unheeded: the same addresses
served by a server that is back in order after a failure.

--log FILE appends one line per request: METHOD TARGET STATUS RANGE ("-" for none),
and one line "BODY PATH N" when the body of a request has ended, however it
ended: N body bytes went to the connection (a block it failed on counted in).
--exit-on-eof ends the server when its standard input closes, so a test that
starts it cannot leave it behind.
)";

// Port 0 lets the listener pick a free port, and main then prints the one it got.
struct Options {
    std::string root;
    long port = 0;
    std::string log;
    bool exitOnEof = false;
    bool validators = true;
    bool faults = true;
};

// The three flags stand alone; every other option takes the next argument as its value. Returns
// false on an unknown option, a missing value or a bad port, and also when no --root was given. A
// repeated option keeps its last value.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--exit-on-eof") {
            options.exitOnEof = true;
            continue;
        }
        if (name == "--no-validators") {
            options.validators = false;
            continue;
        }
        if (name == "--no-faults") {
            options.faults = false;
            continue;
        }
        // A valued option given as the last argument has no value, so parsing fails.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (name == "--root") {
            options.root = value;
        } else if (name == "--log") {
            options.log = value;
        } else if (name == "--port") {
            char* end = nullptr;
            options.port = std::strtol(value, &end, 10);
            // The whole value must be a decimal number from 0 to 65535. For example, "8080x" and
            // "70000" are both refused.
            if (*end != '\0' || options.port < 0 || options.port > 65535) return false;
        } else {
            return false;
        }
    }
    return !options.root.empty();
}

}  // namespace

int main(int argc, char** argv) {
    // --help is looked for before parsing, so it wins even when other arguments are wrong.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << kHelp;
            return 0;
        }
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << kHelp;
        return 2;
    }
    FILE* log = nullptr;
    // Opened for appending, so several runs add to one log. A log that cannot be opened ends the
    // program with status 1.
    if (!options.log.empty() && !(log = std::fopen(options.log.c_str(), "a"))) {
        std::cerr << "package-server: cannot open " << options.log << std::endl;
        return 1;
    }
    platform::Socket listener =
        platform::Socket::ListenLoopback(static_cast<uint16_t>(options.port));
    if (!listener.Valid()) {
        std::cerr << "package-server: cannot listen on 127.0.0.1:" << options.port << std::endl;
        return 1;
    }
    // endl flushes, so a parent reading standard output learns the real port as soon as the
    // listener exists. This is needed when port 0 was asked for.
    std::cout << "port=" << listener.LocalPort() << std::endl;
    package_server::PackageServer server(options.root, log, options.validators, options.faults);
    // The server lives in main's frame, so the callback can keep referring to it for as long as
    // ServeConnections runs.
    tools::ServeConnections(listener, options.exitOnEof,
                            [&server](platform::Socket& connection) { server.Serve(connection); });
}
