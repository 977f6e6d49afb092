/*
 * Gathers the host's live enemies by walking the tree of containers and groups, and brings them
 * down by calling their death handler directly, without a shot. A group comes before its members
 * in the list.
 */
#include "harness/ShootDown.h"

#include "engine/media/EngineMedia.h"
#include "engine/net/NetRole.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/EnemyGroup.h"
#include "harness/HeadlessGame.h"

namespace {

void collectTargets(OxaBase& container, std::vector<Enemy*>& found)
{
    for (BasicLink* link = container.firstChild; link; link = link->next) {
        auto* object = static_cast<OxaBase*>(link);
        if (auto* group = dynamic_cast<EnemyGroup*>(object)) {
            // A boss built as a group has a body of its own to shoot.
            if (group->isAlive())
                found.push_back(group);
            // The members are searched whether or not the group itself is alive, since most of
            // what there is to shoot may sit inside it.
            collectTargets(*group, found);
            continue;
        }
        auto* enemy = dynamic_cast<Enemy*>(object);
        if (enemy && !dynamic_cast<EnemyAnchor*>(enemy) && !dynamic_cast<BubbleShield*>(enemy) && enemy->isAlive())
            found.push_back(enemy);
    }
}

}  // namespace

std::vector<Enemy*> targetsInField(NetRole& host)
{
    std::vector<Enemy*> found;
    collectTargets(*HeadlessGame::rootOf(host)->gameController->enemies, found);
    return found;
}

int shootDownTargets(NetRole& host)
{
    RoleScope scope(host);
    // The deaths run with the host's own context current; the one before is put back for whatever
    // runs next.
    OxaBase* saved = OXA_MEDIA->currentContext;
    OXA_MEDIA->currentContext = HeadlessGame::rootOf(host)->gameController->blenderContext;
    // The list is complete before the first death, so the walk never meets a tree that a death has
    // changed.
    const std::vector<Enemy*> targets = targetsInField(host);
    for (Enemy* enemy : targets)
        enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    OXA_MEDIA->currentContext = saved;
    return int(targets.size());
}
