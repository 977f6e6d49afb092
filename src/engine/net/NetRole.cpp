#include "engine/net/NetRole.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oxa.h"
#include "engine/net/RPC.h"

#include <memory>

NetRole* THEROLE = nullptr;

NetRole::NetRole(bool bServer) : nextObjectUID(2 + (oxaRandom() & 0xFF)), bServer(bServer)
{
    OXA_ASSERT(RuntimeClassManager::getInstance()->classArray.size() < RPCCOUNT);
    THEROLE = this;
}

NetRole::~NetRole()
{
    for (auto& [id, object] : objectMap)
        object->objectUID = -1;
    objectMap.clear();
    if (THEROLE == this)
        THEROLE = nullptr;
}

void NetRole::registerObject(OxaBase* object, int id)
{
    OXA_ASSERT(!object->isValidUID());
    object->objectUID = id > 0 ? id : nextObjectUID++;
    OXA_ASSERT(objectMap.find(object->objectUID) == objectMap.end());
    objectMap.emplace(object->objectUID, object);
    if (bServer && !bExecutesOnClient)
        writeSpawnCommand(object);
    if (object->objectUID == 1) {
        OXA_ASSERT(root == nullptr);
        root = object;
        addChild(object);
    }
}

void NetRole::unregisterObject(OxaBase* object)
{
    if (!object)
        return;
    OXA_ASSERT(object->isValidUID());
    objectMap.erase(object->objectUID);
    object->objectUID = -1;
}

OxaBase* NetRole::findObject(int id) const
{
    const auto found = objectMap.find(id);
    return found == objectMap.end() ? nullptr : found->second;
}

void NetRole::writeSpawnCommand(OxaBase* object)
{
    uint8_t code = SPAWNOBJ;
    commandStream.doBits(code, 2);
    const RuntimeClass* record = object->getClass();
    commandStream.doClassID(record);
    commandStream.doUInt(object->objectUID);
}

void NetRole::queueRPC(RPC& call)
{
    uint8_t code = COMMAND_RPC;
    commandStream.doBits(code, 2);
    const RuntimeClass* record = call.getClass();
    commandStream.doClassID(record);
    call.netSerialize(commandStream);
}

bool NetRole::processCommands(Packet& message)
{
    while (!message.isFailed() && message.getPosition() < message.getLength()) {
        uint8_t code = 0;
        message.doBits(code, 2);
        switch (code) {
        case COMMAND_RPC:
            processRPC(message);
            break;
        default:
            oxaLog(u"NetRole::processCommands", u"Unknown packet command: %d", int(code));
            message.fail();
        }
    }
    return !message.isFailed();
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
    else if (bServer && !(call->callableFromClient && isCallFromItsOwner(*call, message)))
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
