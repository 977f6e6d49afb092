#pragma once

#include <cstdint>
#include <optional>
#include <string>

// An IPv4 endpoint. 0.0.0.0 port 0 by default: any local address, with the
// port chosen by the system when bound.
class NetAddress {
public:
    NetAddress() = default;
    // The address as a number whose most significant byte is the first octet.
    NetAddress(uint32_t ip, uint16_t port) : ip(ip), port(port) {}
    // "host:port" or a bare host (port 0); a port that is not a number is 0.
    explicit NetAddress(const std::u16string& text);
    NetAddress(uint16_t port, const std::u16string& host) { setBoth(port, host); }

    // "localhost" is 127.0.0.1 without a look-up; other names are resolved
    // (blocking). A name that does not resolve gives 127.0.0.1 port 0.
    void setBoth(uint16_t port, const std::u16string& host);
    // As setBoth, but a name that does not resolve leaves the address as it
    // was and returns false.
    bool resolve(uint16_t port, const std::u16string& host);
    // "host:port" or a bare host; nothing when the host does not resolve.
    static std::optional<NetAddress> lookup(const std::u16string& text);
    // "a.b.c.d:port"
    std::u16string toString() const;

    uint32_t getIP() const { return ip; }
    uint16_t getPort() const { return port; }
    void setIP(uint32_t value) { ip = value; }
    void setPort(uint16_t value) { port = value; }

    bool operator==(const NetAddress& other) const = default;

private:
    uint32_t ip = 0;
    uint16_t port = 0;
};

constexpr uint32_t LOCALHOST_IP = 0x7F000001;
