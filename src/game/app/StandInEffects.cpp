/*
 * Gathers sounds into a group that stamps its least interval on each one as it joins.
 */
#include "game/app/StandInEffects.h"

#include "engine/media/Sound.h"
#include "game/app/StandIn.h"

namespace {

StandIn soundGroupStandIn(u"SoundGroup", u"the set of sounds played at random");

}  // namespace

SoundGroup::SoundGroup(double minInterval) : minInterval(minInterval)
{
    soundGroupStandIn.noteUse();
}

void SoundGroup::add(Sound* sound)
{
    sounds.push_back(sound);
    // Copied once, so changing the group's value later leaves earlier members as they were.
    sound->minInterval = minInterval;
}
