#include "game/waves/WaveStandIn.h"

#include "engine/base/Logger.h"
#include "engine/object/Packet.h"

OXA_REGISTER_CLASS(WaveStandIn, Wave);

namespace {

// Longer than any wave class name.
constexpr int MAX_CLASS_NAME = 64;

}  // namespace

void WaveStandIn::tick(double time, double dt)
{
    Wave::tick(time, dt);
    fightTime += dt;
}

void WaveStandIn::netSerializeContents(Packet& packet)
{
    Wave::netSerializeContents(packet);
    packet.doUString(standsFor, MAX_CLASS_NAME);
}

bool WaveStandIn::isFinished()
{
    return Wave::isFinished() && fightTime >= FIGHT_SECONDS;
}

void WaveStandIn::local_createWave()
{
    oxaLog(u"WaveStandIn::local_createWave", u"A stand-in plays %s.", standsFor);
}
