#pragma once

#include "game/enemies/EnemyDamageStage.h"

class Texture;

// A hard shell that rides its navigator's point, turns at its own rate and
// shows its damage stage as the frame of its sheet: eggshells and safes.
class SpinningDamageStage : public EnemyDamageStage {
public:
    explicit SpinningDamageStage(const char16_t* sheetName);

    void tick(double time, double dt) override;
    void updateDamageStageSkin() override;

    const Texture* stageSheet = nullptr;
    // Radians per second about the screen's normal.
    float spin = 0;
};
