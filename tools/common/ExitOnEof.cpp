/*
 * Starts a detached thread that reads standard input until it ends or fails, then runs beforeExit
 * and ends the process with status 0.
 */
#include "ExitOnEof.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tools {

void ExitWhenInputEnds(std::function<void()> beforeExit) {
    std::thread([beforeExit = std::move(beforeExit)] {
        char buffer[256];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        if (beforeExit) beforeExit();
        // std::_Exit runs no cleanup, so buffered standard output is flushed here first.
        std::fflush(stdout);
        std::_Exit(0);
    }).detach();
}

}  // namespace tools
