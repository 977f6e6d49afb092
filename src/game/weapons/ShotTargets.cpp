#include "game/weapons/ShotTargets.h"

#include "engine/base/EngineCore.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/weapons/Bullet.h"

#include <algorithm>

namespace {

// The grids of this frame, one per hit list asked about; a new frame drops
// the older ones, and a list that went away is never matched again.
std::vector<std::unique_ptr<ShotTargets>>& cache()
{
    static std::vector<std::unique_ptr<ShotTargets>> grids;
    return grids;
}

}  // namespace

ShotTargets& ShotTargets::of(const OxaBase& hitList)
{
    const int frame = OXA_CORE->frameNumber;
    auto& grids = cache();
    std::erase_if(grids, [frame](const auto& grid) { return grid->frameNumber != frame || !grid->list.target; });
    for (const auto& grid : grids) {
        if (grid->list.target != &hitList)
            continue;
        // Circles registered since the grid was built (an enemy that splits
        // when a shot kills it) are found by the very next shot, as the walk
        // finds them.
        if (grid->lastNode.target != static_cast<OxaBase*>(hitList.lastChild))
            grid->rebuild(hitList, frame);
        return *grid;
    }
    grids.push_back(std::make_unique<ShotTargets>());
    grids.back()->rebuild(hitList, frame);
    return *grids.back();
}

void ShotTargets::rebuild(const OxaBase& hitList, int frame)
{
    list.set(const_cast<OxaBase*>(&hitList));
    lastNode.set(static_cast<OxaBase*>(hitList.lastChild));
    frameNumber = frame;
    maxRadius = 0;
    std::vector<CollisionCircle*> members;
    for (const BasicLink* link = hitList.firstChild; link; link = link->next) {
        auto* member = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
        members.push_back(member);
        if (member)
            maxRadius = std::max(maxRadius, member->worldRadius);
    }
    circles = std::make_unique<OxaBaseRef[]>(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        circles[i].set(members[i]);
    grid.build(members);
}

CollisionCircle* ShotTargets::circle(int index) const
{
    return static_cast<CollisionCircle*>(circles[size_t(index)].target);
}

CollisionCircle* ShotTargets::firstContaining(const Vec3& point, float extraRadius)
{
    grid.queryPoint(point.x, point.y, extraRadius, found);
    for (const int i : found) {
        CollisionCircle* candidate = circle(i);
        if (Bullet::counts(candidate) && candidate->containsPoint(point, extraRadius))
            return candidate;
    }
    return nullptr;
}

CollisionCircle* ShotTargets::nearestOnRay(const Vec3& start, float angle, float length, float halfWidth,
                                           float& best)
{
    // A ray meets circles whose centres lie up to a radius beyond its end.
    const Vec3 end = start + GameObject::angleToDirection(angle) * length;
    const float margin = halfWidth + maxRadius;
    grid.query(std::min(start.x, end.x) - margin, std::min(start.y, end.y) - margin,
               std::max(start.x, end.x) + margin, std::max(start.y, end.y) + margin, found);
    CollisionCircle* target = nullptr;
    for (const int i : found) {
        CollisionCircle* candidate = circle(i);
        float distance = 0;
        if (Bullet::counts(candidate) && candidate->rayHit(start, angle, length, halfWidth, false, &distance) &&
            distance < best) {
            best = distance;
            target = candidate;
        }
    }
    return target;
}
