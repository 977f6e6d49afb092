#pragma once

#include "engine/net/NetRole.h"

class RootObject;

// The host role: it owns the root replicated object, accepts clients and
// sends each newcomer the complete state. The game supplies the root.
class Server : public NetRole {
public:
    Server(int gameType, int playerLimit, const std::u16string& gameName, double version,
           const std::u16string& playerName, double tickPeriod);
    ~Server() override;

    // Creates and registers the root under id 1 and starts it. False, with a
    // log line, when the role has no open connection to serve on.
    bool start();

    void onConnect(Node* node) override;
    void peerJoined(Node* node) override;
    void onDisconnect(Node* node) override;

protected:
    virtual RootObject* createRootObject() = 0;

private:
    RootObject* getRoot() const;
};
