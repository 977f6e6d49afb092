/*
 * Builds a linked group of droids and food bubbles from a list of kinds. lineOf makes the list,
 * and spawnTrain turns each entry into an enemy that parks, waits for waitOf's delay, takes the
 * caller's ride and is then removed.
 */
#include "game/waves/SupplyTrain.h"

#include "game/enemies/Droid.h"
#include "game/enemies/FoodBubble.h"

namespace supply {

using namespace formation;

namespace {

Enemy* spawnMember(Member kind)
{
    if (kind == Member::BUBBLE) {
        const int32_t type = FoodBubble::randomFoodType();
        return construct<FoodBubble>(type);
    }
    Droid* droid = kind == Member::DROID_B ? static_cast<Droid*>(construct<DroidB>())
                                           : static_cast<Droid*>(construct<DroidA>());
    // Droids stay upright whichever way they fly.
    move(droid).angleMode(Navigator::ANGLE_NONE);
    return droid;
}

}  // namespace

std::vector<Member> lineOf(int32_t n, bool bClosingDroid, Member closingKind)
{
    // n must be at least 1, since front() needs an element. With n = 1 a closing droid replaces
    // the leader.
    std::vector<Member> members(size_t(n), Member::BUBBLE);
    members.front() = Member::DROID_A;
    if (bClosingDroid)
        members.back() = closingKind;
    return members;
}

double waitOf(const Train& train, int32_t j)
{
    // Five members, a closing droid and a spacing of 0.5 give waits of 0.5, 1.5, 2.0, 2.5 and 3.5
    // s.
    const int32_t last = int32_t(train.members.size()) - 1;
    if (j == 0)
        return train.spacing * (j + 1);
    if (j == last && train.members[size_t(j)] != Member::BUBBLE)
        return train.spacing * (j + 3);
    return train.spacing * (j + 2);
}

GroupLinked* spawnTrain(Place where, const Train& train, const Ride& ride)
{
    auto* group = spawn<GroupLinked>(where, train.limit);
    for (int32_t j = 0; j < int32_t(train.members.size()); ++j) {
        Enemy* member = spawnMember(train.members[size_t(j)]);
        place(*member, inGroup(group));
        Mover mover = move(member);
        mover.jumpTo(0, PARK_Y, 0).wait(waitOf(train, j));
        ride(mover);
        mover.kill();
    }
    return group;
}

}  // namespace supply
