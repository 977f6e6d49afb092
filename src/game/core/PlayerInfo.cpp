#include "game/core/PlayerInfo.h"

#include "engine/base/EngineCore.h"
#include "engine/media/OxaInput.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "game/core/MyRootObject.h"

OXA_REGISTER_CLASS_ID(PlayerInfo, 0x42D74159, OxaBase);
OXA_REGISTER_RPC(PlayerInfo, local_construct, RuntimeClass::idOfName(u"PlayerInfo::local_construct"));
OXA_REGISTER_RPC(PlayerInfo, local_assignPeer, RuntimeClass::idOfName(u"PlayerInfo::local_assignPeer"));
OXA_REGISTER_RPC(PlayerInfo, server_setInput, RuntimeClass::idOfName(u"PlayerInfo::server_setInput"));

StandIn PlayerInfo::standIn(u"PlayerInfo",
                            u"a player keeps its owner, number, name and pressed key; its counters, ship and the "
                            u"rest of its input are not built yet.");

void PlayerInfo::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    if (THEROLE->isServer())
        tickHost();
}

// An input lasts for the frame in which it arrived.
void PlayerInfo::tickHost()
{
    if (bDropInputEdges || lastInputFrame < OXA_CORE->frameNumber) {
        inputKey = 0;
        bDropInputEdges = false;
    }
}

void PlayerInfo::sampleOwnerInput()
{
    auto* role = static_cast<NetRole*>(THEROLE);
    if (uint32_t(role->hostUID) != ownerHostUID)
        return;
    const auto* root = static_cast<const MyRootObject*>(role->root);
    const OxaInput* input = OXA_NET->input.get();
    if (sampledKey == 0 && input && !root->contextOverlay) {
        for (int code = 1; code < OxaInput::INPUT_CODE_COUNT && sampledKey == 0; ++code) {
            if (input->wasKeyPressed(code))
                sampledKey = code;
        }
    }
    if (role->bTicked) {
        rpc_server_setInput(sampledKey);
        sampledKey = 0;
    }
}

void PlayerInfo::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doDWORD(ownerHostUID);
    packet.doUString(playerName, -1);
    packet.doInt(playerID);
    if (!packet.bWriting && !isValidPlayerID(playerID))
        packet.fail();
}

void PlayerInfo::local_construct(uint32_t owner, int32_t id, std::u16string name)
{
    ownerHostUID = owner;
    playerID = id;
    playerName = std::move(name);
}

void PlayerInfo::local_assignPeer(uint32_t owner, std::u16string name)
{
    ownerHostUID = owner;
    playerName = std::move(name);
}

bool PlayerInfo::isValidKey(int32_t key) const
{
    return key >= 0 && key < OxaInput::INPUT_CODE_COUNT;
}

// A second message in the same frame adds its key only when the first
// carried none.
void PlayerInfo::server_setInput(int32_t key)
{
    const int frame = OXA_CORE->frameNumber;
    if (lastInputFrame < frame || inputKey == 0)
        inputKey = key;
    lastInputFrame = frame;
}
