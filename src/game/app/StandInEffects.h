#pragma once

#include "engine/object/OxaBase.h"

#include <vector>

class Sound;

// A stand-in for a class of the effects (see StandIn.h).

// Sounds of which the game plays one at random; each member takes the
// group's least interval between two plays.
class SoundGroup : public OxaBase {
public:
    explicit SoundGroup(double minInterval);

    void add(Sound* sound);

    double minInterval;
    std::vector<Sound*> sounds;
};
