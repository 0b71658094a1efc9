#pragma once
// Serves the files of one folder as packages: /download/<name> redirects to
// /files/<md5>/<name>, which answers with the file (whole or by range), with
// the faults that the request's query asks for. With validators (ETag,
// Last-Modified), a range asked for with If-Range of a file that has changed
// since gets the whole new file; without them, If-Range is not looked at.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "Request.h"
#include "platform/Socket.h"

namespace package_server {

class PackageServer {
public:
    // Without faults, the queries' drop, die, stall and status are not acted on.
    PackageServer(std::string root, FILE* log, bool validators, bool faults)
        : root_(std::move(root)), log_(log), validators_(validators), faults_(faults) {}

    // Answers requests on the connection until the peer closes or a fault ends it.
    void Serve(platform::Socket& connection);

private:
    // False when the connection must be closed afterwards.
    bool Answer(platform::Socket& connection, const Request& request);
    bool Redirect(platform::Socket& connection, const Request& request, const std::string& name);
    bool SendFile(platform::Socket& connection, const Request& request, const std::string& name);
    // The lower-case MD5 of a file, computed once per file and size.
    std::string Md5Of(const std::string& path, long long size);
    // How many body requests for the file came before this one.
    long CountGet(const std::string& name);
    void Log(const Request& request, int status);
    // The body bytes sent for a request, once its body has ended in any way.
    void LogBody(const Request& request, long long bytes);

    std::string root_;
    FILE* log_;
    bool validators_;
    bool faults_;
    std::mutex lock_;
    std::map<std::string, std::pair<long long, std::string>> md5s_;
    std::map<std::string, long> gets_;
};

}  // namespace package_server
