#include "game/core/GameController.h"

#include "engine/object/Packet.h"

OXA_REGISTER_CLASS(GameController, OxaBase);
OXA_REGISTER_RPC(GameController, local_construct, RuntimeClass::idOfName(u"GameController::local_construct"));
OXA_REGISTER_RPC(GameController, local_setWave, RuntimeClass::idOfName(u"GameController::local_setWave"));

StandIn GameController::standIn(u"GameController",
                                u"the game keeps its wave index and the recording request; its screens, state "
                                u"machine, wave schedule and object lists are not built yet.");

void GameController::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doInt(waveIndex);
    packet.doInt(planet);
    packet.doInt(waveInPlanet);
    if (!packet.bWriting && !(isValidWave(waveIndex) && waveIndex == planet * WAVES_PER_PLANET + waveInPlanet))
        packet.fail();
}

void GameController::local_construct()
{
    local_setWave(0);
}

void GameController::local_setWave(int32_t index)
{
    waveIndex = index;
    planet = index / WAVES_PER_PLANET;
    waveInPlanet = index % WAVES_PER_PLANET;
}
