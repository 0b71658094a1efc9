#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/Environment.h"
#include "support/TestSupport.h"

namespace testing_support {

std::map<std::string, ChildEntry>& ChildEntries() {
    static std::map<std::string, ChildEntry> entries;
    return entries;
}

bool RegisterChildEntry(const char* name, ChildEntry entry) {
    ChildEntries()[name] = entry;
    return true;
}

}  // namespace testing_support

namespace {

// Where no session bus runs (a CI machine), libdbus forks from inside SDL's
// video start-up to launch one (dbus-launch), and the child allocates before
// it executes it. Under ASan that child can hang for ever (the sanitizer's
// allocator lock held by another thread of the installer at the fork) while
// the installer waits for its answer and never shows its window; without
// ASan it leaves a bus daemon behind. An address that leads nowhere makes SDL
// go on without the bus at once, as on a desktop session that has none.
// Programs started by the tests inherit it.
void AvoidSessionBusLaunch() {
#ifndef _WIN32
    if (!platform::EnvironmentValue(L"DBUS_SESSION_BUS_ADDRESS")) {
        platform::SetEnvironmentValue(L"DBUS_SESSION_BUS_ADDRESS",
                                      L"unix:path=/nonexistent/quillmark-tests-have-no-bus");
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    AvoidSessionBusLaunch();
    // A child entry keeps the registry root its parent gave it, default included.
    if (argc >= 2 && std::strncmp(argv[1], "--child=", 8) == 0) {
        auto& entries = testing_support::ChildEntries();
        auto found = entries.find(argv[1] + 8);
        if (found == entries.end()) return 125;
        return found->second(std::vector<std::string>(argv + 2, argv + argc));
    }
    const testing_support::ProgramRegistryRoot registryRoot;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
