/*
 * Answers whether this peer shows the game, finds loaded textures and passes camera shakes to the
 * current game controller.
 */
#include "game/weapons/BossPresentation.h"

#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/GameClient.h"

namespace bossPresentation {

namespace {

template <class T>
T* findLoaded(const std::u16string& name)
{
    // An object of another type under this name also comes back as null, so callers have one case
    // to test.
    return dynamic_cast<T*>(OXA_OBJECTS->resourceManager->find(true, name));
}

}  // namespace

bool presents()
{
    const auto* client = dynamic_cast<const GameClient*>(THEROLE);
    return client && !client->bHeadless;
}

Texture* findTexture(const std::u16string& name)
{
    return findLoaded<Texture>(name);
}

void shakeScreen(float strength, double seconds)
{
    GameController* controller = GameController::current();
    if (presents() && controller)
        controller->rpc_local_shakeScreen(strength, seconds);
}

}  // namespace bossPresentation
