#pragma once

#include "game/core/Wave.h"

#include <cstdint>

// The first boss fight: a lone astronaut first; once it is gone the music
// fades, the chick cries out, the view zooms out and the giant chick flies
// in, with the boss music some seconds later. The script runs on every
// peer; only the end of the prelude is the host's to decide.
class WaveBossSuperChickA : public Wave {
public:
    OXA_DECLARE_CLASS()

    enum State : int32_t {
        STATE_ASTRONAUT = 1,
        STATE_FADE = 2,
        STATE_REMARK = 3,
        STATE_CRY = 4,
        STATE_BOSS = 5,
        STATE_MUSIC = 6,
        STATE_FIGHT = 7,
    };
    static constexpr float BOSS_ZOOM = 2.0f;

    WaveBossSuperChickA();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    bool isFinished() override;
    void local_onStateChange() override;
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossSuperChickA, local_onStateChange)
    OXA_WAVE_CALL(WaveBossSuperChickA, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossSuperChickA, local_createWave)

private:
    void spawnAstronaut();
    void spawnBoss();
    void remindOfSatellites();
};
