#pragma once

#include "game/core/Wave.h"

#include <string>

// Plays a scheduled wave whose class is not written yet: it shows the
// wave's banner, creates nothing, says in the log which wave it plays, and
// ends a few seconds into the fight, so that a game runs through the whole
// campaign.
class WaveStandIn : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr double FIGHT_SECONDS = 2.0;

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    bool isFinished() override;
    void local_createWave() override;

    // The scheduled class that this wave plays.
    std::u16string standsFor;
    // Time ticked in the fight; the controller ticks the wave only then.
    double fightTime = 0;
};
