#pragma once

#include "game/core/Wave.h"

// The third star system's boss wave: the egg cannon glides in, taunts the
// players and escapes, and the mother hen ship comes in to cover its
// retreat. The wave is won when the yolk inside the ship dies.
class WaveBossMotherDuz4 : public Wave {
public:
    OXA_DECLARE_CLASS()

    enum State : int32_t {
        STATE_MOTHER_HEN = 1,
        STATE_ANNOUNCED = 2,
        STATE_FIGHT = 3,
    };

    WaveBossMotherDuz4();

    void netSerializeContents(Packet& packet) override;
    bool isFinished() override;
    void local_onStateChange() override;
    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossMotherDuz4, local_onStateChange)
    OXA_WAVE_CALL(WaveBossMotherDuz4, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossMotherDuz4, local_createWave)
};
