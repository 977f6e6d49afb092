/*
 * Walks a table from head to tail and puts every member straight into the enemy list, each with
 * its own random start and its own wandering flight. What links them is the bubbles: from the
 * second member on, each new member is paired with the one before it, and the bubble sits on the
 * earlier one. Twelve members thus get eleven bubbles, and the last stays open to fire from the
 * start.
 */
#include "game/waves/WaveBubbleChain.h"

#include "engine/object/ObjectRegistry.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveBubbleChain, 0x8421EF62, Wave);
OXA_REGISTER_NAMED_RPC(WaveBubbleChain, local_createWave);

using namespace formation;

namespace {

enum class Link { SAUCER, GROMLET, CHICK };

struct LinkKind {
    Link link;
    // The radius of the bubble that sits on a member of this kind.
    float bubbleRadius;
    int32_t angleMode;
};

// The chain from its head to its tail.
constexpr LinkKind CHAIN[] = {
    {Link::SAUCER, 50, Navigator::ANGLE_BANK_QUARTER}, {Link::SAUCER, 50, Navigator::ANGLE_BANK_QUARTER},
    {Link::SAUCER, 50, Navigator::ANGLE_BANK_QUARTER}, {Link::SAUCER, 50, Navigator::ANGLE_BANK_QUARTER},
    {Link::GROMLET, 40, Navigator::ANGLE_BANK_HALF},   {Link::GROMLET, 40, Navigator::ANGLE_BANK_HALF},
    {Link::GROMLET, 40, Navigator::ANGLE_BANK_HALF},   {Link::GROMLET, 40, Navigator::ANGLE_BANK_HALF},
    {Link::CHICK, 30, Navigator::ANGLE_BANK_HALF},     {Link::CHICK, 30, Navigator::ANGLE_BANK_HALF},
    {Link::CHICK, 30, Navigator::ANGLE_BANK_HALF},     {Link::CHICK, 30, Navigator::ANGLE_BANK_HALF},
};

constexpr struct {
    int32_t gromletSkinFrame;
    // Fraction of the height above the middle: over the top edge.
    float startHeight;
    WanderSpec wander;
    // The bubbles in effect never pop by themselves.
    double firstPop;
    double shown;
    double popped;
} BUBBLE_CHAIN = {
    .gromletSkinFrame = 24,
    .startHeight = 0.6f,
    .wander = {.speed = 100, .bRate = false, .left = -0.9f, .top = 0.9f, .right = 0.9f, .bottom = -0.6f,
               .tangentLength = 200},
    .firstPop = 999.0,
    .shown = 999.0,
    .popped = 1.0,
};

Enemy* spawnLink(Link link)
{
    if (link == Link::SAUCER)
        return spawn<UfoSaucerGromlet>(inEnemyList());
    if (link == Link::CHICK)
        return spawn<Chick>(inEnemyList());
    // Whatever is neither a saucer nor a chick ends up here, so a new kind of link needs its own
    // test above or it becomes a gromlet.
    auto* gromlet = spawn<Gromlet>(inEnemyList());
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, BUBBLE_CHAIN.gromletSkinFrame);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    return gromlet;
}

}  // namespace

WaveBubbleChain::WaveBubbleChain() = default;

void WaveBubbleChain::local_createWave()
{
    // Null marks the head of the chain, which has no earlier member to put a bubble on.
    Enemy* before = nullptr;
    float beforeRadius = 0;
    for (const LinkKind& kind : CHAIN) {
        Enemy* member = spawnLink(kind.link);
        Mover mover = move(member);
        mover.angleMode(kind.angleMode).repeat(2);
        const PlayRect field = playRect();
        // The start is drawn across the full width and shifted to be centred: in a field 800 wide,
        // a draw of 200 gives -200. The generator is the synchronised one, so every peer must make
        // the same draws in the same order.
        const float x = THEROLE->netRandom.getF(field.width()) - 0.5f * field.width();
        // With a height of 600 the start lies at 360, 60 above the top edge.
        mover.jumpTo(x, BUBBLE_CHAIN.startHeight * field.height(), 0).wander(BUBBLE_CHAIN.wander);
        if (before) {
            // The radius is that of the member being covered, not of the new one: where the fourth
            // saucer meets the first gromlet, the bubble on the saucer has radius 50, not 40.
            auto* bubble = spawn<BubbleShield>(inEnemyList(), static_cast<OxaBase*>(member),
                                               static_cast<OxaBase*>(before), beforeRadius, BUBBLE_CHAIN.firstPop,
                                               BUBBLE_CHAIN.shown, BUBBLE_CHAIN.popped);
            // Position zero in the earlier member's frame keeps the bubble centred on it wherever
            // it wanders.
            move(bubble).jumpTo(0, 0, 0, before);
        }
        // Both values move on only after the bubble is built; done earlier, a member would be
        // paired with itself.
        before = member;
        beforeRadius = kind.bubbleRadius;
    }
}
