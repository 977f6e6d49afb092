/*
 * Turns host and port text into an IPv4 endpoint and back. Both text forms go through split and
 * then resolve, which writes the address only once the host is known. The constructor and setBoth
 * replace a failure with a fixed address, while lookup reports it, so callers that must tell a
 * failed name from localhost need lookup.
 */
#include "engine/object/NetAddress.h"

#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"
#include "platform/UdpSocket.h"

#include <cstdlib>

namespace {

struct HostAndPort {
    std::u16string host;
    uint16_t port = 0;
};

// Split at the first colon; a text without one is all host and gives port 0.
HostAndPort split(const std::u16string& text)
{
    const size_t colon = text.find(u':');
    if (colon == std::u16string::npos)
        return {text, 0};
    // A decimal number at the start of the port text, as the C library reads it.
    const long number = std::strtol(wideToUtf8(text.substr(colon + 1)).c_str(), nullptr, 10);
    // For "example:80x" the host is "example" and the port 80, since parsing stops at the first
    // non-digit.
    return {text.substr(0, colon), uint16_t(number)};
}

}  // namespace

NetAddress::NetAddress(const std::u16string& text)
{
    const HostAndPort parts = split(text);
    setBoth(parts.port, parts.host);
}

std::optional<NetAddress> NetAddress::lookup(const std::u16string& text)
{
    const HostAndPort parts = split(text);
    NetAddress address;
    if (!address.resolve(parts.port, parts.host))
        return std::nullopt;
    return address;
}

void NetAddress::setBoth(uint16_t newPort, const std::u16string& host)
{
    if (!resolve(newPort, host)) {
        // The requested port is dropped along with the host that failed.
        ip = LOCALHOST_IP;
        port = 0;
    }
}

bool NetAddress::resolve(uint16_t newPort, const std::u16string& host)
{
    if (host == u"localhost") {
        ip = LOCALHOST_IP;
        port = newPort;
        return true;
    }
    const std::optional<uint32_t> resolved = platform::resolveHost(wideToUtf8(host));
    if (!resolved)
        return false;
    ip = *resolved;
    port = newPort;
    return true;
}

std::u16string NetAddress::toString() const
{
    return formatString(u"%d.%d.%d.%d:%d", int(ip >> 24), int((ip >> 16) & 0xFF), int((ip >> 8) & 0xFF),
                        int(ip & 0xFF), int(port));
}
