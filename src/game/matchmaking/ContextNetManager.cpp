/*
 * Takes a game session from setup through play to its end, as a state machine inside a menu
 * screen. startSetup() clears the previous attempt, prepares sockets and roles for the game type
 * and enters the first state. Each frame ticks the roles, then the countdown, the current state
 * and the buttons; replies, joining peers or a countdown that runs out move the state on. During
 * play the client draws in place of the menu. Roles may share the screen's socket, so reset()
 * deletes them before it.
 */
#include "game/matchmaking/ContextNetManager.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundStream.h"
#include "engine/media/Texture.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/core/MessageViewer.h"
#include "game/effects/TextLine.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/ProgressBar.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuWidgets.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/matchmaking/MasterServerDatagrams.h"

#include <algorithm>

namespace Datagrams = MasterServerDatagrams;

namespace {

constexpr int MESSAGE_LINES = 12;
constexpr double REGISTRATION_WAIT = 3.0;
constexpr double MATCH_WAIT = 10.0;
constexpr double REMOTE_CLIENT_WAIT = 5.0;
constexpr double PEER_HOSTS_WAIT = 3.0;
constexpr double LOCAL_CLIENT_WAIT = 5.0;
// After a match reaches a running game, the master server hears from it
// again this soon.
constexpr double MATCHED_HEARTBEAT_DELAY = 5.0;
// A frame reads at most this many datagrams, so that a flood that never
// ends still lets the frame end.
constexpr int DATAGRAMS_PER_FRAME = 4096;
constexpr float PUSHPIN_MAP_SCALE = 0.25f;
constexpr int PUSHPIN_SKIN = 0;
constexpr float MAP_Y = 110;
constexpr float BAR_Y = -110;
constexpr int SIDE_BUTTON_WIDTH = 160;
constexpr float SIDE_BUTTON_INSET = 80;
constexpr double MUSIC_FADE_SECONDS = 1.0;
constexpr std::u16string_view MENU_MUSIC = u"musicMenu";

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

double now()
{
    return OXA->getTime();
}

std::u16string gameName()
{
    return std::u16string(GAME_NAME);
}

double gameVersion()
{
    return toDouble(GAME_VERSION);
}

std::u16string playerName()
{
    return GLOBAL->profileManager.getCurrentProfile().name.retrieve();
}

NetConnection* bindConnection(uint32_t ip, uint16_t port)
{
    // With port 0 the system picks a free port, and callers that need it read it back from the
    // connection. The caller must see to the deletion, by itself or through a role marked as
    // owner.
    return new NetConnection(NetAddress(ip, port));
}

MenuButton* sideButton(const Vec3& at, TextId caption)
{
    auto* button = new MenuButton(at, text(caption), u"");
    button->setWidth(SIDE_BUTTON_WIDTH);
    return button;
}

}  // namespace

// The first address a local network client tries is a broadcast; its port is also the one a local
// host binds, so the two sides meet.
NetAddress ContextNetManager::localNetworkAddress{NetHost::BROADCAST_IP, LOCAL_NETWORK_PORT};

// Must be set before a one-player game can end by game over, since the table of scores is made
// through it.
ContextNetManager::HighScoresMaker ContextNetManager::makeHighScores = nullptr;

ContextNetManager::ContextNetManager(int gameType, bool bFriendsGame, bool bDoNotMatch)
    : messageViewer(new MessageViewer(MESSAGE_LINES)), gameType(gameType), bFriendsGame(bFriendsGame),
      bDoNotMatch(bDoNotMatch)
{
    oxaLog(u"ContextNetManager::ContextNetManager",
           u"Starting net manager for gametype %d, bFriendsGame=%d, bDoNotMatch=%d", gameType, int(bFriendsGame),
           int(bDoNotMatch));
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    messageViewer->position = {0, float(layoutTop), 0};
    addChild(messageViewer);
    // The origin is the centre of the screen, so the bottom edge is the top one negated.
    const float bottom = float(-layoutTop);
    cancelButton = sideButton({SIDE_BUTTON_INSET - float(layoutRight), bottom, 0}, TextId::CANCEL);
    tryAgainButton = sideButton({0, bottom, 0}, TextId::TRYAGAIN);
    startAnywayButton = sideButton({float(layoutRight) - SIDE_BUTTON_INSET, bottom, 0}, TextId::STARTANYWAY);
    addItem(cancelButton, true);
    addItem(tryAgainButton);
    addItem(startAnywayButton);
    auto* bar = static_cast<Texture*>(OXA->resourceManager->find(true, u"percentageBar"));
    progressBar = new ProgressBar(bar, 0, 1);
    progressBar->position = {0, BAR_Y, 0};
    progressBar->updateVisuals();
    progressBar->bHidden = true;
    addChild(progressBar);
    GLOBAL->lastHighScoreRow = -1;
    // Comes last because setup writes messages and shows or hides buttons, so all the widgets must
    // exist by now.
    startSetup();
}

ContextNetManager::~ContextNetManager()
{
    reset();
}

void ContextNetManager::startSetup()
{
    // Setup also runs again from the Try Again button, so what the last attempt left behind goes
    // first.
    reset();
    messageViewer->lines.clear();
    switch (gameType) {
    case NetHost::GAME_LOCAL:
    case NetHost::GAME_TWO_PLAYERS:
        startGameOnThisComputer();
        gotoState(STATE_WAITING_FOR_LOCAL_CLIENT, 0);
        break;
    case NetHost::GAME_LAN:
        // A local network game first acts as a guest and calls out to the broadcast address. Only
        // if nobody answers in time does onTimeout() turn this program into the host.
        connection = bindConnection(0, 0);
        peerAddress = localNetworkAddress;
        gotoState(STATE_CREATE_LOCAL_CLIENT, 0);
        break;
    case NetHost::GAME_INTERNET:
        // This one socket serves the registration, the wait for a match and then the host or the
        // guest's client, so its address stays the same throughout.
        connection = bindConnection(0, uint16_t(GLOBAL->configuration.serverPort));
        gotoState(STATE_REGISTERING, 0);
        break;
    case NetHost::GAME_PLAYBACK:
        // A playback needs neither a host nor a wait, so it goes straight to play.
        client = createClient(NetHost::GAME_PLAYBACK);
        client->connection = bindConnection(0, 0);
        client->bOwnsConnection = true;
        client->startPlayback(getCrashTrafficPath());
        gotoState(STATE_PLAY, 0);
        break;
    default:
        OXA_FATAL(u"Should not be here.");
    }
}

// Host and players talk through the local host; the second player's client
// shares the first one's picture and sounds.
void ContextNetManager::startGameOnThisComputer()
{
    const int players = gameType == NetHost::GAME_TWO_PLAYERS ? 2 : 1;
    server = createServer(players);
    // The host's socket gets any free port, which is why the clients' target address below is
    // built from the bound connection and not from a constant.
    server->connection = bindConnection(LOCALHOST_IP, 0);
    server->bOwnsConnection = true;
    startServer();
    const NetAddress serverAddress(LOCALHOST_IP, server->connection->address.getPort());
    // Maps the loop index to the members: 0 fills the first client, and 1 the second, which runs
    // headless as the second local player.
    GameClient** roles[] = {&client, &secondClient};
    for (int i = 0; i < players; ++i) {
        GameClient* role = createClient(gameType);
        role->bHeadless = i > 0;
        role->bSecondLocalPlayer = i > 0;
        role->connection = bindConnection(LOCALHOST_IP, 0);
        role->bOwnsConnection = true;
        role->start(serverAddress);
        *roles[i] = role;
    }
}

GameServer* ContextNetManager::createServer(int playerLimit)
{
    return new GameServer(gameType, playerLimit, this, gameName(), gameVersion(), playerName());
}

// The host is the current role while it sets the game up, as in its ticks.
void ContextNetManager::startServer()
{
    ObjectRegistry* const saved = THEROLE;
    THEROLE = server;
    server->start();
    THEROLE = saved;
}

// The network game's host uses the screen's socket, the address that the
// master server and the other players know.
void ContextNetManager::hostOnScreenConnection()
{
    OXA_ASSERT(server == nullptr);
    // The configured limit is held between 1 and LOCAL_NETWORK_PLAYERS, whatever the settings
    // hold.
    server = createServer(std::clamp(int(GLOBAL->configuration.maxPlayers), 1, LOCAL_NETWORK_PLAYERS));
    // The host is not marked as owner here: the screen deletes this socket itself in reset(), and
    // a second deletion would follow otherwise.
    server->connection = connection;
    startServer();
}

GameClient* ContextNetManager::createClient(int type)
{
    return new GameClient(type, this, gameName(), gameVersion(), playerName());
}

template <class Role>
void ContextNetManager::deleteRole(Role*& role)
{
    // The current role must not go on pointing at a deleted object. The pointer comes in by
    // reference so that the member is null afterwards, and a null role passes through harmlessly.
    if (THEROLE == role)
        THEROLE = nullptr;
    delete role;
    role = nullptr;
}

void ContextNetManager::reset()
{
    oxaLog(u"ContextNetManager::reset", u"Resetting...");
    if (pushpin) {
        pushpin->destroy();
        pushpin = nullptr;
    }
    // Clients go before the host, and all roles before the socket that some of them use.
    deleteRole(secondClient);
    deleteRole(client);
    deleteRole(server);
    bWeHost = false;
    // The leave notice needs an open socket, so it goes out before the deletion. Only Internet
    // games talk to the master server.
    if (gameType == NetHost::GAME_INTERNET && connection) {
        Packet leave(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
        Datagrams::writeLeave(leave);
        connection->sendRaw(leave, getMasterServerAddress());
    }
    delete connection;
    connection = nullptr;
    // Each attempt announces itself under a new number, so a retry does not reuse the last one's.
    newRegistrationID();
    oxaLog(u"ContextNetManager::reset", u"Reset OK.");
}

// Two steps of the engine's generator: the high half of the second, the
// high half of the first below it.
void ContextNetManager::newRegistrationID()
{
    oxaRandom();
    const uint32_t first = oxaRandomSeed;
    oxaRandom();
    const uint32_t second = oxaRandomSeed;
    // For example, a first seed of 0x12345678 and a second of 0x9ABCDEF0 give 0x9ABC1234.
    registrationID = int32_t((second & 0xFFFF0000u) | (first >> 16));
}

void ContextNetManager::sendHeartbeat(bool bReplyRequested, bool bInGame)
{
    if (connection) {
        // An in-game heartbeat reads the host's player count, so it needs a server, and it may not
        // ask for a reply.
        if (bInGame) {
            OXA_ASSERT(!bReplyRequested);
            OXA_ASSERT(server != nullptr);
        }
        const GameConfiguration& settings = GLOBAL->configuration;
        Datagrams::Heartbeat heartbeat;
        heartbeat.registrationID = registrationID;
        heartbeat.bInGame = bInGame;
        heartbeat.bReplyRequested = bReplyRequested;
        heartbeat.bDoNotMatch = bDoNotMatch;
        heartbeat.bFriendsGame = bFriendsGame;
        // A negative language would wrap round to a large byte, so it is sent as 0.
        heartbeat.language = uint8_t(std::max(OXA->defaultLanguage, 0));
        heartbeat.productId = settings.productId.retrieve();
        heartbeat.version = float(toDouble(settings.version.retrieve()));
        heartbeat.globe = settings.countryDirection;
        heartbeat.searchRange = settings.searchRange;
        heartbeat.players = bInGame ? server->getNodeCount() : 0;
        heartbeat.maxPlayers = settings.maxPlayers;
        heartbeat.keyword = settings.networkKeyword.retrieve();
        Packet datagram(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
        Datagrams::writeHeartbeat(datagram, heartbeat);
        connection->sendRaw(datagram, getMasterServerAddress());
    }
    // Every heartbeat sets the time of the next, even when there was no socket to send on.
    nextHeartbeatTime = now() + heartbeatInterval;
    // Only a request for a reply starts a countdown; the regular heartbeats must not disturb a
    // wait in progress.
    if (bReplyRequested)
        startWait(REGISTRATION_WAIT);
}

void ContextNetManager::sendProbe(const NetAddress& address)
{
    if (connection) {
        Packet probe(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
        Datagrams::writeProbe(probe);
        connection->sendRaw(probe, address);
    }
    oxaLog(u"ContextNetManager::sendProbe", u"Sent probe to %s.", address.toString());
}

void ContextNetManager::startHosting()
{
    // Set before the change of state, because createLocalClient() chooses its socket and address
    // by it.
    bWeHost = true;
    hostOnScreenConnection();
    gotoState(STATE_CREATE_LOCAL_CLIENT, 0);
}

void ContextNetManager::createLocalClient()
{
    client = createClient(gameType);
    // The host's own player joins over the local host on a separate socket, since the screen's
    // socket now belongs to the server's traffic. A guest uses the screen's socket.
    if (bWeHost) {
        client->connection = bindConnection(0, 0);
        client->bOwnsConnection = true;
        client->start(NetAddress(LOCALHOST_IP, server->connection->address.getPort()));
    } else {
        client->connection = connection;
        client->start(peerAddress);
    }
}

void ContextNetManager::onStateChange()
{
    oxaLog(u"ContextNetManager::onStateChange", u"State=%d", state);
    // Clears the last state's countdown, attempts and buttons before the switch, so that each
    // state starts only what it needs.
    timer = 0;
    timerLength = 0;
    attempts = 0;
    showButton(*tryAgainButton, false);
    showButton(*startAnywayButton, false);
    // While the game runs, Escape is the game's own key.
    bEscapeCloses = state != STATE_PLAY;
    switch (state) {
    case STATE_REGISTERING:
        addText(TextId::NETMANAGERREGISTERING);
        // Asking for a reply also starts this state's countdown, so none is started here.
        sendHeartbeat(true, false);
        break;
    case STATE_WAITING_FOR_MATCH:
        addText(TextId::NETMANAGERWAITINGFORMATCH);
        startWait(MATCH_WAIT);
        break;
    case STATE_WAITING_FOR_REMOTE:
        addText(TextId::NETMANAGERWAITINGFORREMOTE);
        // A local network host waits without limit and offers Try Again; an Internet host gives
        // the matched player a few seconds and then stops.
        if (gameType == NetHost::GAME_LAN)
            showButton(*tryAgainButton, true);
        else
            startWait(REMOTE_CLIENT_WAIT);
        break;
    case STATE_PEER_HOSTS:
        // Gives the other side time to set up its host; the client is created when this countdown
        // ends.
        startWait(PEER_HOSTS_WAIT);
        break;
    case STATE_CREATE_LOCAL_CLIENT:
        addText(TextId::NETMANAGERCREATELOCAL);
        createLocalClient();
        // A state that is only passed through: it enters the next one at once, so nothing may
        // follow this call that relies on the current state.
        gotoState(STATE_WAITING_FOR_LOCAL_CLIENT, 0);
        break;
    case STATE_WAITING_FOR_LOCAL_CLIENT:
        addText(TextId::NETMANAGERWAITLOCALCONNECT);
        startWait(LOCAL_CLIENT_WAIT);
        break;
    case STATE_PLAY:
        addText(TextId::NETMANAGERPLAY);
        break;
    case STATE_STOPPED: {
        addText(TextId::STOP);
        showButton(*tryAgainButton, true);
        // The game's end may have faded the screen to black, and this screen
        // stays on top after a network game: no change of screen uncovers it.
        GLOBAL->contextManager->screenFader->fadeTarget = 0;
        // Worked out before reset() below, which deletes the client; the result is needed again
        // after that.
        const bool bShowTable =
            gameType == NetHost::GAME_LOCAL && client && client->quitReason == NetRole::QUIT_GAME_OVER;
        if (bShowTable) {
            OXA_ASSERT(makeHighScores != nullptr);
            GLOBAL->contextManager->push(makeHighScores());
        }
        // Games on this computer close the screen, while network games stay on it with Try Again
        // available.
        if (gameType == NetHost::GAME_LOCAL || gameType == NetHost::GAME_TWO_PLAYERS)
            bFinished = true;
        reset();
        // This screen leaves only after the table above it, so the menu
        // music comes back with the table; the game's end above has just
        // restarted the sound output.
        if (bShowTable)
            resumeMenuMusic();
        break;
    }
    default:
        break;
    }
}

void ContextNetManager::onTimeout()
{
    switch (state) {
    case STATE_REGISTERING:
        // The message counts from 1, while the counter holds the failures before this one.
        addMessage(formatString(text(TextId::NETMANAGERATTEMPTNORESPONSE), attempts + 1));
        ++attempts;
        if (attempts < REGISTRATION_ATTEMPTS) {
            // Sends again without changing state, because a change would set the attempts back to
            // 0. The call starts the countdown anew.
            sendHeartbeat(true, false);
        } else {
            addText(TextId::NETMANAGERRUNWIZARD);
            gotoState(STATE_STOPPED, 0);
        }
        break;
    case STATE_WAITING_FOR_MATCH:
        addText(TextId::NETMANAGERNOGAMES1);
        addText(TextId::NETMANAGERNOGAMES2);
        addText(TextId::NETMANAGERNOGAMES3);
        // The countdown is not started again, so the notice appears once. The wait itself goes on,
        // with heartbeats and matches still handled.
        showButton(*startAnywayButton, true);
        break;
    case STATE_PEER_HOSTS:
        gotoState(STATE_CREATE_LOCAL_CLIENT, 0);
        break;
    case STATE_WAITING_FOR_LOCAL_CLIENT:
        // Only a guest on the local network turns into a host. Once bWeHost is set, a second
        // timeout stops the attempt, so this cannot go round in circles.
        if (gameType == NetHost::GAME_LAN && !bWeHost)
            hostLocalNetworkGame();
        else
            gotoState(STATE_STOPPED, 0);
        break;
    default:
        gotoState(STATE_STOPPED, 0);
        break;
    }
}

// Nobody answered on the local network: this program hosts on the
// meeting port and its own player joins once a remote one has.
void ContextNetManager::hostLocalNetworkGame()
{
    addText(TextId::NETMANAGERCREATESERVER);
    // This client uses the screen's socket, so it must go before that socket is deleted below.
    deleteRole(client);
    bWeHost = true;
    server = createServer(LOCAL_NETWORK_PLAYERS);
    delete connection;
    connection = bindConnection(0, localNetworkAddress.getPort());
    server->connection = connection;
    // Another program holds the meeting port: nobody could reach this game.
    if (!connection->isOpen()) {
        // The host gets the error before the change of state, because stopping deletes it.
        server->onFailure(connection->getOpenError());
        gotoState(STATE_STOPPED, 0);
        return;
    }
    startServer();
    gotoState(STATE_WAITING_FOR_REMOTE, 0);
}

void ContextNetManager::tickContents(double time, double dt)
{
    if (server)
        server->tick(time, dt);
    bShowPointer = state != STATE_PLAY;
    // The menu stands still during play, so its buttons and keys do not compete with the game's;
    // the roles tick either way.
    if (state != STATE_PLAY)
        ContextMenu::tickContents(time, dt);
    if (client)
        client->tick(time, dt);
    if (secondClient)
        secondClient->tick(time, dt);
    // The countdown runs before the state, so after a timeout tickState() already works on the new
    // state.
    tickTimer(dt);
    tickState();
    tickButtons();
}

void ContextNetManager::tickTimer(double dt)
{
    progressBar->bHidden = timer <= 0;
    // Zero means that no wait is running, so a countdown that has run out reports its end only
    // once.
    if (timer <= 0)
        return;
    timer -= dt;
    // The bar shrinks from 1 to 0: after 2 of 5 seconds it stands at 3 / 5 = 0.6.
    progressBar->setProgress(float(timer / timerLength));
    // The handler may start another wait, so nothing here touches the timer after it.
    if (timer <= 0)
        onTimeout();
}

void ContextNetManager::tickState()
{
    switch (state) {
    case STATE_REGISTERING:
        tickRegistering();
        break;
    case STATE_WAITING_FOR_MATCH:
        tickWaitingForMatch();
        break;
    case STATE_WAITING_FOR_REMOTE:
        // The local player is created only once a remote one has joined.
        if (server && server->getNodeCount() >= 1)
            gotoState(STATE_CREATE_LOCAL_CLIENT, 0);
        break;
    case STATE_WAITING_FOR_LOCAL_CLIENT:
        OXA_ASSERT(client != nullptr);
        // A client with a node has reached its host, which is the sign that play can begin.
        if (client->getNodeCount() > 0)
            gotoState(STATE_PLAY, 0);
        break;
    case STATE_PLAY:
        tickPlaying();
        break;
    default:
        break;
    }
}

// Strangers may queue any number of datagrams in front of the master
// server's: they are read and dropped until the socket is empty, with one
// log line for all of them.
Packet* ContextNetManager::receiveFromMasterServer(int& budget)
{
    Packet* received = nullptr;
    int dropped = 0;
    // The budget is the caller's and covers the whole frame, dropped datagrams included. Three
    // strangers ahead of a reply bring 4096 down to 4092.
    for (; connection && budget > 0 && !received; --budget) {
        Packet* datagram = connection->receive();
        if (!datagram)
            break;
        if (datagram->address == getMasterServerAddress())
            received = datagram;
        else
            ++dropped;
    }
    if (dropped > 0)
        oxaLog(u"ContextNetManager::receiveFromMasterServer", u"Dropped %d datagrams not from the master server.",
               dropped);
    return received;
}

void ContextNetManager::tickRegistering()
{
    int budget = DATAGRAMS_PER_FRAME;
    // One reply can end this state and even delete the socket, so the state is tested before each
    // read.
    while (state == STATE_REGISTERING) {
        Packet* datagram = receiveFromMasterServer(budget);
        if (!datagram)
            return;
        onRegistrationReply(*datagram);
    }
}

void ContextNetManager::onRegistrationReply(Packet& datagram)
{
    int32_t type = -1;
    if (!Datagrams::readType(datagram, type))
        return;
    if (type == Datagrams::TYPE_ERROR) {
        std::u16string error;
        if (!Datagrams::readErrorBody(datagram, error)) {
            oxaLog(u"ContextNetManager::tickRegistering", u"Dropped a malformed error from the master server.");
            return;
        }
        addMessage(formatString(text(TextId::NETMANAGERRECEIVEDERROR), error));
        gotoState(STATE_STOPPED, 0);
    } else if (type == Datagrams::TYPE_REGISTERED) {
        float interval = 0;
        if (!Datagrams::readRegisteredBody(datagram, interval)) {
            oxaLog(u"ContextNetManager::tickRegistering", u"Dropped a malformed registration reply.");
            return;
        }
        addText(TextId::NETMANAGERREGISTRATIONOK);
        // An interval outside the limits is moved to the nearer one, so the server can neither
        // cause a stream of heartbeats nor stretch the pause beyond the default; the log notes the
        // change.
        heartbeatInterval = std::clamp(double(interval), MIN_HEARTBEAT_INTERVAL, DEFAULT_HEARTBEAT_INTERVAL);
        if (heartbeatInterval != double(interval))
            oxaLog(u"ContextNetManager::tickRegistering",
                   u"The master server asked for heartbeats every %g s; using %g s.", double(interval),
                   heartbeatInterval);
        nextHeartbeatTime = now() + heartbeatInterval;
        // A player who wants no match hosts at once, without passing through the wait.
        if (bDoNotMatch)
            startHosting();
        else
            gotoState(STATE_WAITING_FOR_MATCH, 0);
    }
}

void ContextNetManager::tickWaitingForMatch()
{
    int budget = DATAGRAMS_PER_FRAME;
    while (state == STATE_WAITING_FOR_MATCH) {
        Packet* datagram = receiveFromMasterServer(budget);
        if (!datagram)
            break;
        int32_t type = -1;
        // Other kinds of datagram are skipped, and reading goes on with what is left of the
        // budget.
        if (!Datagrams::readType(*datagram, type) || type != Datagrams::TYPE_MATCH)
            continue;
        Datagrams::Match match;
        if (Datagrams::readMatchBody(*datagram, match))
            onMatch(match);
        else
            oxaLog(u"ContextNetManager::tickWaitingForMatch", u"Dropped a malformed match.");
    }
    // The state is tested again because a match read above may have ended the wait.
    if (state == STATE_WAITING_FOR_MATCH && now() > nextHeartbeatTime)
        sendHeartbeat(false, false);
}

void ContextNetManager::onMatch(const Datagrams::Match& match)
{
    bWeHost = match.bYouHost;
    peerAddress = match.peer;
    addMessage(formatString(text(TextId::NETMANAGERMATCHEDWITH), peerAddress.toString()));
    showPushpin(match);
    // Sent whichever side hosts, before the two paths part.
    sendProbe(peerAddress);
    if (!bWeHost) {
        addText(TextId::NETMANAGERREMOTEHOST);
        gotoState(STATE_PEER_HOSTS, 0);
        return;
    }
    addText(TextId::NETMANAGERLOCALHOST);
    hostOnScreenConnection();
    gotoState(STATE_WAITING_FOR_REMOTE, 0);
}

void ContextNetManager::showPushpin(const Datagrams::Match& match)
{
    // A later match replaces the pin of an earlier one, so there is never more than one on the
    // map.
    if (pushpin)
        pushpin->destroy();
    pushpin = new WorldMapWidget({0, MAP_Y, 0}, PUSHPIN_MAP_SCALE, PUSHPIN_SKIN);
    pushpin->setPushpinDirection({match.globe[0], match.globe[1], match.globe[2]});
    addChild(pushpin);
}

void ContextNetManager::tickPlaying()
{
    // Only an Internet host with room left keeps reporting to the master server; when the game is
    // full the heartbeats pause.
    if (server && now() > nextHeartbeatTime && gameType == NetHost::GAME_INTERNET && !server->isFull())
        sendHeartbeat(false, true);
    // The reason is read before the change of state, since stopping deletes the client.
    if (client && client->quitReason != NetRole::QUIT_NONE) {
        addMessage(client->getQuitReasonText());
        gotoState(STATE_STOPPED, 0);
    }
}

void ContextNetManager::tickButtons()
{
    // The reverse of isGameShown(): while the game covers the menu, its buttons are not read. The
    // two conditions must change together.
    if (client && (client->getNodeCount() > 0 || client->netPlayback))
        return;
    if (cancelButton->wasActivated())
        bFinished = true;
    if (tryAgainButton->wasActivated())
        startSetup();
    // Hosting without a match; the button is shown only after the wait for one has run out.
    if (startAnywayButton->wasActivated())
        startHosting();
}

void ContextNetManager::drawContents()
{
    if (server)
        server->render();
    // A finished screen draws neither the game nor the menu.
    if (bFinished)
        return;
    if (isGameShown()) {
        client->render();
        if (secondClient)
            secondClient->render();
        return;
    }
    ContextMenu::drawContents();
}

bool ContextNetManager::isGameShown() const
{
    return client && (client->netPlayback || client->getNodeCount() > 0);
}

void ContextNetManager::enter(bool bFirst)
{
    ContextMenu::enter(bFirst);
    OxaAudio* audio = engineAudio();
    // Fades out the music only on the first entry, not when the screen returns from under another.
    if (bFirst && audio && audio->currentMusic)
        audio->currentMusic->setVolume(0, MUSIC_FADE_SECONDS);
    // The other players' game goes on, so a network game must keep ticking while this program is
    // paused.
    OXA->bTickWhilePaused = gameType == NetHost::GAME_LAN || gameType == NetHost::GAME_INTERNET;
}

void ContextNetManager::leave(bool bFinishedNow)
{
    ContextMenu::leave(bFinishedNow);
    if (bFinishedNow)
        resumeMenuMusic();
}

void ContextNetManager::resumeMenuMusic()
{
    OxaAudio* audio = engineAudio();
    if (!audio)
        return;
    auto* menuMusic = static_cast<SoundStream*>(OXA->resourceManager->find(true, std::u16string(MENU_MUSIC)));
    // This can be called twice, once with the score table and again on leaving, so music that
    // already plays audibly is not restarted.
    if (audio->currentMusic == menuMusic && !menuMusic->bSilent)
        return;
    audio->setMusic(menuMusic);
    menuMusic->setVolume(1);
    menuMusic->play();
}

NetAddress ContextNetManager::getMasterServerAddress() const
{
    return GLOBAL->configuration.masterServer;
}

void ContextNetManager::onInGameMasterServerPacket(Packet& datagram)
{
    oxaLog(u"ContextNetManager::onInGameMasterServerPacket", u"Got in-game packet (t=%.3lf).", now());
    int32_t type = -1;
    if (!Datagrams::readType(datagram, type) || type != Datagrams::TYPE_MATCH)
        return;
    Datagrams::Match match;
    if (!Datagrams::readMatchBody(datagram, match)) {
        oxaLog(u"ContextNetManager::onInGameMasterServerPacket", u"Dropped a malformed match.");
        return;
    }
    // This program hosts already, so a match that names the other side as host does not apply.
    if (!match.bYouHost) {
        oxaLog(u"ContextNetManager::onInGameMasterServerPacket", u"Duplicate packet?");
        return;
    }
    sendProbe(match.peer);
    // Moves the next report to 5 seconds from now, whatever the regular interval had planned.
    nextHeartbeatTime = now() + MATCHED_HEARTBEAT_DELAY;
}

void ContextNetManager::scheduleHeartbeat(double delay)
{
    nextHeartbeatTime = now() + delay;
}

void ContextNetManager::addMessage(const std::u16string& line)
{
    messageViewer->addMessage(drawableText(line));
}

void ContextNetManager::addText(TextId id)
{
    addMessage(text(id));
}

void ContextNetManager::startWait(double seconds)
{
    // One value counts down while the other keeps the full length for the bar's fraction, so the
    // two are set together.
    timer = seconds;
    timerLength = seconds;
}

void ContextNetManager::showButton(MenuButton& button, bool bShown)
{
    // Hidden and disabled go together, so that a button out of sight cannot be activated.
    button.bHidden = !bShown;
    button.bDisabled = !bShown;
}
