/*
 * Plays one-shot sounds and shakes the field, but only on a client that draws; elsewhere those
 * calls return at once. The hooks given to setFieldHooks supply the shake and the listener, and
 * either can be absent. Sounds are looked up by name, directly or through a group's pick.
 */
#include "game/effects/SoundAt.h"

#include "engine/base/Vec3.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/net/NetRole.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/PositionalSound.h"
#include "game/effects/SoundGroup.h"

#include <string>

namespace {

// Plain pointers, so that a hook set while the program starts never meets
// an unconstructed holder.
FieldHooks hooks;

// The channel is local, so nothing can change the sound after this returns. With low -0.1, high
// 0.1 and a draw of 0.75 the ratio is 1.05.
void playOnce(Sound* sound, const Vec3& at, float low, float high)
{
    if (!sound)
        return;
    SoundChannel channel(sound);
    channel.setFrequency(1.0f + low + (high - low) * effects::randomUnit());
    channel.setPan(PositionalSound::panAt(at.x));
    channel.play();
}

}  // namespace

bool isFieldPresented()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return role && role->isClient() && !role->bHeadless;
}

void playSoundAt(std::u16string_view name, const Vec3& at, float low, float high)
{
    if (!isFieldPresented())
        return;
    playOnce(dynamic_cast<Sound*>(OXA_OBJECTS->resourceManager->find(true, std::u16string(name))), at, low, high);
}

void playGroupAt(std::u16string_view group, const Vec3& at, float low, float high)
{
    if (!isFieldPresented())
        return;
    auto* sounds = dynamic_cast<SoundGroup*>(OXA_OBJECTS->resourceManager->find(true, std::u16string(group)));
    // A resource that is no SoundGroup ends up as a null sound, which playOnce ignores.
    playOnce(sounds ? sounds->pick() : nullptr, at, low, high);
}

void shakeField(float strength, double seconds)
{
    if (isFieldPresented() && hooks.shake)
        hooks.shake(strength, seconds);
}

void setFieldHooks(const FieldHooks& fieldHooks)
{
    hooks = fieldHooks;
}

FieldListener fieldListener()
{
    FieldListener listener;
    // The hook may have written to the listener before returning false, so the defaults are
    // restored.
    if (hooks.listener && !hooks.listener(listener))
        listener = FieldListener{};
    return listener;
}
