#pragma once

#include "game/core/Wave.h"

// A container glides to the middle of the field; once it is broken and the
// satellites it let go are docked, eight gromlets come in for target
// practice. The script's progress is the wave's own state.
class WaveSafeboxIntroduction : public Wave {
public:
    OXA_DECLARE_CLASS()

    enum Step : int32_t {
        STEP_CONTAINER = 1,
        STEP_DOCK = 2,
        STEP_PAUSE = 3,
        STEP_PRACTICE = 4,
        STEP_FIGHT = 5,
    };
    static constexpr int GROMLETS = 8;
    static constexpr double PAUSE_SECONDS = 2.0;

    WaveSafeboxIntroduction();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    bool isFinished() override;
    void local_onStateChange() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveSafeboxIntroduction, local_onStateChange)
    OXA_WAVE_CALL(WaveSafeboxIntroduction, local_createWave)

private:
    void createContainer();
    void createGromlets();
    void server_advance();
};
