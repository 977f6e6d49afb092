/*
 * Adds shared props to a stage the caller supplies and keeps nothing between calls. Suns and
 * swarms are left to the stage once added, while the cannon's two layers are also returned, so
 * that a scene can slip things between them and move them later through placeCannon.
 */
#include "game/cutscenes/CutsceneGromletGalaxy.h"

#include "engine/base/Angles.h"
#include "engine/object/OxaBase.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/effects/EffectSupport.h"

#include <cmath>
#include <string>

namespace gromletGalaxy {

namespace {


}  // namespace

void addSuns(OxaBase& stage)
{
    stage.addChild(new CutsceneSun({110, 170, 0}, 0.35f, 0xFFCC60CC, u"godcorona1:0", 0.5f, 0x80CC0000));
    stage.addChild(new CutsceneSun({0, 120, 0}, 1.5f, 0xFFFFFFFF, u"godcorona2:0", 2.0f, 0x80FF4000));
}

void addSwarm(OxaBase& parent, const Swarm& swarm, bool bVariedApproach)
{
    // u runs from 0 to just under 1. In SWARM_A the first puppet sits at radius 200 with scale 0.4
    // and the last, at u = 74/75, at about 22 with scale 0.79. A count of 0 adds nothing and never
    // divides.
    for (int i = 0; i < swarm.count; ++i) {
        const float u = float(i) / float(swarm.count);
        const float angle = 2 * PI * effects::randomUnit();
        const float radius = swarm.outerRadius - swarm.radiusShrink * u;
        auto* puppet = new CutscenePuppet(
            {swarm.centreX + radius * std::cos(angle), swarm.centreY + radius * std::sin(angle), 0});
        if (bVariedApproach)
            puppet->approachSpeed = 0.75 + 0.5 * double(effects::randomUnit());
        const float scale = swarm.firstScale + swarm.scaleGrowth * u;
        puppet->scale = {scale, scale, 1};
        puppet->rotation = {0, 0, effects::randomUnit() * PI / 4 - PI / 8};
        puppet->updateVisuals();
        parent.addChild(puppet);
    }
}

std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> addCannon(OxaBase& stage, const char16_t* frameSet, float x)
{
    std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> cannon{new CutsceneLayerSprite(frameSet, 0),
                                                                  new CutsceneLayerSprite(frameSet, 1)};
    // Back before front: the child order is what lets a scene insert between the two.
    stage.addChild(cannon.first);
    stage.addChild(cannon.second);
    placeCannon(cannon, x, 0);
    return cannon;
}

void placeCannon(std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> cannon, float x, float y)
{
    for (CutsceneLayerSprite* layer : {cannon.first, cannon.second}) {
        layer->position = {x, y, 0};
        layer->updateVisuals();
    }
}

}  // namespace gromletGalaxy
