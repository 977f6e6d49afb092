#pragma once

#include "game/core/Wave.h"

class Enemy;
class SharedPath;

// Two five-lobed loops turning opposite ways round the middle of the field,
// each ridden by twelve gromlets and shells in turn; every shell carries a
// coin and holds a chick that hatches when the shell breaks.
class WaveEggshellIntroduction : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int PER_LOOP = 12;
    static constexpr int LOOP_POINTS = 10;

    WaveEggshellIntroduction();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveEggshellIntroduction, local_preCreateWave)
    OXA_WAVE_CALL(WaveEggshellIntroduction, local_createWave)

    // A shell that carries a coin and holds a chick, which wanders the
    // field from the place where the shell broke. Not in any list yet.
    static Enemy* createHatchingEggshell();

private:
    // A closed loop whose points alternate between the outer radius and
    // the inner share of it.
    static SharedPath* createLoop(float speed, float outer, float innerShare);
    // The loop's objects: shells where the index's parity says so, gromlets
    // between them with the skin frame that the index gives.
    static void fillLoop(SharedPath* loop, int shellParity, int32_t (*skinFrame)(int));
};
