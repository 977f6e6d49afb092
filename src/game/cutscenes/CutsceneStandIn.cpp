/*
 * Finishes a scene on its first tick after noting, in a fixed table of records, that the scene of
 * that name was used.
 */
#include "game/cutscenes/CutsceneStandIn.h"

#include "engine/base/ErrorManager.h"

#include <array>

namespace {

// The # operator makes the scene's name a string and u"" makes it UTF-16, so the class itself need
// not be declared.
#define KESTROV_SCENE_STAND_IN(scene) StandIn(u"" #scene, u"the story scene is not written yet: it ends at once.")

std::array records = {
    KESTROV_SCENE_STAND_IN(CutsceneReturnToGromletGalaxy),
    KESTROV_SCENE_STAND_IN(CutsceneBurgerHQ),
    KESTROV_SCENE_STAND_IN(CutsceneMilkyWay),
    KESTROV_SCENE_STAND_IN(CutsceneSolarSystem),
};

#undef KESTROV_SCENE_STAND_IN

StandIn& recordOf(std::u16string_view name)
{
    for (StandIn& record : records) {
        if (record.name == name)
            return record;
    }
    // Nothing is returned after this, so OXA_FATAL must not come back.
    OXA_FATAL(u"No stand-in for the scene '%s'.", std::u16string(name));
}

}  // namespace

CutsceneStandIn::CutsceneStandIn(std::u16string_view name) : name(name)
{
    recordOf(name).noteUse();
}

void CutsceneStandIn::tickContents(double time, double dt)
{
    // Set before the base tick, which thus already sees the scene as finished.
    bFinished = true;
    CutsceneScene::tickContents(time, dt);
}
