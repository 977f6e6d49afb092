#include "engine/net/NetRole.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "engine/object/RPC.h"

#include <algorithm>

namespace {

// A role that falls this many periods behind starts its schedule afresh.
constexpr int MAX_TICKS_BEHIND = 100;

const char16_t* commandName(int code)
{
    static const char16_t* const NAMES[] = {u"SPAWNOBJ", u"SPAWNNAMED", u"COPYOBJ", u"RPC"};
    return NAMES[code & 3];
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

}  // namespace

NetRole::NetRole(int gameType, bool bIsServer, const std::u16string& gameName, double version,
                 const std::u16string& playerName, double tickPeriod)
    : NetHost(gameType, bIsServer, gameName, version, playerName), ObjectRegistry(2 + (oxaRandom() & 0xFF)),
      tickPeriod(tickPeriod)
{
    OXA_ASSERT(RuntimeClassManager::getInstance()->classArray.size() < RPCCOUNT);
}

NetRole::~NetRole() = default;

void NetRole::objectRegistered(OxaBase* object)
{
    if (bIsServer && !bExecutesOnClient)
        writeSpawnCommand(object);
    if (object->objectUID == 1) {
        OXA_ASSERT(root == nullptr);
        root = object;
        addChild(object);
    }
}

void NetRole::writeCommand(Packet& packet, Command code)
{
    uint8_t bits = uint8_t(code);
    packet.doBits(bits, 2);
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
    if (netRecorder)
        netRecorder->recordPacket(message);
    while (!message.isFailed() && message.getPosition() < message.getLength()) {
        uint8_t code = 0;
        message.doBits(code, 2);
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
    default:
        processRPC(message);
        break;
    }
}

void NetRole::dropMessage(Packet& message, const std::u16string& reason) const
{
    oxaLog(u"NetRole::processCommand", u"Dropped the rest of a message: %s.", reason);
    message.fail();
}

void NetRole::spawnReceived(Packet& message, bool bNamed)
{
    const RuntimeClass* record = nullptr;
    int32_t id = 0;
    message.doClassID(record);
    message.doUInt(id);
    if (message.isFailed() || !record->factory || !record->isKindOf(OxaBase::classRecord))
        return dropMessage(message, u"an object of no known class");
    if (bNamed && (id <= 0 || findObject(id) || (id == 1 && root)))
        return dropMessage(message, formatString(u"object ID %d is taken", id));
    auto* object = static_cast<OxaBase*>(record->factory());
    registerObject(object, bNamed ? id : 0);
    if (object->objectUID != id) {
        // Host and client registered different objects: the replicated code
        // went astray, and the id must not stay in use.
        oxaLog(u"NetRole::processCommand", u"Object %s ID should be %d, but is %d.", record->getName(), id,
               object->objectUID);
        unregisterObject(object);
        delete object;
        message.fail();
    }
}

void NetRole::copyReceived(Packet& message)
{
    int32_t id = 0;
    message.doUInt(id);
    OxaBase* object = message.isFailed() ? nullptr : findObject(id);
    if (!object)
        return dropMessage(message, formatString(u"Could not find object ID %d", id));
    object->netSerializeContents(message);
    if (message.isFailed())
        return dropMessage(message, formatString(u"the state of object ID %d is malformed", id));
    object->netPostReplicate();
}

bool NetRole::processRPC(Packet& message)
{
    const RuntimeClass* record = nullptr;
    message.doClassID(record);
    if (!record || !record->isKindOf(RPC::classRecord) || !record->factory) {
        oxaLog(u"NetRole::processRPC", u"Dropped a message with a call of no known class.");
        message.fail();
        return false;
    }
    std::unique_ptr<RuntimeObject> object(record->factory());
    RPC* call = dynamic_cast<RPC*>(object.get());
    OXA_ASSERT(call != nullptr);
    call->netSerialize(message);
    if (message.isFailed()) {
        dropCall(*call, u"it is malformed");
        return false;
    }
    if (!call->isAcceptable())
        dropCall(*call, u"its target or arguments are out of range");
    else if (bIsServer && !(call->callableFromClient && isCallFromItsOwner(*call, message)))
        dropCall(*call, u"a client may not make it");
    else
        call->executeLocally();
    return true;
}

bool NetRole::isCallFromItsOwner(const RPC&, const Packet&) const
{
    return true;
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
        if (const std::unique_ptr<Packet> message = netPlayback->nextPacket())
            processCommands(*message);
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
    networkTime += frameStep;
    if (networkTime >= nextTickTime)
        networkTick();
    OxaBase::tick(networkTime, frameStep);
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
    netRecorder->writeHeader(hostUID, netRandom, tickPeriod);
    const RoleScope scope(this);
    Packet state(Packet::FLAG_NETWORK);
    writeFullState(&state);
    state.time = OXA_NET->getTime();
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
