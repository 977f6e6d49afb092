/*
 * Wraps one non-blocking IPv4 UDP socket and turns host names into addresses for it. Callers deal
 * in host-order numbers, and the conversion to and from network order happens right at the system
 * calls. open has to succeed before datagrams are sent or received; the destructor closes the
 * descriptor, also when a later step of open failed. Failures of open and sendTo come back as
 * errno together with the name of the call.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

sockaddr_in socketAddress(uint32_t ip, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ip);
    return address;
}

UdpSocket::Result failure(const char* call)
{
    // Call this directly after the failed call, before anything else can change errno.
    return {false, errno, call};
}

}  // namespace

UdpSocket::~UdpSocket()
{
    if (descriptor >= 0)
        close(descriptor);
}

UdpSocket::Result UdpSocket::open(uint32_t ip, uint16_t& port, int receiveBufferSize)
{
    descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return failure("socket");
    // F_SETFL replaces the whole set of status flags, so the present ones are read first and kept.
    const int flags = fcntl(descriptor, F_GETFL, 0);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0)
        return failure("fcntl");
    if (setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBufferSize, sizeof receiveBufferSize) < 0)
        return failure("setsockopt(SO_RCVBUF)");
    const int allow = 1;
    if (setsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &allow, sizeof allow) < 0)
        return failure("setsockopt(SO_BROADCAST)");
    const sockaddr_in address = socketAddress(ip, port);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        return failure("bind");
    // For port 0 the system picks a free port, so the real number is read back from the socket.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &length) < 0)
        return failure("getsockname");
    port = ntohs(bound.sin_port);
    return {true, 0, ""};
}

UdpSocket::Result UdpSocket::sendTo(const void* bytes, int size, uint32_t ip, uint16_t port)
{
    const sockaddr_in address = socketAddress(ip, port);
    if (sendto(descriptor, bytes, size_t(size), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address),
               sizeof address) < 0)
        return failure("sendto");
    return {true, 0, ""};
}

// An empty datagram, a report that an earlier datagram was refused and an
// interrupted call are no reason to stop: the next datagram may be waiting
// behind them, and only an empty queue ends a receive loop.
int UdpSocket::receiveFrom(void* buffer, int capacity, uint32_t& ip, uint16_t& port, int& error)
{
    for (;;) {
        // recvfrom overwrites the length, so it is set afresh for each attempt.
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            recvfrom(descriptor, buffer, size_t(capacity), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // A datagram longer than `capacity` is cut, and its rest is lost.
        if (n > 0) {
            ip = ntohl(from.sin_addr.s_addr);
            port = ntohs(from.sin_port);
            return int(n);
        }
        if (n == 0)
            continue;
        // Also set when the result is 0, so test the return value before `error`.
        error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return 0;
        if (error != ECONNREFUSED && error != EINTR)
            return -1;
    }
}

std::optional<uint32_t> resolveHost(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    // The AF_INET hint makes this cast valid. The number is copied out before the list is freed.
    const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return ip;
}

std::string errorName(int error)
{
    const char* name = strerrorname_np(error);
    return name ? name : "";
}

}  // namespace platform
