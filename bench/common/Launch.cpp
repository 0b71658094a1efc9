/*
 * Runs a command with one of its outputs piped back and returns the steady-clock seconds from just
 * before the start to the read that first completes the marker, or -1 when the pipe, the start or
 * the marker fails; also finds the running program's folder.
 */
#include "common/Launch.h"

#include <signal.h>

#include <chrono>
#include <filesystem>

#include "platform/Pipe.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace bench {

double SecondsUntilLine(const std::wstring& commandLine, const std::string& marker, Stream stream,
                        bool endItThere) {
    platform::NativeHandle readEnd, writeEnd;
    if (!platform::CreatePipe(readEnd, writeEnd)) return -1;
    platform::SpawnOptions options;
    (stream == Stream::Out ? options.stdOut : options.stdErr) = writeEnd;
    platform::Process process;
    // The clock starts before the spawn, so the figure includes starting the process.
    const auto start = std::chrono::steady_clock::now();
    const bool started = process.Start(commandLine, options);
    // Our copy of the write end is closed so that reads reach end of file once the program's copy
    // closes.
    platform::CloseHandle(writeEnd);
    double seconds = -1;
    std::string output;
    char buffer[4096];
    for (long n; started && (n = platform::ReadHandle(readEnd, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(n));
        // A marker of 11 bytes split across two 4096-byte reads still matches, because the kept
        // tail is joined to the next read.
        if (output.find(marker) == std::string::npos) {
            // Only the tail can still hold the start of the marker.
            if (output.size() > marker.size()) output.erase(0, output.size() - marker.size());
            continue;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (endItThere) kill(static_cast<pid_t>(process.Id()), SIGTERM);
        break;
    }
    // Drained to the end, so that a program still writing never blocks on a full pipe.
    while (started && platform::ReadHandle(readEnd, buffer, sizeof buffer) > 0) {
    }
    platform::CloseHandle(readEnd);
    if (started) process.Wait();
    return seconds;
}

std::string ProgramFolder() {
    return std::filesystem::path(platform::ToUtf8(platform::ModuleFileName())).parent_path().string();
}

}  // namespace bench
