/*
 * Chooses a random member of a list of sounds and spaces the group's picks in time. add() copies
 * the group's interval into the sound, and pick() relies on that copy when it marks a sound as
 * just played. Later changes to the group's interval do not reach sounds already added.
 */
#include "game/effects/SoundGroup.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/Sound.h"

namespace {

// A member node holds one sound of the group.
class SoundGroupMember : public OxaBase {
public:
    explicit SoundGroupMember(Sound* sound) : sound(sound) {}

    Sound* sound;
};

}  // namespace

SoundGroup::SoundGroup(double minInterval) : minInterval(minInterval)
{
}

void SoundGroup::add(Sound* sound)
{
    members.addChild(new SoundGroupMember(sound));
    sound->minInterval = minInterval;
}

Sound* SoundGroup::member(int index) const
{
    BasicLink* node = members.firstChild;
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    return node ? static_cast<SoundGroupMember*>(node)->sound : nullptr;
}

Sound* SoundGroup::pick()
{
    if (!members.firstChild)
        assertionFailed(u"Assertion failed.", "!sounds.isEmpty()", "SoundGroup::pick", __FILE__, __LINE__);
    const int count = memberCount();
    BasicLink* chosen = members.firstChild;
    for (int i = oxaRandom() % count; i > 0; --i)
        chosen = chosen->next;
    // Stepping to the neighbour, wrapping at the end, replaces a second draw: with three members,
    // drawing the last one again gives the first.
    if (count > 2 && chosen == lastPick)
        chosen = chosen->next ? chosen->next : members.firstChild;
    lastPick = static_cast<OxaBase*>(chosen);

    Sound* sound = static_cast<SoundGroupMember*>(chosen)->sound;
    const double now = OXA_MEDIA->getTime();
    // An early pick leaves lastPickTime alone, so a burst of calls does not postpone the next
    // allowed play.
    if (now >= lastPickTime + minInterval)
        lastPickTime = now;
    else
        sound->lastPlayTime = lastPickTime;
    return sound;
}
