#pragma once

#include "engine/object/OxaBase.h"
#include "game/app/StandIn.h"

#include <cstdint>
#include <string>

// The replicated record of one player of a game. As a stand-in it keeps who
// controls the player, its number and name, and the key its owner pressed,
// which the owner sends to the host once per network tick.
class PlayerInfo : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // The owner of a player that belongs to no peer yet: a resumed game's
    // player before the first peer takes it.
    static constexpr uint32_t PLACEHOLDER_OWNER = 0xFEFDFCFB;
    // Player numbers, which pick the ship's colour.
    static constexpr int32_t MAX_PLAYER_IDS = 16;

    void tick(double time, double dt) override;
    // Each frame of the owner's peer: the key goes to the host once per
    // network tick.
    void sampleOwnerInput();
    void netSerializeContents(Packet& packet) override;

    void local_construct(uint32_t owner, int32_t id, std::u16string name);
    void local_assignPeer(uint32_t owner, std::u16string name);
    // The first key that went down on the owner's side since its last
    // message; 0 for none.
    void server_setInput(int32_t key);

    bool isValidID(uint32_t, int32_t id, const std::u16string&) const { return isValidPlayerID(id); }
    bool isValidKey(int32_t key) const;
    OXA_RPC(PlayerInfo, local_construct, RPC::EVERY_PEER, &PlayerInfo::isValidID)
    OXA_RPC(PlayerInfo, local_assignPeer, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, server_setInput, RPC::CLIENT_REQUEST, &PlayerInfo::isValidKey)

    bool isPlaceholder() const { return ownerHostUID == PLACEHOLDER_OWNER; }
    static bool isValidPlayerID(int32_t id) { return id >= 0 && id < MAX_PLAYER_IDS; }

    // The host id of the peer that controls the player.
    uint32_t ownerHostUID = 0;
    std::u16string playerName;
    int32_t playerID = 0;
    // Host: the key of the owner's last message, kept for the frame in
    // which it arrived.
    int32_t inputKey = 0;
    // Host: forget the input at the next tick.
    bool bDropInputEdges = false;
    int32_t lastInputFrame = 0;
    // Owner: the key to send with the next message.
    int32_t sampledKey = 0;

    static StandIn standIn;
    StandIn::Note note{standIn};

private:
    void tickHost();
};
