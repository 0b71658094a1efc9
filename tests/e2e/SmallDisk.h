#pragma once
// A small memory file system (16 MB) mounted on a folder, standing in for a
// nearly full disk. Linux only, and only where mounting is allowed (root).
#include <filesystem>
#include <string>

namespace e2e {

class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Why it could not be mounted.
    const std::string& Failure() const { return failure_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string failure_;
};

}  // namespace e2e
