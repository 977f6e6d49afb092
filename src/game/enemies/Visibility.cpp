/*
 * Keeps calcVisibility's answer in the object itself, with visibilityFrame recording the frame it
 * was worked out in.
 */
#include "game/enemies/Visibility.h"

#include "engine/base/EngineCore.h"
#include "game/core/GameObject.h"

bool isVisibleNow(GameObject& object)
{
    if (!object.bHidden && object.visibilityFrame != OXA_CORE->frameNumber) {
        object.calcVisibility();
        object.visibilityFrame = OXA_CORE->frameNumber;
    }
    return object.bVisible;
}
