#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "platform/FolderChooser.h"
#include "platform/Pipe.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace platform {

namespace {

// The first executable file of that name in a folder of the PATH.
std::string FindOnPath(const std::string& name) {
    const std::optional<std::wstring> path = EnvironmentValue(L"PATH");
    if (!path) return {};
    std::istringstream folders(ToUtf8(*path));
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Everything the child writes until it closes its output.
std::string ReadAll(NativeHandle handle) {
    std::string output;
    char buffer[4096];
    long got = 0;
    while ((got = ReadHandle(handle, buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    return output;
}

}  // namespace

FolderChoice ChooseFolder(WindowHandle, const std::wstring& title, std::wstring& folder) {
    const std::string zenity = FindOnPath("zenity");
    if (zenity.empty()) return FolderChoice::Unavailable;
    NativeHandle readEnd = kNoHandle;
    NativeHandle writeEnd = kNoHandle;
    if (!CreatePipe(readEnd, writeEnd)) return FolderChoice::Unavailable;
    SpawnOptions options;
    options.stdOut = writeEnd;
    Process chooser;
    const bool started =
        chooser.Start(QuoteArgument(FromUtf8(zenity)) + L" --file-selection --directory --title=" +
                          QuoteArgument(title),
                      options);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return FolderChoice::Unavailable;
    }
    std::string output = ReadAll(readEnd);
    CloseHandle(readEnd);
    // zenity ends with 0 and the folder on a line of its own; 1 is Cancel,
    // anything else a failure to show the dialog, which to the user is the same.
    const uint32_t exitCode = chooser.Wait();
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    if (exitCode != 0 || output.empty()) return FolderChoice::Cancelled;
    folder = FromUtf8(output);
    return FolderChoice::Chosen;
}

}  // namespace platform
