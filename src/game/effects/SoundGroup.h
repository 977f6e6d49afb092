#pragma once

#include "engine/object/OxaBase.h"

#include <limits>

class Sound;

// Variants of one sound, played one at random with no variant twice in a
// row (from three members up) and no two plays of the group closer than its
// minimum interval. The group does not own its sounds.
class SoundGroup : public OxaBase {
public:
    explicit SoundGroup(double minInterval);

    // The sound takes the group's interval as its own.
    void add(Sound* sound);
    // The sound to play. Inside the interval since the group's last pick it
    // is returned all the same, marked as just played, so that playing it is
    // refused.
    Sound* pick();
    // The pointer's hit search of every object, which the pick above would
    // otherwise hide.
    using OxaBase::pick;
    int memberCount() const { return members.countChildren(); }
    Sound* member(int index) const;

    double minInterval;
    OxaBase members;
    OxaBase* lastPick = nullptr;
    // The first pick always plays, as a sound's first play does.
    double lastPickTime = -std::numeric_limits<double>::infinity();
};
