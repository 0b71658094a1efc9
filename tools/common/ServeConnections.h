#pragma once
#include <functional>

#include "platform/Socket.h"

namespace tools {

// Accepts connections for as long as the process lives and serves each on a
// thread of its own; the socket is closed once serve returns. With exitOnEof
// the server ends (EndServer) when its standard input ends.
[[noreturn]] void ServeConnections(platform::Socket& listener, bool exitOnEof,
                                   const std::function<void(platform::Socket&)>& serve);

// Ends the server at once: the listener stops taking connections, every
// connection being served is shut down, then the process exits. Clients see
// the server go at that moment, even where the system keeps the sockets of an
// ended process alive for a while (Wine can keep one whose thread was blocked
// in it, and its client then waits for ever).
[[noreturn]] void EndServer();

}  // namespace tools
