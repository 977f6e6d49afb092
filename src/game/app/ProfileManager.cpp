#include "game/app/ProfileManager.h"

#include "game/app/StandIn.h"

namespace {

StandIn standIn(u"ProfileManager", u"the player profiles and Kestrov.pro");

}  // namespace

ProfileManager::ProfileManager()
{
    standIn.noteUse();
}

void ProfileManager::save()
{
    standIn.noteUse();
}
