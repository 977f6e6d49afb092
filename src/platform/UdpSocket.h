#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A non-blocking, broadcast-capable UDP socket on IPv4. Addresses are
// host-order numbers whose most significant byte is the first octet.
class UdpSocket {
public:
    struct Result {
        bool ok = false;
        int error = 0;  // errno of a failed call
        // The call that failed, for the report.
        const char* call = "";
    };

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Creates the socket, makes it non-blocking with the given receive buffer,
    // allows broadcasts and binds it; `port` receives the port bound.
    Result open(uint32_t ip, uint16_t& port, int receiveBufferSize);
    Result sendTo(const void* bytes, int size, uint32_t ip, uint16_t port);
    // Bytes of the next datagram that carries any, 0 when nothing waits, -1
    // on a failure with errno in `error`. Empty datagrams are dropped on the
    // way.
    int receiveFrom(void* buffer, int capacity, uint32_t& ip, uint16_t& port, int& error);

private:
    int descriptor = -1;
};

// The first IPv4 address of a host name or dotted address.
std::optional<uint32_t> resolveHost(const std::string& name);

// The symbolic name of an errno value ("EWOULDBLOCK", "ECONNREFUSED" ...);
// empty when it has none.
std::string errorName(int error);

}  // namespace platform
