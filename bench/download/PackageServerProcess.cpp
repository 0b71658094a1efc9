/*
 * Starts the server through popen, so its standard input is the pipe held in input_, and sends its
 * standard output to portFile.
 */
#include "PackageServerProcess.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Contender.h"

std::string PackageServerProcess::Start(const std::string& program, const std::string& root,
                                        const std::string& portFile, const std::string& name) {
    input_.reset(popen(
        (program + " --root " + Quote(root) + " --exit-on-eof > " + Quote(portFile)).c_str(), "w"));
    std::string portLine;
    for (int i = 0; i < 100 && portLine.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        portLine = ReadAll(portFile);
    }
    if (!input_ || portLine.rfind("port=", 0) != 0) return {};
    return "http://127.0.0.1:" + std::to_string(std::atoi(portLine.c_str() + 5)) + "/download/" +
           name;
}
