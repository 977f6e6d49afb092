/*
 * Converts text of the form "host:port" to an IPv4 endpoint and back, asking the system's resolver
 * for names other than "localhost".
 */
#include "engine/net/NetAddress.h"

#include "engine/core/FormatString.h"
#include "engine/core/StringUtil.h"
#include "platform/UdpSocket.h"

#include <cstdlib>

NetAddress::NetAddress(const std::u16string& text)
{
    const size_t colon = text.find(u':');
    if (colon == std::u16string::npos) {
        // Text without a colon is all host, with port 0.
        setBoth(0, text);
        return;
    }
    // A decimal number at the start of the port text, as the C library reads it.
    const long number = std::strtol(wideToUtf8(text.substr(colon + 1)).c_str(), nullptr, 10);
    setBoth(uint16_t(number), text.substr(0, colon));
}

void NetAddress::setBoth(uint16_t newPort, const std::u16string& host)
{
    if (host == u"localhost") {
        ip = LOCALHOST_IP;
        port = newPort;
        return;
    }
    const std::optional<uint32_t> resolved = platform::resolveHost(wideToUtf8(host));
    // A host that does not resolve becomes the local host with port 0, whatever port the text
    // gave.
    ip = resolved.value_or(LOCALHOST_IP);
    port = resolved ? newPort : 0;
}

std::u16string NetAddress::toString() const
{
    return formatString(u"%d.%d.%d.%d:%d", int(ip >> 24), int((ip >> 16) & 0xFF), int((ip >> 8) & 0xFF),
                        int(ip & 0xFF), int(port));
}
