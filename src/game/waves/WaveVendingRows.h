#pragma once

#include "game/core/Wave.h"

// Five queues across the upper half of the field, entered alternately from
// either side: sixteen members each, at most seven in line at a time, who
// move up when one ahead of them is gone; three barriers stand among them
// and four coin shells close every queue.
class WaveVendingRows : public Wave {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t QUEUES = 5;
    static constexpr int32_t MEMBERS = 16;
    static constexpr int32_t IN_LINE = 7;

    WaveVendingRows();

    void local_createWave() override;
    OXA_WAVE_CALL(WaveVendingRows, local_createWave)
};
