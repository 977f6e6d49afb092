/*
 * Scripts a swaying anchor and the stack members that can ride relative to it. The anchor has to
 * exist before its members, because their jump and their path steps both attach to it.
 */
#include "game/waves/VendingStack.h"

#include "game/core/Navigator.h"

namespace vending {

namespace {

constexpr float LAP_RATE = 0.125f;

}  // namespace

EnemyAnchor* spawnSwayingAnchor(const SwayingAnchor& spec)
{
    auto* anchor = formation::spawn<EnemyAnchor>(formation::inEnemyList());
    formation::Mover mover = formation::move(anchor);
    mover.angleMode(spec.angleMode).repeat(spec.releaseCount);
    if (spec.bEntry)
        mover.jumpTo(spec.entry.x, spec.entry.y, 0);
    // Leaving each side heading straight down and crossing to the other.
    const float d = spec.halfWidth;
    // Both points have a downward tangent, so the closed curve crosses itself in the middle.
    mover.bezier({.rate = LAP_RATE, .bClosed = true}, {{d, 0, 0, -d}, {-d, 0, 0, -d}}, {.fade = spec.fade});
    return anchor;
}

void appendPlaces(formation::Mover& member, const VendingStack& stack)
{
    // Every step ends after holdSeconds, which lets the next one pick up a changed index.
    const formation::StepOptions options = {
        .attach = stack.anchor, .fade = {CURVE_SINE_IN_OUT, stack.blendRate}, .lifetime = stack.holdSeconds};
    // The two steps match the repeat(2) in stackMember; change both together.
    for (int turn = 0; turn < 2; ++turn)
        member.followIndexed(stack.path, 0, 1.0f / float(stack.count), options);
}

void stackMember(Enemy& member, const VendingStack& stack, const Vec3& jump)
{
    formation::Mover mover = formation::move(&member);
    mover.repeat(2).jumpTo(jump.x, jump.y, 0, stack.anchor);
    appendPlaces(mover, stack);
}

}  // namespace vending
