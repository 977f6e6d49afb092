/*
 * Supplies WaveSchedule with a maker of placeholder waves, each of which carries the name of the
 * class it plays and counts its own fight time to know when to end.
 */
#include "game/waves/WaveStandIn.h"

#include "engine/base/Logger.h"
#include "engine/object/Packet.h"
#include "game/core/WaveSchedule.h"

OXA_REGISTER_CLASS(WaveStandIn, Wave);

namespace {

// Longer than any wave class name.
constexpr int MAX_CLASS_NAME = 64;

Wave* makeStandIn(const std::u16string& waveClass)
{
    auto* standIn = new WaveStandIn;
    standIn->standsFor = waveClass;
    return standIn;
}

// The assignment is the point; the constant exists only to have it run during static
// initialisation.
[[maybe_unused]] const bool standInMakerSet = (WaveSchedule::standInMaker = &makeStandIn, true);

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
    // Nothing is spawned, so the timer keeps the wave going even if the base test passes at once.
    return Wave::isFinished() && fightTime >= FIGHT_SECONDS;
}

void WaveStandIn::local_createWave()
{
    oxaLog(u"WaveStandIn::local_createWave", u"A stand-in plays %s.", standsFor);
}
