/*
 * Places a shell at its navigator's point, turns it each tick and shows the damage stage as a
 * frame of the sheet named at construction.
 */
#include "game/enemies/SpinningDamageStage.h"

#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ResourceManager.h"
#include "game/core/Navigator.h"

SpinningDamageStage::SpinningDamageStage(const char16_t* sheetName)
{
    stageSheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, sheetName));
    // Each frame is one stage; without a usable sheet there is a single stage and
    // updateDamageStageSkin changes nothing.
    numDamageStages = stageSheet && !stageSheet->skins.empty() ? int32_t(stageSheet->skins.size()) : 1;
}

void SpinningDamageStage::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        position = navigator->position;
    }
    rotation.z += spin * float(dt);
    updateVisuals();
    EnemyDamageStage::tick(time, dt);
}

void SpinningDamageStage::updateDamageStageSkin()
{
    const auto frame = size_t(damageStage);
    if (!stageSheet || frame >= stageSheet->skins.size() || stageSheet->skins[frame] == pSkin)
        return;
    pSkin = stageSheet->skins[frame];
    updateVisuals();
}
