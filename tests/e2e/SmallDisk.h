#pragma once
// A small memory file system (16 MB) mounted on a folder, standing in for a
// nearly full disk, where mounting is allowed (root). Never under Wine: it
// measures the free space of drive Z:, the whole Linux file system.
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
    // Why there is none, for a test to skip with.
    const std::string& Failure() const { return failure_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string failure_;
};

}  // namespace e2e
