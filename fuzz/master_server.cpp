// Datagrams at the reference master server, over the loopback from four
// senders of their own: heartbeats, leaves and whatever else arrives, with
// the registrations, matches and expiries they lead to. The input holds
// several datagrams (see splitDatagrams), sent from the senders in turn; a
// second of the server's clock passes for each input.
#include "FuzzSupport.h"

#include "MasterServer.h"

#include <array>
#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t LOOPBACK = 0x7F000001;

struct Server {
    Server()
    {
        MasterServer::Options options;
        // Any free port: the server learns which.
        options.port = 0;
        server = std::make_unique<MasterServer>(options, [](const std::string&) {});
        if (!server->open())
            std::abort();
        for (auto& sender : senders) {
            uint16_t port = 0;
            if (!sender.open(LOOPBACK, port, 1 << 16).ok)
                std::abort();
        }
    }
    std::unique_ptr<MasterServer> server;
    std::array<platform::UdpSocket, 4> senders;
    double now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Server master;
    size_t next = 0;
    for (const auto datagram : splitDatagrams({data, size})) {
        platform::UdpSocket& sender = master.senders[next++ % master.senders.size()];
        sender.sendTo(datagram.data(), int(datagram.size()), LOOPBACK, master.server->getPort());
    }
    master.now += 1;
    master.server->poll(master.now);
    return 0;
}
