#include "game/weapons/SoundAt.h"

#include "engine/base/Vec3.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/PositionalSound.h"
#include "game/effects/SoundGroup.h"
#include "game/weapons/Presentation.h"

#include <string>

void playGroupAt(std::u16string_view group, const Vec3& at, float low, float high)
{
    if (!weaponsPresented())
        return;
    auto* sounds = dynamic_cast<SoundGroup*>(OXA_OBJECTS->resourceManager->find(false, std::u16string(group)));
    Sound* sound = sounds ? sounds->pick() : nullptr;
    if (!sound)
        return;
    SoundChannel channel(sound);
    channel.setFrequency(1.0f + low + (high - low) * effects::randomUnit());
    channel.setPan(PositionalSound::panAt(at.x));
    channel.play();
}
