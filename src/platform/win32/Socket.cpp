/*
 * Wraps a Winsock TCP handle in a move-only owner that closes it when destroyed, with factories
 * for listening on and connecting to the loopback address. Every new socket comes from
 * NewStreamSocket, which first runs the once-per-process Winsock start-up. Failures never throw:
 * the factories hand back an object whose Valid() is false. Handles are kept as intptr_t and
 * turned back into SOCKET by Raw for each call. A listener from ListenLoopback yields connected
 * sockets through Accept, and with port 0 the system picks the port, which LocalPort reads back.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <utility>

#include "platform/Socket.h"

namespace platform {

namespace {

// Winsock wants one start-up per process before any socket call.
bool StartWinsock() {
    // A function-local static is initialised once, even across threads, so a failed start-up is
    // remembered and never retried.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET Raw(intptr_t handle) {
    return static_cast<SOCKET>(handle);
}

intptr_t NewStreamSocket() {
    if (!StartWinsock()) return -1;
    // Child processes do not inherit the handle.
    SOCKET s =
        ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    return s == INVALID_SOCKET ? -1 : static_cast<intptr_t>(s);
}

sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

// The source is left holding kInvalid, so its destructor's Close does nothing.
Socket::Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kInvalid)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        // Closes the handle held so far so it is not leaked; the self-check keeps a
        // self-assignment from closing its own handle.
        Close();
        handle_ = std::exchange(other.handle_, kInvalid);
    }
    return *this;
}

Socket::~Socket() {
    Close();
}

Socket Socket::ListenLoopback(uint16_t port) {
    Socket socket(NewStreamSocket());
    if (!socket.Valid()) return socket;
    // No other program may take over the port while we hold it.
    BOOL exclusive = TRUE;
    ::setsockopt(Raw(socket.handle_), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                 reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    const sockaddr_in address = LoopbackAddress(port);
    // A failed bind (for instance a port already taken) or listen closes the socket, so the caller
    // gets an invalid one.
    if (::bind(Raw(socket.handle_), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0 ||
        ::listen(Raw(socket.handle_), SOMAXCONN) != 0) {
        socket.Close();
    }
    return socket;
}

Socket Socket::ConnectLoopback(uint16_t port) {
    Socket socket(NewStreamSocket());
    if (!socket.Valid()) return socket;
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(Raw(socket.handle_), reinterpret_cast<const sockaddr*>(&address),
                  sizeof address) != 0) {
        socket.Close();
    }
    return socket;
}

uint16_t Socket::LocalPort() const {
    sockaddr_in address{};
    int size = sizeof address;
    // Reports 0 when the name cannot be read, for instance on an invalid handle.
    if (::getsockname(Raw(handle_), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

Socket Socket::Accept() const {
    SOCKET accepted = ::accept(Raw(handle_), nullptr, nullptr);
    return Socket(accepted == INVALID_SOCKET ? kInvalid : static_cast<intptr_t>(accepted));
}

long Socket::Receive(void* buffer, size_t size) {
    // Gives the byte count, 0 when the peer has closed the connection, or -1 on error.
    const int n = ::recv(Raw(handle_), static_cast<char*>(buffer), static_cast<int>(size), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

bool Socket::SendAll(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    // send may take fewer bytes than asked: with 100 bytes, a first call taking 60 leaves 40 for
    // the next.
    while (size != 0) {
        const int n = ::send(Raw(handle_), bytes, static_cast<int>(size), 0);
        if (n == SOCKET_ERROR || n == 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

long long Socket::SendFile(std::FILE* file, size_t bytes) {
    char block[64 * 1024];
    long long done = 0;
    // Sends in 64 KiB blocks: 150000 bytes go as 65536, 65536 and 18928. An early end of file
    // stops the loop and returns the smaller count, so the caller compares it with bytes; -1 only
    // means a send failed.
    while (static_cast<size_t>(done) < bytes) {
        const size_t want = std::min(sizeof block, bytes - static_cast<size_t>(done));
        const size_t got = std::fread(block, 1, want, file);
        if (got == 0) break;
        if (!SendAll(block, got)) return -1;
        done += static_cast<long long>(got);
    }
    return done;
}

void Socket::Shutdown() const {
    if (handle_ != kInvalid) ::shutdown(Raw(handle_), SD_BOTH);
}

void Socket::Close() {
    // The handle is cleared before closing, so a second Close is a no-op.
    if (handle_ != kInvalid) ::closesocket(Raw(std::exchange(handle_, kInvalid)));
}

}  // namespace platform
