/*
 * Finds skins, sounds and streams by name through the resource manager. Both play functions ask
 * presentsGame first, so a peer that shows nothing does no lookup.
 */
#include "game/core/GameResources.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundStream.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameClient.h"

#include <string>

Skin* findSkin(std::u16string_view texture, int frame)
{
    const std::u16string name(texture);
    auto* found = dynamic_cast<Texture*>(OXA->resourceManager->find(true, name));
    // The null test comes first because the size test reads the texture: with 4 skins, frames 0 to
    // 3 pass, while 4 or -1 is fatal.
    if (!found || frame < 0 || size_t(frame) >= found->skins.size())
        OXA_FATAL(u"Could not find resource '%s'.", formatString(u"%s:%d", name, frame));
    return found->skins[size_t(frame)];
}

bool presentsGame()
{
    // A role of another class casts to null and counts as not presenting.
    const auto* client = dynamic_cast<const GameClient*>(THEROLE);
    return client && !client->bHeadless;
}

void playGameSound(std::u16string_view name)
{
    if (!presentsGame())
        return;
    if (auto* sound = dynamic_cast<Sound*>(OXA->resourceManager->find(true, std::u16string(name))))
        sound->play();
}

void playGameStream(std::u16string_view name)
{
    if (!presentsGame())
        return;
    if (auto* stream = dynamic_cast<SoundStream*>(OXA->resourceManager->find(true, std::u16string(name))))
        stream->play(0);
}
