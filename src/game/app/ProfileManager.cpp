#include "game/app/ProfileManager.h"

#include "game/app/StandIn.h"

ProfileManager::ProfileManager()
{
    noteStandIn(u"ProfileManager");
}

void ProfileManager::save()
{
    noteStandIn(u"ProfileManager");
}
