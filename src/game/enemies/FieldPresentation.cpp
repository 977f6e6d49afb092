/*
 * Passes sounds and the question of whether this peer presents the game on to the weapons' code,
 * and shakes cameras only where it does and a controller exists.
 */
#include "game/enemies/FieldPresentation.h"

#include "game/core/GameController.h"
#include "game/weapons/Presentation.h"

#include <string>

bool isFieldPresented()
{
    return weaponsPresented();
}

void playSoundAt(std::u16string_view name, const Vec3& at, float low, float high)
{
    playShotSound(name, at, low, high);
}

void shakeField(float strength, double seconds)
{
    GameController* controller = GameController::current();
    if (isFieldPresented() && controller)
        controller->shakeCameras(strength, seconds);
}
