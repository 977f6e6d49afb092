#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/menu/MenuFixture.h"

// The loaded game with a story scene shown as a screen of its own, stepped
// at 60 frames a second.
class CutsceneTest : public MenuTest {
protected:
    // The screen stack deletes the scene when it finishes.
    template <class Scene>
    Scene& play(Scene* scene)
    {
        scene->bOwned = true;
        return show(scene);
    }

    // Steps until the scene's clock reaches the time.
    void runTo(const CutsceneScene& scene, double seconds)
    {
        while (scene.time < seconds)
            step();
    }
};
