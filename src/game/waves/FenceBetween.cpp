/*
 * Builds a fence from its two posts and a rhythm, whose times are kept as doubles and narrowed to
 * float here.
 */
#include "game/waves/FenceBetween.h"

#include "game/enemies/FormationScript.h"

namespace fencing {

Fence* between(Enemy& postA, Enemy& postB, const Rhythm& rhythm)
{
    return formation::create<Fence>([&](Fence& fence) {
        fence.rpc_local_construct(&postA, &postB, rhythm.postRadius, float(rhythm.onTime), float(rhythm.offTime),
                                  float(rhythm.firstDelay), rhythm.scale);
    });
}

}  // namespace fencing
