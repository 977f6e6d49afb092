/*
 * Runs a whole game inside one process: a GameServer and its GameClients, ticked frame by frame on
 * a clock that moves by a fixed amount, the host first and then each client with the input of its
 * own seat. Code that acts for one peer does so under a RoleScope, which makes that peer the
 * current THEROLE. For comparisons, each step is followed by keepHostState, which stores digests
 * of the host by frame number, and compareAtTicks, which holds a client against the digest of the
 * frame it has played. Hashes kept while a client records let replay check the playback in the
 * same way.
 */
#include "harness/HeadlessGame.h"

#include "engine/app/ContextManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/OxaTimer.h"
#include "engine/base/StringUtil.h"
#include "engine/media/ContextInput.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/FullStateObjects.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "engine/net/OxaNetwork.h"
#include "engine/object/Packet.h"
#include "engine/object/RPC.h"
#include "game/app/GameGlobal.h"
#include "game/app/Loader.h"
#include "game/app/LoaderSteps.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/GameObject.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/WaveSchedule.h"
#include "game/cutscenes/OverlayStack.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/QuietWave.h"
#include "harness/SoloGame.h"
#include "harness/StateHash.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

// The limit of a host on the local network.
constexpr int NETWORK_PLAYER_LIMIT = 4;
// Ten seconds of frames: a join takes a few network ticks.
constexpr int JOIN_FRAMES = 10 * 60;
// Real sockets get this much real time to carry the host's datagrams to the
// clients within the frame.
constexpr auto UDP_DELIVERY = std::chrono::microseconds(200);

// The engine reads the input of the computer whose client ticks.
class InputScope {
public:
    // The same swap serves both ends: the first puts the seat's device into the engine and parks
    // the engine's own in the seat, the second puts both back. Nothing may replace either pointer
    // in between.
    explicit InputScope(std::unique_ptr<OxaInput>& device) : device(device) { swapIn(); }
    ~InputScope() { swapIn(); }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

private:
    void swapIn()
    {
        std::swap(OXA->input, device);
        // The screen input is part of the device, so it has to be installed anew after each swap
        // or it would still be the other device's.
        ContextInput::install(&OXA->input->screenInput);
    }

    std::unique_ptr<OxaInput>& device;
};

template <class Role>
void giveConnection(Role& role)
{
    // With real sockets, port 0 asks the system for a free port. Clients therefore take the host's
    // address from its connection rather than from a constant.
    role.connection = new NetConnection(NetAddress(LOCALHOST_IP, 0));
    role.bOwnsConnection = true;
}

int gameTypeOf(const GameSetup& setup)
{
    switch (setup.kind) {
    case GameSetup::Kind::SOLO:
        return NetHost::GAME_LOCAL;
    case GameSetup::Kind::TWO_ON_ONE_COMPUTER:
        return NetHost::GAME_TWO_PLAYERS;
    default:
        // The internet flag counts for network games alone; the two local kinds have returned
        // before it is read.
        return setup.bInternet ? NetHost::GAME_INTERNET : NetHost::GAME_LAN;
    }
}

double gameVersion()
{
    return toDouble(GAME_VERSION);
}

}  // namespace

// Keeps the role that was current, so scopes can nest: a helper may open its own while its caller
// holds one, and the caller's role is back when the helper ends.
RoleScope::RoleScope(NetRole& role) : saved(THEROLE)
{
    THEROLE = &role;
}

RoleScope::~RoleScope()
{
    THEROLE = saved;
}

HeadlessGame::HeadlessDevices::HeadlessDevices()
{
    // SDL reads these variables when its video and audio start, so they must be set before that.
    // The final 1 overwrites values that the environment already has.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

HeadlessGame::HeadlessGame(const GameSetup& setup) : bUdp(setup.bUdp), bEveryPeerShows(setup.bEveryPeerShows)
{
    RuntimeClassManager::getInstance()->buildClassArray();
    // The link is set up before createRoles, so that the first datagrams of a join already travel
    // under the chosen loss, delay and order.
    engine.network->bEmulateLocalhost = !setup.bUdp;
    engine.network->setEmulatedLink(setup.loss, setup.reorder, setup.seed);
    engine.network->setEmulatedDelay(setup.delay, setup.jitter);
    if (setup.bFirstClientShows && setup.windowWidth > 0 && setup.windowHeight > 0)
        openWindow(setup.windowWidth, setup.windowHeight);
    if (setup.bFirstClientShows || setup.bEveryPeerShows) {
        loadResources();
    } else {
        if (setup.bApplication)
            global = std::make_unique<GameGlobal>();
        loadPictures();
    }
    // Seeded after the loading, which draws from the engine's generator
    // only while what it loads is not yet cached in the process: a game
    // plays the same whatever games ran before it.
    oxaRandomSeed = setup.seed;
    createRoles(setup);
    // Overrides what addClient chose. A setup that shows its first client therefore needs at least
    // one player.
    if (setup.bFirstClientShows)
        clients.front()->bHeadless = false;
    // This setting is not held by the game object, so the destructor sets it again; otherwise the
    // next game in the process would begin with it.
    WaveSchedule::tryOutAt(setup.startWave, setup.startWaveClass);
    if (setup.startWave != 0) {
        RoleScope current(*server);
        server->getGameRoot()->gameController->rpc_local_setWave(setup.startWave);
    }
    // From here on no role is current by default, so helpers that call into a peer's game open a
    // RoleScope first.
    THEROLE = nullptr;
}

HeadlessGame::~HeadlessGame()
{
    WaveSchedule::tryOutAt(-1, u"");
    // The roles go before the pictures and the loaded resources, which their games may use to the
    // last. THEROLE is cleared after them so that it cannot point at a destroyed peer.
    clients.clear();
    server.reset();
    THEROLE = nullptr;
    global.reset();
    pictures.reset();
}

// The game's pictures go onto the device that draws them, so the window
// comes before the loader.
void HeadlessGame::openWindow(int width, int height)
{
    std::unique_ptr<OxaGraphics> graphics = GlTestDisplay::openGraphics(windowSettings, displayError, width, height);
    // Without a window the engine keeps the graphics it had and bWindow stays unset, so the game
    // still runs but picture returns null.
    if (!graphics)
        return;
    engine.pOxaGraphics = std::move(graphics);
    bWindow = true;
}

// The loader's steps run one after another without its frame budget; the
// last one puts the start-up screens on the stack, which nobody ticks here.
void HeadlessGame::loadResources()
{
    global = std::make_unique<GameGlobal>();
    global->initPreLoader();
    auto& loader = dynamic_cast<Loader&>(*global->contextManager->firstChild);
    // The result of this first call is taken as the number of steps. The loop then relies on the
    // later calls to advance stepCounter, or it would not end.
    const int steps = loader.loadStuff(true);
    while (loader.stepCounter < steps)
        loader.loadStuff(false);
}

// A game that shows nothing still reads its pictures' sizes and finds its
// sounds where a shown one does, without the fonts and the sounds' samples.
void HeadlessGame::loadPictures()
{
    pictures = std::make_unique<OxaBase>();
    loadGameTextures(*pictures);
    loadGameSounds(*pictures);
}

void HeadlessGame::createRoles(const GameSetup& setup)
{
    const int gameType = gameTypeOf(setup);
    const bool bNetwork = setup.kind == GameSetup::Kind::NETWORK;
    // Gives 4 for a network game, 1 for a solo game and 2 for two players on one computer.
    const int limit = bNetwork ? NETWORK_PLAYER_LIMIT : setup.kind == GameSetup::Kind::SOLO ? 1 : 2;
    server = std::make_unique<GameServer>(gameType, limit, nullptr, std::u16string(GAME_NAME), gameVersion(),
                                          u"Pilot");
    giveConnection(*server);
    {
        // The host starts before any client is added, because addClient reads the address of its
        // connection.
        RoleScope current(*server);
        server->start();
    }
    if (bNetwork) {
        // Passing seats.size() makes addClient create a new seat, so each network player has a
        // computer of their own. The local kinds below pass 0 and so share one.
        for (int player = 1; player <= setup.players; ++player)
            addClient(gameType, formatString(u"Pilot %d", player), seats.size());
        return;
    }
    addClient(gameType, u"Pilot", 0);
    if (setup.kind == GameSetup::Kind::TWO_ON_ONE_COMPUTER)
        addClient(gameType, u"Pilot 2", 0);
}

// A client presents the game only where every peer shows it, and then as a
// player's computer does: a second player at the first one's shares its
// screen.
void HeadlessGame::addClient(int gameType, const std::u16string& name, size_t seat)
{
    // A seat number is either that of an existing seat or exactly the next free one; a larger one
    // would index past the end in input and tickClient.
    if (seat == seats.size())
        addSeat();
    auto client = std::make_unique<GameClient>(gameType, nullptr, std::u16string(GAME_NAME), gameVersion(), name);
    // Must be read before the client joins the list: the emptiness of the list is what tells the
    // first local player from the second.
    client->bSecondLocalPlayer = gameType == NetHost::GAME_TWO_PLAYERS && !clients.empty();
    client->bHeadless = !bEveryPeerShows || client->bSecondLocalPlayer;
    giveConnection(*client);
    client->start(server->connection->address);
    clients.push_back(std::move(client));
    clientSeats.push_back(seat);
}

HeadlessGame::Seat& HeadlessGame::addSeat()
{
    auto seat = std::make_unique<Seat>();
    seat->device = std::make_unique<OxaInput>(seat->settings, true, seat->script.makeSource());
    seat->script.attach(*seat->device);
    // The vector holds pointers, so a Seat keeps its address while the vector grows, and the
    // reference returned here stays good when more seats are added.
    return *seats.emplace_back(std::move(seat));
}

ScriptedInput& HeadlessGame::input(int player)
{
    // Goes through the client's seat, so for two players on one computer input(0) and input(1) are
    // the same script.
    return seats[clientSeats[size_t(player)]]->script;
}

std::vector<NetRole*> HeadlessGame::peers() const
{
    // The host comes first, so client i stands at i + 1; comparedHashes uses the same order.
    std::vector<NetRole*> list{server.get()};
    for (const auto& client : clients)
        list.push_back(client.get());
    return list;
}

MyRootObject* HeadlessGame::rootOf(const NetRole& role)
{
    // The cast is unchecked, and a role without a root gives null. Callers that may come before
    // the join test the root first.
    return static_cast<MyRootObject*>(role.root);
}

// Builds a command in the layout that a peer reads from the stream: the code, the class of the
// call, then the call's own fields. With bWholeValues the role's frame start is written ahead of
// it.
std::unique_ptr<Packet> HeadlessGame::callCommand(NetRole& role, RPC& call, bool bWholeValues)
{
    RoleScope scope(role);
    auto packet = std::make_unique<Packet>(Packet::FLAG_NETWORK);
    if (bWholeValues)
        role.writeFrameStart(*packet);
    uint8_t code = NetRole::COMMAND_RPC;
    packet->doBits(code, NetRole::COMMAND_BITS);
    const RuntimeClass* record = call.getClass();
    packet->doClassID(record);
    call.netSerialize(*packet);
    // Marks all that was written as received, so that the packet can be handed straight to a
    // peer's processCommands.
    packet->setReceived(packet->getLength());
    return packet;
}

void HeadlessGame::shipsOnlyWatch()
{
    RoleScope scope(host());
    for (PlayerInfo* player : rootOf(host())->listPlayers())
        if (PlayerObject* ship = player->getShip())
            ship->rpc_local_setCollisionsOff(true);
}

int HeadlessGame::strikeAllEnemies(int32_t damage)
{
    RoleScope scope(*server);
    const GameController* controller = rootOf(*server)->gameController;
    if (!controller || !controller->enemies)
        return 0;
    // The circles are collected first and struck afterwards, because a hit may end an enemy and
    // change the list while the loop still follows its links.
    std::vector<CollisionCircle*> targets;
    for (BasicLink* link = controller->enemies->firstChild; link; link = link->next) {
        const auto* enemy = dynamic_cast<const GameObject*>(static_cast<OxaBase*>(link));
        // One circle an enemy is enough, so that each takes the damage once however many circles
        // it has. Enemies with collisions off or no circle are left out of the returned count.
        if (enemy && !enemy->bCollisionsOff && enemy->circles.firstChild)
            targets.push_back(static_cast<CollisionCircle*>(enemy->circles.firstChild));
    }
    for (CollisionCircle* circle : targets)
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), damage, 0, circle->centre.x, circle->centre.y,
                                     Unsent(circle->centre.z));
    return int(targets.size());
}

std::vector<uint64_t> HeadlessGame::hashes() const
{
    std::vector<uint64_t> list;
    for (NetRole* peer : peers())
        list.push_back(stateHash(*peer));
    return list;
}

bool HeadlessGame::callsBetweenFramesAgree() const
{
    // A frame without a network tick sent no stream, so there is nothing for the clients to catch
    // up with. After a tick at frame 120, a client still at 119 makes the answer false.
    if (!server->bTicked)
        return true;
    for (const auto& client : clients) {
        if (client->frameNumber < server->frameNumber)
            return false;
    }
    return true;
}

bool HeadlessGame::everyoneJoined() const
{
    for (const auto& client : clients) {
        if (client->bAwaitingInitialState)
            return false;
    }
    // The peers include the host, so a join is complete when the host too counts as many players
    // as there are clients. The root is tested first, since rootOf would hand on a null.
    for (const NetRole* peer : peers()) {
        if (!peer->root || rootOf(*peer)->countPlayers() != clientCount())
            return false;
    }
    return true;
}

std::vector<LinkReport> HeadlessGame::linkReports() const
{
    const auto report = [](std::string from, std::string to, const Node& node) {
        return LinkReport{std::move(from), std::move(to), node.firstSendings, node.resends,
                          node.repeats,     node.bytesSent,  node.ping};
    };
    std::vector<LinkReport> reports;
    for (BasicLink* link = server->nodes.firstChild; link; link = link->next) {
        const auto& node = *static_cast<const Node*>(link);
        for (size_t index = 0; index < clients.size(); ++index) {
            // The host's nodes are matched to clients by address; a node whose client has been
            // ended matches none and gives no report.
            if (clients[index]->connection->address == node.address)
                reports.push_back(report("host", "client" + std::to_string(index + 1), node));
        }
    }
    for (size_t index = 0; index < clients.size(); ++index) {
        // A client's first node is taken to be its link to the host.
        if (const auto* toHost = static_cast<const Node*>(clients[index]->nodes.firstChild))
            reports.push_back(report("client" + std::to_string(index + 1), "host", *toHost));
    }
    return reports;
}

std::vector<int> HeadlessGame::droppedClients() const
{
    std::vector<int> dropped;
    for (int index = 0; index < clientCount(); ++index) {
        if (clients[size_t(index)]->quitReason == NetRole::QUIT_DISCONNECTED)
            dropped.push_back(index);
    }
    return dropped;
}

bool HeadlessGame::join(double seconds)
{
    bool bFireHeld = false;
    // The time given limits the join itself; the story may use up to OPENING_STORY_LIMIT more. The
    // step comes before the test, so even a limit of 0 plays one frame.
    for (double waited = 0; waited < seconds + OPENING_STORY_LIMIT; waited += FRAME) {
        step();
        if (!everyoneJoined()) {
            if (waited >= seconds)
                return false;
        } else if (!playsOpeningStory()) {
            return true;
        } else if (bFireHeld || playsStoryScene(client(0))) {
            // Released with the last scene, so the game starts without a shot.
            bFireHeld = !bFireHeld;
            // The key is down for one frame and up for the next, so the story sees repeated
            // presses and not one long hold.
            if (bFireHeld)
                input(0).holdKey(KEY_FIRE);
            else
                input(0).releaseKey(KEY_FIRE);
        }
    }
    return false;
}

// A new game's first story, whichever star system it starts in, stands it
// still once the first player is in; a resumed game opens none. It runs
// until every client has played the frame that ends it.
bool HeadlessGame::playsOpeningStory() const
{
    for (const NetRole* peer : peers()) {
        // Neither pointer is tested, so this may be asked only once everyoneJoined holds, as join
        // does.
        const MyRootObject& root = *rootOf(*peer);
        const GameController& controller = *root.gameController;
        if (controller.state == GameController::STATE_START
            || (controller.state == GameController::STATE_RESUMING && !controller.bResumed)
            || dynamic_cast<const OverlayStack*>(root.contextOverlay) != nullptr)
            return true;
    }
    return false;
}

// A frame of the program: the engine's frame boundary, each computer's
// input, the host, then every client in order, as the matchmaking screen
// ticks them.
void HeadlessGame::step(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        beginFrame();
        tickHost();
        for (int index = 0; index < clientCount(); ++index)
            tickClient(index);
        if (bEveryPeerShows)
            showEveryPeer();
    }
}

void HeadlessGame::showEveryPeer()
{
    const std::vector<NetRole*> list = peers();
    for (size_t index = 0; index < list.size(); ++index) {
        // Spreads the cost of drawing: the host is drawn every frame, the first client every
        // second, the second every third. Frame 6 draws these three, frame 7 the host alone.
        if (engine.frameNumber % int(index + 1) == 0)
            drawPeer(*list[index]);
    }
}

void HeadlessGame::beginFrame()
{
    // Time moves by FRAME however long the frame really took, so the roles are ticked with the
    // same times on a slow computer as on a fast one.
    clock.advance(FRAME);
    ++engine.frameNumber;
    engine.frameStatistics = {};
    engine.timer->wait();
    time += FRAME;
    // The scripts run ahead of every tick, so a key set between two steps acts in the next one.
    for (const auto& seat : seats)
        seat->script.runFrame();
}

void HeadlessGame::tickHost()
{
    // Has to come before the tick, while the server still bears the number of the earlier frame
    // and its stream still holds the calls made since.
    keepCallsBetweenFrames();
    server->tick(time, FRAME);
    // Counts network ticks, not frames; runInAgreement measures its length in them.
    hostTicks += server->bTicked ? 1 : 0;
    if (bUdp)
        std::this_thread::sleep_for(UDP_DELIVERY);
}

void HeadlessGame::tickClient(int index)
{
    InputScope input(seats[clientSeats[size_t(index)]]->device);
    GameClient& player = *clients[size_t(index)];
    // Noted before the tick, because the recording may begin during it and the change from waiting
    // to running is what matters below.
    const bool bRecordingWaited = index == recordedClient && player.bRecordingWaits;
    player.tick(time, FRAME);
    if (bRecordingWaited && !player.bRecordingWaits)
        excuseWhatTheRecordingStartsWith(player);
}

// The playback takes what the recording starts with from the state written
// there, as a newcomer would: the recording client is excused from the same
// values from then on, so that the two hash alike.
void HeadlessGame::excuseWhatTheRecordingStartsWith(const GameClient& player)
{
    if (!player.netRecorder)
        return;
    for (const auto& [id, object] : player.registeredObjects())
        fullStateObjects::add(*object);
}

int HeadlessGame::drawClient(int index)
{
    return drawPeer(*clients[size_t(index)]);
}

int HeadlessGame::drawHost()
{
    return drawPeer(*server);
}

int HeadlessGame::drawPeer(NetRole& peer)
{
    OxaGraphics& graphics = *engine.pOxaGraphics;
    VertexBatch& batch = VertexBatch::instance();
    // The batch keeps a running total, so the calls of this drawing are the difference. It is
    // taken after the flush, which can add the last of them.
    const int callsBefore = batch.drawCalls;
    graphics.beginFrame();
    {
        RoleScope scope(peer);
        // The host's own drawing shows its game only to developers.
        if (&peer == server.get())
            server->NetRole::render();
        else
            peer.render();
    }
    batch.flush(graphics.device());
    // A recording device keeps every call, so the list is emptied after each drawing lest it grow
    // for the whole game.
    if (auto* recorder = dynamic_cast<RecordingRenderDevice*>(&graphics.device()))
        recorder->calls.clear();
    return batch.drawCalls - callsBefore;
}

std::unique_ptr<MemoryImageFile> HeadlessGame::picture(int index)
{
    if (!bWindow)
        return nullptr;
    drawClient(index);
    return engine.pOxaGraphics->captureBackBuffer();
}

// Calls that the host makes between two frames (a test's, a join's) reach
// the clients after the earlier frame, so they belong to its state.
void HeadlessGame::keepCallsBetweenFrames()
{
    const auto kept = hostStates.find(server->frameNumber);
    // A stream as long as when keepHostState measured it means that nothing was called since. If
    // it measured 0 then and 40 now, the digest of that frame is taken again.
    if (kept == hostStates.end() || server->commandStream.getLength() == keptStreamLength)
        return;
    kept->second = digestState(*server);
    // Until the next network tick sends these calls, no client can match the new digest;
    // holdsWhatWasSentBy refuses the frame for as long as this is set.
    unsentCallsFrame = server->frameNumber;
}

// Clients are compared at the frames in which the host sent its stream, so
// only those states are kept (a digest of every peer is most of what a
// compared game costs); the states of frames that every client has played
// are dropped.
void HeadlessGame::keepHostState()
{
    keptStreamLength = server->commandStream.getLength();
    if (server->bTicked) {
        // The calls made after that frame have gone with this tick's stream.
        if (const auto calls = sentAtFrames.find(unsentCallsFrame); calls != sentAtFrames.end())
            recordSent(calls->second);
        // The calls are on their way, so the frame may be compared again, now against the higher
        // sequence numbers just written for it.
        unsentCallsFrame = -1;
        hostStates[server->frameNumber] = digestState(*server);
        tickFrames[server->frameNumber] = hostTicks;
        recordSent(sentAtFrames[server->frameNumber]);
    }
    // With the host at frame 130 and clients at 120 and 126, entries below 120 go. The entry for
    // 120 itself stays, since lower_bound stops at it and that client may still have to be
    // compared.
    int32_t oldest = server->frameNumber;
    for (const auto& client : clients)
        oldest = std::min(oldest, client->frameNumber);
    hostStates.erase(hostStates.begin(), hostStates.lower_bound(oldest));
    tickFrames.erase(tickFrames.begin(), tickFrames.lower_bound(oldest));
    sentAtFrames.erase(sentAtFrames.begin(), sentAtFrames.lower_bound(oldest));
}

void HeadlessGame::recordSent(std::map<int32_t, int32_t>& sent) const
{
    // Notes for each client's node the last sequence number sent so far; a second call for the
    // same frame overwrites the first.
    for (BasicLink* link = server->nodes.firstChild; link; link = link->next)
        sent[static_cast<Node*>(link)->nodeUID] = static_cast<Node*>(link)->sequenceOut;
}

bool HeadlessGame::holdsWhatWasSentBy(const GameClient& client, int32_t frame) const
{
    if (frame == unsentCallsFrame)
        return false;
    const auto sent = sentAtFrames.find(frame);
    const auto* toHost = static_cast<const Node*>(client.nodes.firstChild);
    // Where no record or no link to the host exists there is nothing to wait for, so the
    // comparison goes ahead.
    if (sent == sentAtFrames.end() || !toHost)
        return true;
    const auto own = sent->second.find(client.hostUID);
    // A client may have played the frame while a datagram of it is still missing. If the host had
    // sent up to 57, a client that has received up to 56 waits and one at 57 is compared.
    return own == sent->second.end() || toHost->sequenceIn >= own->second;
}

const StateDigest& HeadlessGame::hostStateAt(int32_t frame)
{
    const auto found = hostStates.find(frame);
    if (found != hostStates.end())
        return found->second;
    // For a frame that was not kept, the answer is the host's state as it is now, stored under the
    // host's own frame number and not under the one asked for.
    return hostStates[server->frameNumber] = digestState(*server);
}

namespace {

// Compares the numbers bit by bit, so 0.0 and -0.0 count as apart, while a NaN equals one of the
// same bits. Lists of different length cannot be paired and give false.
bool anyDriftApart(const StateDigest& host, const StateDigest& client)
{
    return host.drifts.size() == client.drifts.size() &&
           !std::equal(host.drifts.begin(), host.drifts.end(), client.drifts.begin(),
                       [](const StateDigest::Drift& a, const StateDigest::Drift& b) {
                           return std::bit_cast<uint32_t>(a.number) == std::bit_cast<uint32_t>(b.number);
                       });
}

}  // namespace

std::string HeadlessGame::compareClient(size_t index)
{
    const bool bRecorded =
        int(index) == recordedClient && clients[index]->netRecorder && !clients[index]->bRecordingWaits;
    const StateDigest& hostState = hostStateAt(clients[index]->frameNumber);
    const StateDigest clientState = digestState(*clients[index]);
    comparedHashes.resize(clients.size() + 1);
    comparedHashes[0] = hostState.hash();
    // Peers are hashed with the host's digest at hand. The recorded hash below is taken without
    // it, because replay has no host to compare with.
    comparedHashes[index + 1] = clientState.hash(&hostState);
    // The playback is excused where the recording is, and from nothing else.
    if (bRecorded)
        recordedHashes[clients[index]->frameNumber] = clientState.hash();
    const std::string difference = firstDifference(hostState, clientState, *clients[index]);
    // Counts the comparisons that pass although a drift number differs, so that such differences
    // stay visible without failing the run.
    if (difference.empty() && anyDriftApart(hostState, clientState))
        ++driftsApart;
    return difference.empty() ? difference : "client " + std::to_string(index + 1) + ": " + difference;
}

std::string HeadlessGame::compareAll()
{
    std::string firstFound;
    for (size_t index = 0; index < clients.size(); ++index) {
        // Goes on after the first difference, so that comparedHashes is filled for every client;
        // only the first text is returned.
        const std::string difference = compareClient(index);
        if (firstFound.empty())
            firstFound = difference;
    }
    return firstFound;
}

// Between network ticks the host changes what it replicates by contents
// alone, so a client is compared with the host after the frames in which
// the host sent its stream, once the client has played that frame.
std::string HeadlessGame::compareAtTicks()
{
    // Clients added since the last call start at -1, which is no frame that was compared.
    comparedFrames.resize(clients.size(), -1);
    std::string firstFound;
    for (size_t index = 0; index < clients.size(); ++index) {
        const int32_t frame = clients[index]->frameNumber;
        const auto tick = tickFrames.find(frame);
        // A client can stay at one frame for several steps. It is compared there once, and only
        // when that frame had a network tick and all that was sent by then has arrived.
        if (tick == tickFrames.end() || comparedFrames[index] == frame ||
            !holdsWhatWasSentBy(*clients[index], frame))
            continue;
        comparedFrames[index] = frame;
        const std::string difference = compareClient(index);
        if (firstFound.empty() && !difference.empty())
            firstFound = "network tick " + std::to_string(tick->second) + ", " + difference;
    }
    return firstFound;
}

std::string HeadlessGame::stepAndCompare()
{
    step();
    // Must stand between the two: compareAtTicks looks up the tick and the digest of the frame
    // that has just ended.
    keepHostState();
    return compareAtTicks();
}

std::string HeadlessGame::runInAgreement(int ticks)
{
    // With 40 ticks behind it, a run of 150 ends at 190, however many frames that takes. An empty
    // result means agreement, and the first difference ends the run early.
    const int last = hostTicks + ticks;
    while (hostTicks < last) {
        const std::string difference = stepAndCompare();
        if (!difference.empty())
            return difference;
    }
    return {};
}

std::string HeadlessGame::joinLatePlayerInAgreement()
{
    addLatePlayer();
    // The peers already in the game are compared all through the join, so a newcomer that disturbs
    // them is noticed before it has finished joining.
    for (int frame = 0; frame < JOIN_FRAMES && !everyoneJoined(); ++frame) {
        const std::string difference = stepAndCompare();
        if (!difference.empty())
            return difference;
    }
    return everyoneJoined() ? std::string() : "the late player did not join";
}

void HeadlessGame::endClient(int index)
{
    // Keeps recordedClient on the same client as the list closes up: if client 2 records and
    // client 0 ends, it becomes 1.
    if (index == recordedClient)
        recordedClient = -1;
    else if (index < recordedClient)
        --recordedClient;
    clients.erase(clients.begin() + index);
    // Stays in step with clients, index for index. The seat itself is kept, because removing it
    // would shift the seat numbers of the others.
    clientSeats.erase(clientSeats.begin() + index);
}

void HeadlessGame::addLatePlayer(bool bShows)
{
    addClient(server->gameType, formatString(u"Pilot %d", clientCount() + 1), seats.size());
    // Replaces the choice made by addClient, so bShows alone decides here, whatever the setup said
    // about showing peers.
    clients.back()->bHeadless = !bShows;
}

void HeadlessGame::recordClient(int index, const std::string& file)
{
    recordedClient = index;
    // Hashes of an earlier recording would otherwise be taken for frames of this one.
    recordedHashes.clear();
    RoleScope scope(client(index));
    client(index).startRecording(utf8ToWide(file));
    // A recording that starts at once never passes from waiting to running, which is what
    // tickClient looks for, so its objects are excused here.
    if (!client(index).bRecordingWaits)
        excuseWhatTheRecordingStartsWith(client(index));
}

std::unique_ptr<GameClient> HeadlessGame::startPlayback(const std::string& file)
{
    RoleScope scope(*server);
    auto player = std::make_unique<GameClient>(NetHost::GAME_PLAYBACK, nullptr, std::u16string(GAME_NAME),
                                               gameVersion(), u"Replay");
    player->bHeadless = true;
    giveConnection(*player);
    player->startPlayback(utf8ToWide(file));
    // The player belongs to the caller and never enters clients, so step, peers and the
    // comparisons pass it by.
    return player;
}

int HeadlessGame::playBack(const std::string& file, int frames)
{
    Seat& seat = addSeat();
    const std::unique_ptr<GameClient> player = startPlayback(file);
    int frame = 0;
    // A player that has quit may still hold datagrams in its inbox, so it is ticked until that is
    // empty. The result is the number of frames played, at most the limit given.
    for (; frame < frames && !(player->quitReason != 0 && player->inbox.empty()); ++frame) {
        beginFrame();
        InputScope input(seat.device);
        player->tick(time, FRAME);
    }
    return frame;
}

std::string HeadlessGame::replay(const std::string& file, int& compared)
{
    compared = 0;
    if (recordedClient < 0 || recordedHashes.empty())
        return "nothing was recorded";
    // Ends the recorder before the playback opens the file, so that the recording is complete when
    // it is read.
    client(recordedClient).netRecorder.reset();
    Seat& seat = addSeat();
    const std::unique_ptr<GameClient> player = startPlayback(file);
    // However the replay falls behind, it catches up within this many frames.
    const int32_t lastFrame = recordedHashes.rbegin()->first;
    // Bounds a replay that never reaches its end: for hashes from frame 100 to 400 it allows 2 *
    // 300 + 600 = 1200 frames.
    const int limit = 2 * int(lastFrame - recordedHashes.begin()->first) + 600;
    int32_t comparedFrame = -1;
    for (int frame = 0; frame < limit && !(player->quitReason != 0 && player->inbox.empty()); ++frame) {
        beginFrame();
        {
            InputScope input(seat.device);
            player->tick(time, FRAME);
        }
        const auto kept = recordedHashes.find(player->frameNumber);
        // The exchange stores the present frame and yields the one before. On first reaching frame
        // 120 it yields another number and the hash is compared; while the player stays at 120 it
        // yields 120 and the frame is skipped.
        if (kept == recordedHashes.end() || std::exchange(comparedFrame, player->frameNumber) == kept->first)
            continue;
        ++compared;
        const uint64_t hash = digestState(*player).hash();
        if (hash != kept->second) {
            // Wide enough for the longest text: 71 characters with an eleven-character frame
            // number and two hashes of sixteen digits, and the closing null.
            char text[80];
            std::snprintf(text, sizeof text, "frame %d: replayed %016" PRIx64 ", recorded %016" PRIx64, kept->first,
                          hash, kept->second);
            return text;
        }
    }
    // Reaching the last recorded frame is enough for success. Frames that the player passed over
    // do not fail it, so the caller should look at compared to see how many were checked.
    if (player->frameNumber < lastFrame)
        return "the replay stopped at frame " + std::to_string(player->frameNumber) + " of " +
               std::to_string(lastFrame);
    return {};
}

int32_t quietSystemEnd()
{
    return 9;
}

GameSetup quietSystemEnd(GameSetup setup)
{
    // Changes these two fields of its own copy and leaves the rest as given. As the wave is not 0,
    // the constructor also sets the host's game to it.
    setup.startWave = quietSystemEnd();
    setup.startWaveClass = quietWaveClass();
    return setup;
}
