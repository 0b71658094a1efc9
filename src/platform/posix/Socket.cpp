/*
 * A move-only TCP socket over IPv4 loopback: listening, connecting, accepting, receiving, and
 * sending bytes or part of a file. Blocking calls retry when a signal interrupts them, and each
 * descriptor is opened close-on-exec, so programs started from here do not inherit it. Close
 * releases the descriptor and leaves kInvalid, and the destructor and move assignment call it.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/Socket.h"

namespace platform {

namespace {

sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Only the loopback address, so only this machine can reach the socket.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

// The moved-from socket is left with kInvalid, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kInvalid)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this guard a self-move would close the handle it is about to keep.
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, kInvalid);
    }
    return *this;
}

Socket::~Socket() {
    Close();
}

Socket Socket::ListenLoopback(uint16_t port) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) return socket;
    const int yes = 1;
    ::setsockopt(static_cast<int>(socket.handle_), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const sockaddr_in address = LoopbackAddress(port);
    if (::bind(static_cast<int>(socket.handle_), reinterpret_cast<const sockaddr*>(&address),
               sizeof address) != 0 ||
        ::listen(static_cast<int>(socket.handle_), SOMAXCONN) != 0) {
        // The socket comes back invalid when binding or listening fails.
        socket.Close();
    }
    return socket;
}

Socket Socket::ConnectLoopback(uint16_t port) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) return socket;
    const sockaddr_in address = LoopbackAddress(port);
    int result;
    do {
        result = ::connect(static_cast<int>(socket.handle_),
                           reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) socket.Close();
    return socket;
}

// Port 0 on failure; otherwise in host byte order, e.g. the port the system chose for a listen on
// port 0.
uint16_t Socket::LocalPort() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&address), &size) !=
        0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

Socket Socket::Accept() const {
    int accepted;
    do {
        accepted = ::accept4(static_cast<int>(handle_), nullptr, nullptr, SOCK_CLOEXEC);
    } while (accepted < 0 && errno == EINTR);
    return Socket(accepted);
}

long Socket::Receive(void* buffer, size_t size) {
    ssize_t n;
    do {
        n = ::recv(static_cast<int>(handle_), buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    // The byte count, 0 when the peer has closed, or a negative value on error.
    return static_cast<long>(n);
}

bool Socket::SendAll(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size != 0) {
        // A peer that went away must not end the whole program with SIGPIPE.
        ssize_t n = ::send(static_cast<int>(handle_), bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A send of 0 bytes counts as failure, so the loop cannot spin.
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

long long Socket::SendFile(std::FILE* file, size_t bytes) {
    // sendfile has no MSG_NOSIGNAL: SIGPIPE waits blocked for this thread
    // while it runs, and one that a peer gone away raised is taken before the
    // thread's mask is restored.
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    // From the stream's position, which its buffer may have moved away from
    // the descriptor's; the stream is moved past what went.
    off_t position = ftello(file);
    // -1 when the stream's position cannot be read.
    long long done = position < 0 ? -1 : 0;
    while (done >= 0 && static_cast<size_t>(done) < bytes) {
        // sendfile reads from position and moves it, not the descriptor's own offset.
        const ssize_t n = ::sendfile(static_cast<int>(handle_), fileno(file), &position,
                                     bytes - static_cast<size_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // The file ended early: the count sent so far is returned.
        if (n == 0) break;
        if (n < 0) {
            const timespec now{};
            // A zero timeout takes the pending SIGPIPE without waiting, so restoring the mask does
            // not deliver it.
            if (errno == EPIPE) sigtimedwait(&pipe, nullptr, &now);
            done = -1;
        } else {
            done += n;
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // Only a send of some bytes that ended without error moves the stream; with 0 or -1 it stays
    // where it was.
    if (done > 0) fseeko(file, position, SEEK_SET);
    return done;
}

void Socket::Shutdown() const {
    // Ends both directions but keeps the descriptor, which Close still has to release.
    if (handle_ != kInvalid) ::shutdown(static_cast<int>(handle_), SHUT_RDWR);
}

void Socket::Close() {
    // The handle is cleared before closing, so a second Close does nothing.
    if (handle_ != kInvalid) ::close(static_cast<int>(std::exchange(handle_, kInvalid)));
}

}  // namespace platform
