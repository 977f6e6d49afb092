/*
 * Plays a wave without enemies, finished once the base wave is and two seconds of ticks have added
 * up.
 */
#include "harness/QuietWave.h"

OXA_REGISTER_CLASS_ID(WaveQuiet, 0x8828CE5B, Wave);
OXA_REGISTER_NAMED_RPC(WaveQuiet, local_createWave);

void WaveQuiet::tick(double time, double dt)
{
    Wave::tick(time, dt);
    fightTime += dt;
}

const char16_t* quietWaveClass()
{
    return u"WaveQuiet";
}

bool WaveQuiet::isFinished()
{
    return Wave::isFinished() && fightTime >= FIGHT_SECONDS;
}

void WaveQuiet::local_createWave() {}
