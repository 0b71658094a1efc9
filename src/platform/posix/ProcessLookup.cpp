#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ProcessLookup.h"
#include "platform/Text.h"

namespace platform {
namespace {

// The command name the kernel keeps for a process is cut to this many bytes.
constexpr size_t kCommandNameLength = 15;

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The part after the last "/" or "\".
std::string LastComponent(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool GoesBy(const std::string& folder, const std::string& name) {
    std::string command = ReadWhole(folder + "/comm");
    if (!command.empty() && command.back() == '\n') command.pop_back();
    // A command name of full length may have been cut: only a shorter one is whole.
    if (command.size() < kCommandNameLength && command == name) return true;
    const std::string arguments = ReadWhole(folder + "/cmdline");
    if (LastComponent(arguments.substr(0, arguments.find('\0'))) == name) return true;
    char target[4096];
    const ssize_t length = ::readlink((folder + "/exe").c_str(), target, sizeof target);
    return length > 0 && static_cast<size_t>(length) < sizeof target &&
           LastComponent(std::string(target, static_cast<size_t>(length))) == name;
}

}  // namespace

uint32_t FindProcessByName(const std::wstring& exeName) {
    const std::string name = ToUtf8(exeName);
    if (name.empty()) return 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return 0;
    while (const dirent* entry = ::readdir(proc.get())) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (id == 0 || *end != '\0') continue;
        if (GoesBy(std::string("/proc/") + entry->d_name, name)) return static_cast<uint32_t>(id);
    }
    return 0;
}

}  // namespace platform
