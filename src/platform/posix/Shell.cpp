#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Shell.h"
#include "platform/Text.h"

extern char** environ;

namespace platform {

bool ShellOpen(const std::wstring& target, const std::wstring& workingFolder, int) {
    if (target.empty()) return false;
    std::vector<std::string> arguments;
    if (target.find(L"://") != std::wstring::npos) arguments.push_back("xdg-open");
    arguments.push_back(ToUtf8(target));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = ToUtf8(workingFolder);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return false;
    // Nobody waits for what the shell starts; a thread of its own collects its
    // exit so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace platform
