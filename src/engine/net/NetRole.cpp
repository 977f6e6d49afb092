#include "engine/net/NetRole.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "engine/object/FullStateObjects.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/OxaBaseRef.h"
#include "engine/object/RPC.h"
#include "engine/object/RootObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A role that falls this many periods behind starts its schedule afresh.
constexpr int MAX_TICKS_BEHIND = 100;

constexpr double MICROSECONDS = 1e6;
// How much each message's length moves the client's idea of how much of the
// host's time a message carries.
constexpr double MESSAGE_LENGTH_WEIGHT = 0.1;
// A repeat comes a message late, give or take the link's jitter.
constexpr double LATE_REPEAT_MESSAGES = 1.5;
// What a message may come later than usual, give or take, and find the
// client with frames to play; on a link that loses nothing, the messages a
// client keeps before it plays the rest at once.
constexpr double MESSAGES_ABOVE_FLOOR = 2;
constexpr size_t MESSAGES_KEPT = 2;
// A game's clock starts at 0 and no game runs for eleven days; the screens
// turn the time into whole numbers, which a later time would overflow.
constexpr double MAX_GAME_TIME = 1e6;

const char16_t* commandName(int code)
{
    static const char16_t* const NAMES[] = {u"SPAWNOBJ", u"SPAWNNAMED", u"COPYOBJ", u"RPC",
                                            u"FRAME",    u"FRAME_START", u"FULL_STATE_START", u"7"};
    return NAMES[code & 7];
}

// A class number that names no class, or one whose objects the command
// cannot make.
std::u16string unknownClass(const RuntimeClass* record, const char16_t* made)
{
    if (!record)
        return formatString(u"Could not find the class of a received %s.", made);
    return formatString(u"Class %s cannot make a received %s.", record->getName(), made);
}

std::unique_ptr<Packet> copyOf(const Packet& message)
{
    auto copy = std::make_unique<Packet>(message.flags, std::max(message.getLength(), 1));
    std::copy_n(message.data(), message.getLength(), copy->data());
    copy->setReceived(message.getLength());
    copy->sourceNode = message.sourceNode;
    copy->time = message.time;
    return copy;
}

// Sets the current role for a block and restores the previous one.
class RoleScope {
public:
    explicit RoleScope(NetRole* role) : saved(THEROLE) { THEROLE = role; }
    ~RoleScope() { THEROLE = saved; }
    RoleScope(const RoleScope&) = delete;
    RoleScope& operator=(const RoleScope&) = delete;

private:
    ObjectRegistry* saved;
};

// Puts back the state that the object wrote into the packet. The children
// that a copy listed leave first, so that the kept list takes its own back
// in their order; the others (a peer's own effects) stay.
void restoreState(OxaBase& object, Packet& state)
{
    for (BasicLink* link = object.firstChild; link;) {
        BasicLink* next = link->next;
        if (static_cast<OxaBase*>(link)->isValidUID())
            object.removeChild(link);
        link = next;
    }
    state.rewindToRead();
    object.netSerializeContents(state);
    if (state.isFailed())
        oxaLog(u"NetRole::processCommand", u"Object ID %d could not take back its state.", object.objectUID);
}

}  // namespace

bool NetRole::bReplicationFaultsAreFatal = true;

NetRole::NetRole(int gameType, bool bIsServer, const std::u16string& gameName, double version,
                 const std::u16string& playerName, double tickPeriod)
    : NetHost(gameType, bIsServer, gameName, version, playerName), ObjectRegistry(2 + (oxaRandom() & 0xFF)),
      tickPeriod(tickPeriod), messageLength(tickPeriod)
{
    OXA_ASSERT(RuntimeClassManager::getInstance()->classArray.size() < RPCCOUNT);
}

// A host may spawn objects that never join the tree, or take some out of it
// without deleting them. No owner holds those: the role ends them after the
// tree, whose objects end the parts they hold, so nothing is deleted twice.
// A loose object's parts that it let go of are free only once it has gone,
// so the role goes round until a round ends nothing.
NetRole::~NetRole()
{
    std::vector<std::unique_ptr<OxaBaseRef>> loose;
    for (const auto& [id, object] : objectMap) {
        if (!object->parent) {
            loose.push_back(std::make_unique<OxaBaseRef>());
            loose.back()->set(object);
        }
    }
    forgetObjects();
    deleteAllChildren();
    for (bool bEnded = true; bEnded;) {
        bEnded = false;
        for (const std::unique_ptr<OxaBaseRef>& ref : loose) {
            OxaBase* const object = ref->target;
            if (!object || object->parent || objectParts::isHeld(*object))
                continue;
            ref->set(nullptr);
            object->destroy();
            bEnded = true;
        }
    }
}

void NetRole::objectRegistered(OxaBase* object)
{
    if (bIsServer && !bExecutesOnClient)
        writeSpawnCommand(object);
    if (object->objectUID == 1) {
        OXA_ASSERT(root == nullptr);
        // A hostile or outdated stream can spawn another class under the
        // root's number: it is kept in the tree but never taken for the root.
        if (dynamic_cast<RootObject*>(object) != nullptr)
            root = object;
        else
            oxaLog(u"NetRole::objectRegistered", u"The object numbered as the root is no root object; it is ignored.");
        addChild(object);
    }
}

void NetRole::writeCommand(Packet& packet, Command code)
{
    uint8_t bits = uint8_t(code);
    packet.doBits(bits, COMMAND_BITS);
    if (connection)
        ++connection->getCurrentStats().commandCounts[code];
}

void NetRole::writeSpawnCommand(OxaBase* object)
{
    writeCommand(commandStream, SPAWNOBJ);
    const RuntimeClass* record = object->getClass();
    commandStream.doClassID(record);
    commandStream.doUInt(object->objectUID);
}

void NetRole::queueRPC(RPC& call)
{
    writeCommand(commandStream, COMMAND_RPC);
    const RuntimeClass* record = call.getClass();
    commandStream.doClassID(record);
    call.netSerialize(commandStream);
    ++rpcCountsOut[size_t(record->index)];
}

bool NetRole::takeLocalRun(RPC& call)
{
    if (!bIsServer || !call.executesOnServer)
        return false;
    const RuntimeClass* record = call.getClass();
    deferredCalls.doClassID(record);
    call.netSerialize(deferredCalls);
    if (!bDeferCalls)
        runDeferredCalls();
    return true;
}

// The stream holds the calls in the order the host runs them, so a call
// that a body makes is sent before the frame's later calls, as it runs
// before them here.
void NetRole::runDeferredCalls()
{
    if (deferredCalls.getLength() == 0)
        return;
    // Bodies may make calls of their own that the host sends: those are
    // deferred anew only inside a frame, and this is its end.
    Packet calls(Packet::FLAG_NETWORK, deferredCalls.getLength());
    std::copy_n(deferredCalls.data(), deferredCalls.getLength(), calls.data());
    calls.setReceived(deferredCalls.getLength());
    deferredCalls.reset();
    deferredCalls.bWriting = true;
    while (!calls.isFailed() && calls.getPosition() < calls.getLength()) {
        const std::unique_ptr<RPC> call = readCall(calls, true);
        if (!call)
            continue;
        queueRPC(*call);
        call->executeLocally();
    }
}

void NetRole::writeFrameStart(Packet& packet)
{
    writeCommand(packet, FULL_STATE_START);
    packet.bWholeValues = true;
    packet.doUInt(frameNumber);
    packet.doBytes(&gameTime, sizeof gameTime);
    std::vector<uint8_t> stored(NetRandom::STORED_SIZE);
    netRandom.store(stored.data());
    packet.doBytes(stored.data(), NetRandom::STORED_SIZE);
}

void NetRole::readFrameStart(Packet& message, bool bWholeValues)
{
    int32_t number = 0;
    double time = 0;
    std::vector<uint8_t> stored(NetRandom::STORED_SIZE);
    message.doUInt(number);
    message.doBytes(&time, sizeof time);
    message.doBytes(stored.data(), NetRandom::STORED_SIZE);
    if (message.isBroken())
        return brokenStream(message, u"a frame start");
    if (!(time >= 0 && time <= MAX_GAME_TIME))
        return dropMessage(message, u"a malformed frame start");
    frameNumber = number;
    gameTime = time;
    netRandom.restore(stored.data());
    message.bWholeValues = bWholeValues;
}

// The step travels in whole microseconds, and the host ticks by what it
// sends, so every peer's clock adds up the same numbers.
void NetRole::beginFrame(double dt)
{
    int32_t micros = int32_t(std::lround(std::clamp(dt, 0.0, 1.0) * MICROSECONDS));
    frameStep = micros / MICROSECONDS;
    gameTime += frameStep;
    ++frameNumber;
    writeCommand(commandStream, FRAME);
    commandStream.doUInt(micros);
    bDeferCalls = true;
}

void NetRole::endFrame()
{
    bDeferCalls = false;
    runDeferredCalls();
    sendInitialStates();
}

void NetRole::sendInitialStates()
{
    std::vector<Node*> newcomers;
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        auto* node = static_cast<Node*>(link);
        if (node->bAwaitingState)
            newcomers.push_back(node);
    }
    if (newcomers.empty())
        return;
    flushCommands();
    Packet state(Packet::FLAG_NETWORK);
    writeFrameStart(state);
    writeFullState(&state);
    for (Node* node : newcomers) {
        node->bAwaitingState = false;
        sendMessage(state, *node);
    }
    oxaLog(u"Server::onConnect", u"Sending initial client state: %d bytes", state.getLength());
    // Between frames the host's calls run at once, so each hook sees the
    // players that joined before it; every peer runs them in this order.
    for (Node* node : newcomers)
        peerJoined(node);
}

void NetRole::receiveCommands(Packet& message)
{
    // While a recording waits for the frames held, what comes is held back:
    // it belongs after the state that the recording starts with.
    if (bRecordingWaits) {
        heldBack.push_back(copyOf(message));
        return;
    }
    cushion.noteArrival(networkTime, heldTime());
    keepMessage(message);
}

void NetRole::keepMessage(Packet& message)
{
    if (netRecorder)
        netRecorder->recordPacket(message);
    inbox.push_back(copyOf(message));
    if (!bFramePending)
        runUntilFrame();
}

double NetRole::heldTime() const
{
    if (inbox.empty())
        return 0;
    return std::max(0.0, messageLength - playedOfFirst) + messageLength * double(inbox.size() - 1);
}

void NetRole::runUntilFrame()
{
    while (!inbox.empty()) {
        Packet& message = *inbox.front();
        while (!message.isFailed() && message.getPosition() < message.getLength()) {
            uint8_t code = 0;
            message.doBits(code, COMMAND_BITS);
            if (message.isFailed())
                break;
            if (code != FRAME) {
                processCommand(message, code);
                continue;
            }
            int32_t micros = 0;
            message.doUInt(micros);
            if (message.isBroken())
                return brokenStream(message, u"a frame");
            if (micros < 0 || micros > MICROSECONDS)
                return dropMessage(message, u"a malformed frame");
            pendingStep = micros / MICROSECONDS;
            bFramePending = true;
            return;
        }
        // A message without frames (a state) tells nothing of their pace.
        if (playedOfFirst > 0)
            messageLength += MESSAGE_LENGTH_WEIGHT * (playedOfFirst - messageLength);
        playedOfFirst = 0;
        inbox.pop_front();
    }
}

void NetRole::playFrame()
{
    bFramePending = false;
    gameTime += pendingStep;
    playedOfFirst += pendingStep;
    ++frameNumber;
    OxaBase::tick(gameTime, pendingStep);
    runUntilFrame();
}

void NetRole::playFrames()
{
    followLinkLosses();
    if (!bFramePending || cushion.holdsBack(frameStep)) {
        cushion.noteStill(frameStep);
        return;
    }
    playFrame();
    // A link that loses nothing needs no cushion: the client plays what is
    // beyond the messages kept at once, as its peers compare it.
    if (cushion.floor == 0) {
        while (bFramePending && inbox.size() > MESSAGES_KEPT)
            playFrame();
        return;
    }
    for (int extra = 0; extra < PlayoutCushion::MOST_EXTRA_FRAMES && bFramePending &&
                        cushion.catchesUp(networkTime, pendingStep);
         ++extra) {
        cushion.notePlayedExtra(pendingStep);
        playFrame();
    }
}

// A datagram lost once comes a message late; one lost twice, which comes
// again when asked for or on its own, a round trip and a message later: a
// link that loses that often keeps what the client needed for longer.
void NetRole::followLinkLosses()
{
    const auto* host = static_cast<const Node*>(nodes.firstChild);
    cushion.floor = 0;
    cushion.mostAboveFloor = MESSAGES_ABOVE_FLOOR * messageLength;
    cushion.window = PlayoutCushion::SHORT_WINDOW;
    if (host && host->isLosing())
        cushion.floor += LATE_REPEAT_MESSAGES * messageLength;
    if (host && (host->isRepairing() || host->losesOften())) {
        cushion.floor += host->ping + messageLength;
        cushion.window = PlayoutCushion::LONG_WINDOW;
    }
}
// Every object is created before any is filled, so ids between them resolve
// whatever their order.
void NetRole::writeFullState(Packet* packet)
{
    Packet& out = packet ? *packet : commandStream;
    std::vector<int32_t> ids;
    ids.reserve(objectMap.size());
    for (const auto& [id, object] : objectMap)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
        writeCommand(out, SPAWNNAMED);
        const RuntimeClass* record = objectMap[id]->getClass();
        out.doClassID(record);
        out.doUInt(id);
    }
    for (int32_t id : ids) {
        writeCommand(out, COPYOBJ);
        out.doUInt(id);
        objectMap[id]->netSerializeContents(out);
    }
}

void NetRole::postInitialStateAll()
{
    for (auto& [id, object] : objectMap)
        object->netPostInitialState();
}

bool NetRole::processCommands(Packet& message)
{
    if (recordsMessages())
        netRecorder->recordPacket(message);
    while (!message.isFailed() && message.getPosition() < message.getLength()) {
        uint8_t code = 0;
        message.doBits(code, COMMAND_BITS);
        if (!message.isFailed())
            processCommand(message, code);
    }
    return !message.isFailed();
}

void NetRole::processCommand(Packet& message, int code)
{
    // A client may only ask for calls; the objects and their state are the
    // host's.
    if (bIsServer && code != COMMAND_RPC) {
        dropMessage(message, formatString(u"a client may not send %s", commandName(code)));
        return;
    }
    switch (code) {
    case SPAWNOBJ:
        spawnReceived(message, false);
        break;
    case SPAWNNAMED:
        spawnReceived(message, true);
        break;
    case COPYOBJ:
        copyReceived(message);
        break;
    case COMMAND_RPC:
        processRPC(message);
        break;
    case FRAME_START:
        readFrameStart(message, false);
        break;
    case FULL_STATE_START:
        readFrameStart(message, true);
        break;
    case FRAME:
        dropMessage(message, u"FRAME out of place");
        break;
    default:
        replicationFault(message, formatString(u"Unknown packet command: %d", code));
        break;
    }
}

void NetRole::dropMessage(Packet& message, const std::u16string& reason)
{
    oxaLog(u"NetRole::processCommand", u"Dropped the rest of a message: %s.", reason);
    message.fail();
    // A client cannot play from part of the host's full state: objects put
    // back as they were created would hold null where the game needs them.
    if (!bIsServer && message.bWholeValues && quitReason == QUIT_NONE) {
        oxaLog(u"NetRole::processCommand", u"The host's full state could not be taken: leaving the game.");
        quitReason = QUIT_DISCONNECTED;
    }
}

void NetRole::replicationFault(Packet& message, const std::u16string& fault)
{
    if (bReplicationFaultsAreFatal)
        OXA_FATAL(u"%s", fault);
    oxaLog(u"NetRole::processCommand", u"%s The client leaves the game.", fault);
    message.fail();
    quitReason = QUIT_DISCONNECTED;
}

// A client may refuse a value that the host sent and play on; bytes that
// break off or run wrong mean that it no longer reads what the host wrote.
void NetRole::brokenStream(Packet& message, const std::u16string& command)
{
    replicationFault(message, formatString(u"The host's stream is cut short or malformed in %s.", command));
}

void NetRole::spawnReceived(Packet& message, bool bNamed)
{
    const RuntimeClass* record = nullptr;
    int32_t id = 0;
    message.doClassID(record);
    message.doUInt(id);
    if (message.isBroken())
        return brokenStream(message, bNamed ? u"a SPAWNNAMED" : u"a SPAWNOBJ");
    if (!record || !record->factory || !record->isKindOf(OxaBase::classRecord))
        return replicationFault(message, unknownClass(record, u"object"));
    if (bNamed && (id <= 0 || findObject(id) || (id == 1 && root)))
        return replicationFault(message, formatString(u"Object %s cannot take ID %d.", record->getName(), id));
    // Every object of a game stands on the root: one of another class in
    // its place (an outdated recording's) would leave them ticking on none.
    if (id == 1 && !record->isKindOf(RootObject::classRecord))
        return replicationFault(message,
                                formatString(u"Object %s cannot take ID 1: it is no root object.", record->getName()));
    auto* object = static_cast<OxaBase*>(record->factory());
    // Only full states name their objects' ids.
    if (bNamed)
        fullStateObjects::add(*object);
    registerObject(object, bNamed ? id : 0);
    const int32_t drawn = object->objectUID;
    if (drawn != id) {
        unregisterObject(object);
        delete object;
        replicationFault(message,
                         formatString(u"Object %s ID should be %d, but is %d.", record->getName(), id, drawn));
    }
}

// A copy is read into the live object, so a copy that a class refuses
// (it fails the read when a reference that it cannot work without is null)
// or that breaks off half-way would leave what it read so far: the state the
// object had is kept first and put back. A host can grow an object (each
// copy may give it more children) until its state no longer fits the
// backup; it takes no more copies then.
void NetRole::copyReceived(Packet& message)
{
    int32_t id = 0;
    message.doUInt(id);
    if (message.isFailed())
        return brokenStream(message, u"a COPYOBJ");
    OxaBase* object = findObject(id);
    if (!object)
        return replicationFault(message, formatString(u"Could not find object ID %d", id));
    // The roles run on the main thread alone, one at a time.
    static Packet before(Packet::FLAG_NETWORK);
    before.reset();
    before.bWriting = true;
    before.bDescribing = true;
    // Kept whole: values put back at the precision they travel in would
    // differ from the host's, which never saw the refused copy.
    before.bWholeValues = true;
    before.bFailsWhenFull = true;
    object->netSerializeContents(before);
    if (before.isFailed())
        return dropMessage(message, formatString(u"object ID %d has grown too large to take a copy", id));
    message.missingObjectID = 0;
    object->netSerializeContents(message);
    if (message.isFailed()) {
        restoreState(*object, before);
        if (message.missingObjectID != 0)
            return replicationFault(message, formatString(u"Could not find object ID %d", message.missingObjectID));
        if (message.isBroken())
            return brokenStream(message, formatString(u"the copy of object ID %d", id));
        return dropMessage(message, formatString(u"the state of object ID %d is malformed", id));
    }
    object->netPostReplicate();
}

bool NetRole::processRPC(Packet& message, bool bOwnCall)
{
    if (const std::unique_ptr<RPC> call = readCall(message, bOwnCall))
        call->executeLocally();
    return !message.isFailed();
}

std::unique_ptr<RPC> NetRole::readCall(Packet& message, bool bOwnCall)
{
    // The host's calls name only classes and objects that every client
    // holds, in bytes that it wrote itself; a call of the host's own or a
    // client's may name an object that died since it was made, and a
    // client's may be anything.
    const bool bFromHost = !bIsServer && !bOwnCall;
    const RuntimeClass* record = nullptr;
    message.doClassID(record);
    if (!record || !record->isKindOf(RPC::classRecord) || !record->factory) {
        if (bFromHost && message.isBroken())
            brokenStream(message, u"an RPC");
        else if (bFromHost)
            replicationFault(message, unknownClass(record, u"call"));
        else
            oxaLog(u"NetRole::processRPC", u"Dropped a message with a call of no known class.");
        message.fail();
        return nullptr;
    }
    std::unique_ptr<RPC> call(static_cast<RPC*>(record->factory()));
    message.bMissingObjectsAsNull = true;
    message.missingObjectID = 0;
    call->netSerialize(message);
    message.bMissingObjectsAsNull = false;
    if (message.missingObjectID != 0 && bFromHost)
        replicationFault(message, formatString(u"Could not find object ID %d", message.missingObjectID));
    else if (message.isBroken() && bFromHost)
        brokenStream(message, formatString(u"a call of %s", record->getName()));
    else if (message.isFailed())
        dropCall(*call, u"it is malformed");
    else if (message.missingObjectID != 0)
        dropCall(*call, u"an object it names is gone");
    else if (!call->isAcceptable())
        dropCall(*call, u"its target or arguments are out of range");
    else if (!bOwnCall && objectParts::deletesAPart(*call))
        dropCall(*call, u"it deletes a part that another object holds");
    else if (bIsServer && !bOwnCall && !(call->callableFromClient && isCallFromItsOwner(*call, message)))
        dropCall(*call, u"a client may not make it");
    else
        return call;
    return nullptr;
}

bool NetRole::isCallFromItsOwner(const RPC&, const Packet&) const
{
    return false;
}

void NetRole::dropCall(const RPC& call, const char16_t* reason) const
{
    oxaLog(u"NetRole::processRPC", u"Dropped a call of %s: %s.", call.getClass()->getName(), reason);
}

void NetRole::flushCommands()
{
    broadcast(commandStream);
    commandStream.reset();
    commandStream.bWriting = true;
}

NetRole::Counters NetRole::readEngineCounters()
{
    const EngineMedia::FrameStatistics& s = OXA_NET->frameStatistics;
    return {s.renderablesDrawn, s.renderablesConsidered, s.verticesDrawn, s.vertexBufferWrites,
            s.visualUpdates,    s.inverseTransforms,     s.collisionTests};
}

NetRole::Counters NetRole::difference(const Counters& after, const Counters& before)
{
    Counters result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = after[i] - before[i];
    return result;
}

// At most one network tick per frame: a stall does not cause a burst of
// catch-up ticks.
void NetRole::scheduleNextTick()
{
    if (networkTime > nextTickTime + MAX_TICKS_BEHIND * tickPeriod) {
        nextTickTime = networkTime + tickPeriod;
        return;
    }
    while (nextTickTime <= networkTime)
        nextTickTime += tickPeriod;
}

void NetRole::networkTick()
{
    ++tickCount;
    bTicked = true;
    scheduleNextTick();
    if (netPlayback) {
        // Messages recorded closer together than a tick are all due.
        while (const std::unique_ptr<Packet> message = netPlayback->nextPacket())
            processPacket(*message);
        if (netPlayback->bFinished)
            quitReason = QUIT_PLAYBACK_FINISHED;
    } else if (connection) {
        serviceNetwork();
    }
}

void NetRole::tick(double, double dt)
{
    const Counters before = readEngineCounters();
    THEROLE = this;
    frameStep = dt;
    bTicked = false;
    networkTime += dt;
    echoLastMessages();
    if (bIsServer)
        beginFrame(dt);
    if (networkTime >= nextTickTime)
        networkTick();
    if (bIsServer) {
        OxaBase::tick(gameTime, frameStep);
        endFrame();
    } else {
        playFrames();
        recordStateWhenPlayedOut();
    }
    if (root)
        static_cast<RootObject*>(root)->peerFrame(dt);
    if (bTicked) {
        flushCommands();
        rpcCountsLast = rpcCountsOut;
        rpcCountsOut.fill(0);
    }
    THEROLE = nullptr;
    tickCounters = difference(readEngineCounters(), before);
}

void NetRole::render()
{
    const Counters before = readEngineCounters();
    THEROLE = this;
    OxaBase::render();
    THEROLE = nullptr;
    renderCounters = difference(readEngineCounters(), before);
}

void NetRole::startRecording(const std::u16string& fileName)
{
    netRecorder = std::make_unique<NetRecorder>(fileName);
    bRecordingWaits = bFramePending || !inbox.empty() || !heldBack.empty();
    if (!bRecordingWaits)
        writeRecordingStart();
}

void NetRole::recordStateWhenPlayedOut()
{
    if (!bRecordingWaits || bFramePending || !inbox.empty())
        return;
    bRecordingWaits = false;
    writeRecordingStart();
    std::deque<std::unique_ptr<Packet>> held;
    held.swap(heldBack);
    // They came before, while they were held back.
    for (const std::unique_ptr<Packet>& message : held)
        keepMessage(*message);
}

// The state is only described: sending it would round the role's own values
// to what travels, and the role would no longer hold the host's.
void NetRole::writeRecordingStart()
{
    const RoleScope scope(this);
    Packet state(Packet::FLAG_NETWORK);
    state.bDescribing = true;
    // A host can grow a client's state past what one packet holds.
    state.bFailsWhenFull = true;
    writeFrameStart(state);
    writeFullState(&state);
    if (state.isFailed()) {
        oxaLog(u"NetRole::startRecording", u"The game's state is too large to record: not recording.");
        netRecorder.reset();
        return;
    }
    state.time = OXA_NET->getTime();
    netRecorder->writeHeader(hostUID, netRandom, tickPeriod);
    netRecorder->recordPacket(state);
}

void NetRole::startPlayback(const std::u16string& fileName)
{
    OXA_ASSERT(netPlayback == nullptr);
    netPlayback = std::make_unique<NetPlayback>(fileName);
    netPlayback->playbackHeader(hostUID, tickPeriod, netRandom);
}

const char16_t* NetRole::getQuitReasonText() const
{
    switch (quitReason) {
    case QUIT_USER:
        return OXA_NET->language->getText(TextId::QUITUSERQUIT);
    case QUIT_DISCONNECTED:
        return OXA_NET->language->getText(TextId::QUITDISCONNECTED);
    case QUIT_GAME_OVER:
        return OXA_NET->language->getText(TextId::QUITGAMEOVER);
    case QUIT_PLAYBACK_FINISHED:
        return OXA_NET->language->getText(TextId::QUITPLAYBACKFINISHED);
    case QUIT_EMERGENCY:
        return OXA_NET->language->getText(TextId::QUITEMERGENCY);
    default:
        return OXA_NET->language->getText(TextId::QUITUNKNOWN);
    }
}
