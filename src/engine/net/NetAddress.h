#pragma once

#include <cstdint>

// An IPv4 endpoint. 0.0.0.0 port 0 by default: any local address, with the
// port chosen by the system when bound.
class NetAddress {
public:
    NetAddress() = default;
    NetAddress(uint32_t ip, uint16_t port) : ip(ip), port(port) {}

    // The address as a number whose most significant byte is the first octet.
    uint32_t getIP() const { return ip; }
    uint16_t getPort() const { return port; }
    void setIP(uint32_t value) { ip = value; }
    void setPort(uint16_t value) { port = value; }

    bool operator==(const NetAddress& other) const = default;

private:
    uint32_t ip = 0;
    uint16_t port = 0;
};
