#pragma once

#include "game/core/Wave.h"

// The seventh star system's boss: the alien mothership, a blocky picture of
// chunks that marches to and fro in the upper field for ever. The chunks
// shield those above them, so the players eat their way in from below; the
// wave ends with the last chunk.
class WaveBossVexling : public Wave {
public:
    OXA_DECLARE_CLASS()

    WaveBossVexling();

    void local_preCreateWave() override;
    void local_createWave() override;
    OXA_WAVE_CALL(WaveBossVexling, local_preCreateWave)
    OXA_WAVE_CALL(WaveBossVexling, local_createWave)
};
