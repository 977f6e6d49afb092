#pragma once

#include "game/records/StandIn.h"
#include "game/cutscenes/CutsceneScene.h"

#include <string>

// A story scene whose own script comes later: it ends on its first frame so
// that the stack moves on to the next scene.
class CutsceneStandIn : public CutsceneScene {
public:
    // Logs once per scene name what is missing; the name must be one of
    // standInNames.
    explicit CutsceneStandIn(std::u16string_view name);

    void tickContents(double time, double dt) override;

    std::u16string name;
};
