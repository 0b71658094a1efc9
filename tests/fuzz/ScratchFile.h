#pragma once
// A file of one fuzz process, removed when the process ends. It lives in memory (/dev/shm)
// where the system has that, since the code under test syncs what it writes to the disk.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Process.h"

namespace fuzz {

struct ScratchFile {
    explicit ScratchFile(const std::string& name)
        : path((std::filesystem::is_directory("/dev/shm")
                    ? std::filesystem::path("/dev/shm")
                    : std::filesystem::temp_directory_path()) /
               (name + "-" + std::to_string(platform::CurrentProcessId()))) {}
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    const std::filesystem::path path;
};

}  // namespace fuzz
