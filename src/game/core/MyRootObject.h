#pragma once

#include "engine/object/RootObject.h"
#include "game/core/ContextOverlay.h"
#include "game/core/GameController.h"
#include "game/core/ContextChatInput.h"

#include <cstdint>
#include <string>
#include <vector>

class Node;
class PlayerInfo;
class SavegamePacket;

// The root of a game's replicated tree, object 1 on every peer: the list of
// players, the game controller and the overlay that pauses the game. The
// host creates it when its role starts; clients receive it first with the
// full state. It creates a player when a peer connects and removes it when
// the peer leaves, carries the host's next object id to the clients, shows
// system messages on the clients, and opens the pause overlay when a player
// asks for it.
class MyRootObject : public RootObject {
public:
    OXA_DECLARE_CLASS()

    // Longest system message, in UTF-16 units.
    static constexpr int MAX_MESSAGE = 256;
    // The key codes that ask for the pause overlay: Escape and Pause.
    static constexpr int32_t KEY_ESCAPE = 1;
    static constexpr int32_t KEY_PAUSE = 0xC5;

    ~MyRootObject() override;

    // Host: the player list and the game controller, on every peer. A solo
    // game continues the profile's savegame when it has one; any other game
    // starts at the profile's difficulty.
    void start() override;
    // Host: the newcomer takes the placeholder player when there is one, or
    // a new player; every peer hears of it and reseeds its generator.
    void playerConnected(Node* node) override;
    // A client, in each of its own frames: its players' input, and the
    // chat line and the open overlay, which answer the keys and clicks of
    // that frame.
    void peerFrame(double dt) override;
    void playerDisconnected(Node* node) override;

    // Nothing ticks while the game has no player; while an overlay is open
    // only the players tick.
    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void addPropertiesTo(PropertyContainer& container) override;

    // The players in join order, the placeholder included.
    std::vector<PlayerInfo*> listPlayers() const;
    // The players that belong to a peer.
    int countPlayers() const;
    PlayerInfo* findPlayerInfo(uint32_t hostUID) const;
    // The player of this client.
    PlayerInfo* findLocalPlayerInfo() const;
    // The only player of a solo game.
    PlayerInfo* findRuvaPlayerInfo() const;
    // The same player on every peer: only inside a body that every peer runs.
    PlayerInfo* findRandomPlayerInfo() const;
    // A player drawn with this peer's own generator: never inside a body
    // that every peer runs.
    PlayerInfo* findRandomPlayerInfo_local() const;
    // The lowest player number that no player has.
    int32_t getAvailablePlayerID() const;

    // Host: a new player of the owner, built and added on every peer.
    PlayerInfo* createPlayer(uint32_t owner, const std::u16string& name);

    void local_addSystemMessage(UnitText<MAX_MESSAGE> text, bool bBeep);
    void local_setContextOverlay(ContextOverlay* overlay);
    void local_closeContextOverlay();
    // A client's overlay asks the host to close it, by its object id.
    void server_closeOverlay(int32_t overlayID);

    // The overlay the root is to hold apart: in no list and no one's part.
    bool canOpenOverlay(const ContextOverlay* overlay) const;
    bool hasOverlay() const { return contextOverlay != nullptr; }
    OXA_RPC(MyRootObject, local_addSystemMessage, RPC::CLIENTS_ONLY)
    OXA_RPC(MyRootObject, local_setContextOverlay, RPC::EVERY_PEER, &MyRootObject::canOpenOverlay)
    OXA_RPC(MyRootObject, local_closeContextOverlay, RPC::EVERY_PEER, &MyRootObject::hasOverlay)
    OXA_RPC(MyRootObject, server_closeOverlay, RPC::CLIENT_REQUEST)

    // A plain object whose children are the players.
    OxaBase* playerInfoList = nullptr;
    GameController* gameController = nullptr;
    // The open overlay, a part held apart: the root ticks and draws it.
    ContextOverlay* contextOverlay = nullptr;
    // Host: the overlay whose close is on its way; never replicated.
    int32_t closingOverlayID = 0;
    // The display's chat line; never replicated.
    ChatBar chatBar;

private:
    void createGameController();
    bool resumeSavedGame();
    bool loadSavegame(SavegamePacket& packet, GameController::SavegameKind kind);
    void openPauseOnRequest();
    // Escape, Pause, or either player's controller button for the menu.
    static bool isPauseKey(int32_t key);
    // Only a display peer of a game over the network chats.
    void tickChatBar(double time, double dt);
};
