#pragma once
#include <cstdio>
#include <memory>
#include <string>

// tools/package-server on loopback for as long as this object lives: the
// server ends when its standard input, a pipe held here, closes.
class PackageServerProcess {
public:
    // The URL of /download/NAME, which redirects to the package's final URL;
    // empty when the server did not start.
    std::string Start(const std::string& program, const std::string& root,
                      const std::string& portFile, const std::string& name);

private:
    std::unique_ptr<FILE, int (*)(FILE*)> input_{nullptr, pclose};
};
