#include "game/core/MyRootObject.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/media/Sound.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/OverlayPause.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerInput.h"
#include "game/records/GameConfiguration.h"
#include "game/core/GameClient.h"
#include "game/effects/TextLine.h"

#include <algorithm>
#include <array>
#include <memory>

OXA_REGISTER_CLASS_ID(MyRootObject, 0xA0BBD901, RootObject);
OXA_REGISTER_NAMED_RPC(MyRootObject, local_addSystemMessage);
OXA_REGISTER_NAMED_RPC(MyRootObject, local_setContextOverlay);
OXA_REGISTER_NAMED_RPC(MyRootObject, local_closeContextOverlay);
OXA_REGISTER_NAMED_RPC(MyRootObject, server_closeOverlay);

namespace {

// A story ends by fading the screen to black, and the game may have faded
// out before an overlay opens: opening or closing one lets the screen fade
// back in, or the game would go on behind a black screen.
void uncoverScreen()
{
    if (GLOBAL && GLOBAL->contextManager)
        GLOBAL->contextManager->screenFader->fadeTarget = 0;
}

NetRole& currentRole()
{
    return *static_cast<NetRole*>(THEROLE);
}

// Every object of a game is registered under the same two conditions.
void registerNew(OxaBase* object)
{
    OXA_ASSERT(THEROLE != NULL);
    OXA_ASSERT(currentRole().bAllowNewObjectRegistations);
    THEROLE->registerObject(object);
}

std::u16string languageText(TextId id)
{
    return OXA->language->getText(id);
}

}  // namespace

MyRootObject::~MyRootObject()
{
    objectParts::destroy(*this, contextOverlay);
}

void MyRootObject::start()
{
    playerInfoList = new OxaBase;
    registerNew(playerInfoList);
    rpc_local_addChild(playerInfoList);
    objectParts::hold(*this, {playerInfoList});
    createGameController();
    // The host's switches hold for every peer: they reach the clients with
    // the controller.
    if (const ProfileData* profile = GameController::hostProfile()) {
        for (size_t i = 0; i < gameController->unlockables.size(); ++i)
            gameController->unlockables[i] = profile->switchedOn[i] != 0;
    }
    if (currentRole().gameType == NetRole::GAME_LOCAL && resumeSavedGame())
        return;
    if (const ProfileData* profile = GameController::hostProfile())
        gameController->difficulty = std::clamp(profile->lastDifficulty, 0, GameController::MAX_DIFFICULTY);
}

void MyRootObject::createGameController()
{
    gameController = new GameController;
    registerNew(gameController);
    gameController->rpc_local_construct();
    gameController->rpc_local_netPostReplicate();
    gameController->rpc_local_netPostInitialState();
    rpc_local_addChild(gameController);
    objectParts::hold(*this, {gameController});
}

// The wave savegame is newer than the star system's, so it goes first. A
// file that fails its digest counts as none; one that passes but does not
// read back whole leaves a new game, not half of the saved one.
bool MyRootObject::resumeSavedGame()
{
    const ProfileData* profile = GameController::hostProfile();
    if (!profile)
        return false;
    for (const GameController::SavegameKind kind : {GameController::SAVEGAME_WAVE, GameController::SAVEGAME_PLANET}) {
        const std::unique_ptr<SavegamePacket> packet =
            profile->loadSavegamePacket(kind, GLOBAL->profileManager.keys.savegameSalt);
        if (!packet)
            continue;
        currentRole().consoleLine(u"MyRootObject::start", formatString(u"Found savegame type %d.", int(kind)));
        if (loadSavegame(*packet, kind))
            return true;
        oxaLog(u"MyRootObject::start", u"The saved game does not read back. Starting a new game.");
        return false;
    }
    return false;
}

// The player waits as a placeholder for the first peer that joins.
bool MyRootObject::loadSavegame(SavegamePacket& packet, GameController::SavegameKind kind)
{
    if (!gameController->resumeFrom(packet, kind))
        return false;
    PlayerInfo* player = createPlayer(PlayerInfo::PLACEHOLDER_OWNER, u"DummyPlayer");
    player->serializeGameState(kind == GameController::SAVEGAME_PLANET, packet);
    if (!packet.isFailed() && packet.getPosition() == packet.getLength())
        return true;
    player->destroy();
    objectParts::destroy(*this, gameController);
    createGameController();
    return false;
}

PlayerInfo* MyRootObject::createPlayer(uint32_t owner, const std::u16string& name)
{
    auto* player = new PlayerInfo;
    registerNew(player);
    player->rpc_local_construct(owner, getAvailablePlayerID(), name);
    player->rpc_local_netPostReplicate();
    player->rpc_local_netPostInitialState();
    playerInfoList->rpc_local_addChild(player);
    return player;
}

void MyRootObject::playerConnected(Node* node)
{
    const uint32_t owner = uint32_t(node->nodeUID);
    if (PlayerInfo* placeholder = findPlayerInfo(PlayerInfo::PLACEHOLDER_OWNER))
        placeholder->rpc_local_assignPeer(owner, node->playerName);
    else
        createPlayer(owner, node->playerName);
    currentRole().consoleLine(u"MyRootObject::server_playerConnected",
                              formatString(u"Player '%s' joined.", node->playerName));
    rpc_local_addSystemMessage(formatString(languageText(TextId::PLAYERJOINED), node->playerName), false);
    const uint32_t low = uint32_t(oxaRandom());
    const uint32_t high = uint32_t(oxaRandom());
    rpc_local_seedNetRandom(high << 16 | low);
}

void MyRootObject::playerDisconnected(Node* node)
{
    PlayerInfo* dpi = findPlayerInfo(uint32_t(node->nodeUID));
    OXA_ASSERT(dpi != NULL);
    currentRole().consoleLine(u"MyRootObject::server_playerDisconnected",
                              formatString(u"Player '%s' left.", dpi->playerName));
    rpc_local_addSystemMessage(formatString(languageText(TextId::PLAYERLEFT), dpi->playerName), false);
    dpi->destroy();
}

// A key or a click counts in the one frame of this computer in which it
// went down or up, and the host's frames come in bunches over a real link:
// what the player works on this peer alone (the chat line, the overlay's
// widgets) takes its input in every frame of the peer's own. What the game
// needs of it still goes through the host (an overlay asks the host to
// close it).
void MyRootObject::peerFrame(double dt)
{
    if (!THEROLE->isClient())
        return;
    for (PlayerInfo* player : listPlayers())
        player->sampleOwnerInput(dt);
    if (countPlayers() == 0)
        return;
    const double time = currentRole().gameTime;
    tickChatBar(time, dt);
    // The second player at a computer shares the first one's screen, and
    // its menu: a click there counts once.
    const auto* client = dynamic_cast<const GameClient*>(THEROLE);
    if (contextOverlay && !(client && client->bSecondLocalPlayer))
        contextOverlay->tick(time, dt);
}

void MyRootObject::tick(double time, double dt)
{
    if (countPlayers() == 0)
        return;
    if (!contextOverlay) {
        OxaBase::tick(time, dt);
        if (THEROLE->isServer())
            openPauseOnRequest();
        return;
    }
    playerInfoList->tick(time, dt);
}

void MyRootObject::openPauseOnRequest()
{
    for (const PlayerInfo* player : listPlayers()) {
        if (isPauseKey(player->inputKey)) {
            auto* overlay = new OverlayPause;
            registerNew(overlay);
            rpc_local_setContextOverlay(overlay);
            return;
        }
    }
}

bool MyRootObject::isPauseKey(int32_t key)
{
    if (key == KEY_ESCAPE || key == KEY_PAUSE)
        return true;
    const auto& menuButtons = playerSettings().padBindings[GameConfigurationFields::PAD_MENU];
    return key != 0 && std::find(menuButtons.begin(), menuButtons.end(), key) != menuButtons.end();
}

void MyRootObject::render()
{
    if (!contextOverlay)
        OxaBase::render();
    else if (!currentRole().bHeadless)
        contextOverlay->render();
    chatBar.render();
}

void MyRootObject::tickChatBar(double time, double dt)
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    if (role && role->isClient() && !role->bHeadless)
        chatBar.tick(time, dt, role->gameType);
}

// The host's counter travels last, so that a client draws the host's ids
// from here on.
void MyRootObject::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doObject(gameController);
    packet.doPointer2(playerInfoList);
    packet.doObject(contextOverlay);
    packet.doUInt(THEROLE->nextObjectUID);
    // Every game has its controller and its list of players.
    if (!packet.bWriting &&
        !(gameController && playerInfoList && objectParts::hold(*this, {gameController, playerInfoList}) &&
          objectParts::holdApart(*this, {contextOverlay})))
        packet.fail();
}

void MyRootObject::addPropertiesTo(PropertyContainer& container)
{
    RootObject::addPropertiesTo(container);
    container.add(new PropertyPointer(u"playerInfoList", 0, playerInfoList, &OxaBase::classRecord));
    container.add(new PropertyPointer(u"gameController", 0, gameController, &GameController::classRecord));
    container.add(new PropertyPointer(u"contextOverlay", 0, contextOverlay, &ContextOverlay::classRecord));
}

std::vector<PlayerInfo*> MyRootObject::listPlayers() const
{
    std::vector<PlayerInfo*> players;
    if (!playerInfoList)
        return players;
    for (BasicLink* link = playerInfoList->firstChild; link; link = link->next) {
        if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OxaBase*>(link)))
            players.push_back(player);
    }
    return players;
}

int MyRootObject::countPlayers() const
{
    int count = 0;
    for (const PlayerInfo* player : listPlayers())
        count += player->isPlaceholder() ? 0 : 1;
    return count;
}

PlayerInfo* MyRootObject::findPlayerInfo(uint32_t hostUID) const
{
    for (PlayerInfo* player : listPlayers()) {
        if (player->ownerHostUID == hostUID)
            return player;
    }
    return nullptr;
}

PlayerInfo* MyRootObject::findLocalPlayerInfo() const
{
    OXA_ASSERT(THEROLE->isClient());
    return findPlayerInfo(uint32_t(currentRole().hostUID));
}

PlayerInfo* MyRootObject::findRuvaPlayerInfo() const
{
    OXA_ASSERT(currentRole().gameType == NetRole::GAME_LOCAL);
    OXA_ASSERT(countPlayers() == 1);
    return listPlayers().front();
}

PlayerInfo* MyRootObject::findRandomPlayerInfo() const
{
    const std::vector<PlayerInfo*> players = listPlayers();
    if (players.empty())
        return nullptr;
    return players[THEROLE->netRandom.getI(uint32_t(players.size()))];
}

PlayerInfo* MyRootObject::findRandomPlayerInfo_local() const
{
    OXA_ASSERT(!(THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient));
    const std::vector<PlayerInfo*> players = listPlayers();
    if (players.empty())
        return nullptr;
    return players[size_t(oxaRandom()) % players.size()];
}

// The first player flies with the engine colour that the host's career
// has switched on; the others take the lowest free number.
int32_t MyRootObject::getAvailablePlayerID() const
{
    if (listPlayers().empty() && gameController) {
        for (int32_t id = 1; id < PlayerInfo::MAX_PLAYER_IDS; ++id) {
            if (gameController->unlockables[size_t(GameController::UNLOCKABLE_GREEN_ENGINE + id - 1)])
                return id;
        }
    }
    std::array<bool, PlayerInfo::MAX_PLAYER_IDS> taken{};
    for (const PlayerInfo* player : listPlayers())
        taken[size_t(player->playerID)] = true;
    for (int32_t id = 0; id < PlayerInfo::MAX_PLAYER_IDS; ++id) {
        if (!taken[size_t(id)])
            return id;
    }
    OXA_FATAL(u"No available player IDs!");
}

void MyRootObject::local_addSystemMessage(UnitText<MAX_MESSAGE> text, bool bBeep)
{
    OXA_ASSERT(THEROLE->isClient());
    auto* client = dynamic_cast<GameClient*>(THEROLE);
    if (!client)
        return;
    client->addSystemMessage(drawableText(text));
    if (bBeep && !client->bHeadless)
        static_cast<Sound*>(OXA->resourceManager->find(true, u"messageBeep"))->play();
}

bool MyRootObject::canOpenOverlay(const ContextOverlay* overlay) const
{
    return overlay && !contextOverlay && !overlay->parent && !overlay->bKeptApart && !objectParts::isHeld(*overlay);
}

void MyRootObject::local_setContextOverlay(ContextOverlay* overlay)
{
    if (THEROLE->isClient()) {
        uncoverScreen();
        overlay->enter(true);
    }
    contextOverlay = overlay;
    objectParts::holdApart(*this, {overlay});
}

// The players' input of the paused moments is not taken for input after it.
void MyRootObject::local_closeContextOverlay()
{
    if (THEROLE->isClient()) {
        uncoverScreen();
        contextOverlay->leave(true);
    }
    objectParts::destroy(*this, contextOverlay);
    if (THEROLE->isServer()) {
        for (PlayerInfo* player : listPlayers())
            player->bDropInputEdges = true;
    }
}

// A client asks on every network tick until the overlay has gone, so two
// requests can reach the host in one frame, before the close it sent for
// the first has run: the overlay is closed once.
void MyRootObject::server_closeOverlay(int32_t overlayID)
{
    if (!contextOverlay || contextOverlay->objectUID != overlayID || closingOverlayID == overlayID)
        return;
    closingOverlayID = overlayID;
    rpc_local_closeContextOverlay();
}
