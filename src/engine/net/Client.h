#pragma once

#include "engine/net/NetRole.h"

// A player's role: it connects to one server, asks again every second until
// it hears the server on the connection it was accepted to, and applies the
// server's messages, the first of which is the complete state.
class Client : public NetRole {
public:
    Client(int gameType, const std::u16string& gameName, double version, const std::u16string& playerName,
           double tickPeriod);
    ~Client() override;

    // Nothing is sent here: the first tick asks. False, with a log line,
    // when the role has no open connection.
    bool start(const NetAddress& server);
    // The server as "host:port"; false when the name does not resolve.
    bool start(const std::u16string& serverName);

    void tick(double time, double dt) override;
    void onDisconnect(Node* node) override;
    void processPacket(Packet& message) override;

    NetAddress serverAddress;
    double nextConnectTime = 0;
    bool bAwaitingInitialState = true;

protected:
    // Whether X went down in this frame while exactly Ctrl and Alt are held.
    virtual bool isEmergencyQuitPressed() const;
};
