#pragma once

#include "engine/net/Server.h"

class MyRootObject;
class NetManagerLink;

// The game's host role. Its root is the game's root object; it keeps the
// matchmaking screen's heartbeats in step with the players that come and go,
// it takes a newcomer's name as plain text, and it runs a client's call only
// when the call concerns that client's own player.
class GameServer : public Server {
public:
    // The debug key that shows the host's tree and statistics.
    static constexpr int KEY_F3 = 0x3D;

    GameServer(int gameType, int playerLimit, NetManagerLink* netManager, const std::u16string& gameName,
               double version, const std::u16string& playerName);

    // Outside release mode, while F3 is held: the host's own tree and its
    // statistics.
    void render() override;
    void onConnect(Node* node) override;
    // In an Internet game the remaining players hear that more are invited.
    void onDisconnect(Node* node) override;
    void onFailure(const std::u16string& reason) override;
    void serviceInPacket(Packet& datagram) override;

    MyRootObject* getGameRoot() const;

    // Not owned; null for a game run outside the matchmaking screen.
    NetManagerLink* netManager;

protected:
    RootObject* createRootObject() override;
    // A client may ask for calls on its own player, and on the root for the
    // overlay it may close; the root's call checks which overlay.
    bool isCallFromItsOwner(const RPC& call, const Packet& message) const override;

private:
    void makeNameDrawable(Node& node);
};
