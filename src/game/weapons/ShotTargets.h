#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBaseRef.h"
#include "game/core/CollisionGrid.h"

#include <memory>
#include <vector>

class CollisionCircle;
class OxaBase;

// The enemies' circles as the player shots of one frame see them: a grid
// over the hit list, built at the first shot's question of a frame (the
// enemies have moved by then; the shots tick after them) and again at the
// first question after circles join the list. Each answer is the one a walk
// over the whole list in list order would give, so the host decides the
// same hits, only sooner. The circles are held by weak references: an
// enemy that dies during the frame drops out at once.
class ShotTargets {
public:
    // The targets of the hit list for the engine's current frame.
    static ShotTargets& of(const OxaBase& hitList);

    // The first counting circle in list order that contains the point grown
    // by the extra radius.
    CollisionCircle* firstContaining(const Vec3& point, float extraRadius);
    // The counting circle that a ray of the half width meets first within
    // the length; on equal distances the earlier in the list. The distance
    // is left in best.
    CollisionCircle* nearestOnRay(const Vec3& start, float angle, float length, float halfWidth, float& best);

private:
    void rebuild(const OxaBase& hitList, int frame);
    CollisionCircle* circle(int index) const;

    OxaBaseRef list;
    // The list's last node when the grid was built: nodes are appended.
    OxaBaseRef lastNode;
    int frameNumber = -1;
    float maxRadius = 0;
    std::unique_ptr<OxaBaseRef[]> circles;
    CollisionGrid grid;
    std::vector<int> found;
};
