#include "ServeConnections.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "ExitOnEof.h"

namespace tools {

namespace {

// The listener and the sockets being served. EndServer shuts them down
// holding the lock and ends the process without letting go of it, so that no
// socket can be closed under it.
struct LiveSockets {
    std::mutex lock;
    platform::Socket* listener = nullptr;
    std::set<const platform::Socket*> connections;
};

LiveSockets& Live() {
    static LiveSockets live;
    return live;
}

}  // namespace

void ServeConnections(platform::Socket& listener, bool exitOnEof,
                      const std::function<void(platform::Socket&)>& serve) {
    {
        std::lock_guard<std::mutex> guard(Live().lock);
        Live().listener = &listener;
    }
    if (exitOnEof) ExitWhenInputEnds(EndServer);
    for (;;) {
        platform::Socket connection = listener.Accept();
        if (!connection.Valid()) continue;
        std::thread([&serve, c = std::move(connection)]() mutable {
            {
                std::lock_guard<std::mutex> guard(Live().lock);
                Live().connections.insert(&c);
            }
            serve(c);
            std::lock_guard<std::mutex> guard(Live().lock);
            Live().connections.erase(&c);
        }).detach();
    }
}

void EndServer() {
    LiveSockets& live = Live();
    live.lock.lock();
    if (live.listener) live.listener->Shutdown();
    for (const platform::Socket* connection : live.connections) connection->Shutdown();
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace tools
