#include "SmallDisk.h"

#include "Desktop.h"

namespace e2e {

SmallDisk::SmallDisk(const std::filesystem::path& folder) : folder_(folder) {
#ifdef _WIN32
    failure_ = "Wine measures the free space of drive Z:, the whole Linux file system";
#else
    std::filesystem::create_directories(folder_);
    const auto mounted =
        RunShell("mount -t tmpfs -o size=16m qm-e2e-small " + ShellQuote(UnixPath(folder_)));
    mounted_ = mounted.status == 0;
    if (!mounted_) {
        failure_ = "cannot mount a small file system here (needs root): " + mounted.output;
    }
#endif
}

SmallDisk::~SmallDisk() {
    if (mounted_) RunShell("umount " + ShellQuote(UnixPath(folder_)));
}

}  // namespace e2e
