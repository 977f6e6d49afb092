/*
 * Builds a crab's arm as a chain of links and bends it joint by joint. Constructing the arm spawns
 * the armoured links into its own group, root first. Each frame the arm hands its matrix to its
 * first child and each link hands its own to the next, so a turn at the root carries all that
 * hangs on it. A bend order is split into one angle, delay and rate per link, and each link waits
 * out its delay in its own tick before it turns. Arms at negative x negate their angles in the
 * link, so callers give one set for both sides.
 */
#include "game/bosses/CrabTentacle.h"

#include "engine/base/Angles.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/Navigator.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"

#include <cmath>
#include <span>

OXA_REGISTER_CLASS_ID(CrabSegment, 0x309277CB, Enemy);
OXA_REGISTER_NAMED_RPC(CrabSegment, local_construct);
OXA_REGISTER_NAMED_RPC(CrabSegment, local_setTargetAngle);
OXA_REGISTER_CLASS_ID(CrabSegmentMetal, 0xD0E6CA1E, CrabSegment);
OXA_REGISTER_NAMED_RPC(CrabSegmentMetal, local_construct);
OXA_REGISTER_CLASS_ID(CrabTentacle, 0x3FF3AD08, EnemyGroup);
OXA_REGISTER_NAMED_RPC(CrabTentacle, local_construct);
OXA_REGISTER_NAMED_RPC(CrabTentacle, local_setJointAngles);

namespace {


// The armoured link's one circle, in its own frame.
constexpr struct {
    float x;
    float y;
    float radius;
} METAL_CIRCLE{-60, -2, 24};

// The armoured links of an arm by their number: where each sits in the
// frame of the one before it, its scale and the chain's scale at its joint.
struct LinkPlace {
    float x;
    float scale;
    float parentScale;
};
constexpr LinkPlace LINKS_OF_ONE[] = {{0, 0.75f, 1.0f}};
constexpr LinkPlace LINKS_OF_TWO[] = {{0, 1.0f, 1.0f}, {CrabTentacle::LINK_LENGTH, 0.75f, 1.0f}};
// The last number is the product of the scales before the link: 1.0 * 0.75 = 0.75 for the third.
// With its own 0.75 that link leaves 0.5625 for whatever hangs on it.
constexpr LinkPlace LINKS_OF_THREE[] = {
    {0, 1.0f, 1.0f}, {CrabTentacle::LINK_LENGTH, 0.75f, 1.0f}, {CrabTentacle::LINK_LENGTH, 0.75f, 0.75f}};

// Each next joint starts an eighth of the previous one's move later and
// moves in three quarters of its time.
constexpr double NEXT_JOINT_DELAY = 0.125;
constexpr double NEXT_JOINT_DURATION = 0.75;

}  // namespace

CrabSegment::CrabSegment() = default;

float CrabSegment::wrapAngle(float a)
{
    // fmod keeps the sign of its first operand, so a negative remainder needs a full turn added.
    // For -3 pi / 2: shifted is -pi / 2, the remainder becomes 3 pi / 2 and the result is pi / 2.
    const float shifted = a + PI;
    float wrapped = std::fmod(shifted, TWO_PI);
    if (shifted < 0)
        wrapped += TWO_PI;
    return wrapped - PI;
}

void CrabSegment::constructLink(float x, float y, float newScale, float newParentScale, bool mirrored)
{
    Enemy::local_construct();
    position = {x, y, 0};
    updateVisuals();
    setScaleXY(newScale);
    parentScale = newParentScale;
    bMirrored = mirrored;
}

void CrabSegment::local_construct(Half x, Half y, Unsent, Half newScale, Half newParentScale, bool mirrored)
{
    constructLink(x, y, newScale, newParentScale, mirrored);
}

void CrabSegment::local_setTargetAngle(Half newAngle, HalfDouble delay, Half newRate)
{
    // The rate takes hold at once, while the angle waits for the delay. A second order before the
    // delay has run out replaces the waiting angle and starts the wait anew.
    jointAngle.rate = newRate;
    targetDelay = delay;
    targetAngle = wrapAngle(bMirrored ? -newAngle : float(newAngle));
}

void CrabSegment::tick(double time, double dt)
{
    // A negative delay means that no angle is waiting. The count passes below zero once per order,
    // so setTarget is called once; a delay of 0 starts the turn in the next tick.
    if (targetDelay >= 0) {
        targetDelay -= dt;
        if (targetDelay < 0)
            jointAngle.setTarget(targetAngle, 0);
    }
    jointAngle.advance(dt);
    rotation.z = jointAngle.value;
    updateVisuals();
    // The next link hangs on this one; whatever else a host puts after it
    // is left alone.
    if (auto* next = dynamic_cast<Renderable*>(static_cast<OxaBase*>(this->next)))
        next->setPostMatrix(&xform);
    Enemy::tick(time, dt);
}

void CrabSegment::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    // The delay is a double but travels as a 16-bit float, so it goes through a copy. It is
    // written back only when reading, which keeps the sender's own value at full precision.
    float delay = float(targetDelay);
    packet.doFloat16(delay);
    if (!packet.bWriting)
        targetDelay = delay;
    packet.doFloat16(targetAngle);
    packet.doFloat16(parentScale);
    jointAngle.netSerializeContents(packet);
    packet.doBool(bMirrored);
}

void CrabSegmentMetal::local_construct(Half x, Half y, Unsent, Half newScale, Half newParentScale, bool mirrored)
{
    constructLink(x, y, newScale, newParentScale, mirrored);
    addBodyCircle(*this, METAL_CIRCLE.x, METAL_CIRCLE.y, METAL_CIRCLE.radius);
}

void CrabSegmentMetal::netPostReplicate()
{
    CrabSegment::netPostReplicate();
    // The skin's frame depends on the side, which is not known yet in the constructor.
    pSkin = findSkin(u"bossCrabTentacle", bMirrored ? 1 : 0);
    updateVisuals();
}

CrabTentacle::CrabTentacle()
{
    bCountsForStats = false;
    bPrimary = false;
    bSecondary = false;
}

void CrabTentacle::local_construct(Half x, Half y, Unsent z, Half heading, int32_t segmentCount)
{
    Enemy::local_construct();
    formation::move(this).jumpTo(x, y, heading);
    const bool bMirrored = x < 0;
    // Any count other than 1 to 3 leaves this empty, and the arm gets no armoured links.
    std::span<const LinkPlace> links;
    if (segmentCount == 1)
        links = LINKS_OF_ONE;
    else if (segmentCount == 2)
        links = LINKS_OF_TWO;
    else if (segmentCount == 3)
        links = LINKS_OF_THREE;
    // The order in the group is the order in the chain: tick passes matrices along it and
    // segments() numbers the joints by it.
    for (const LinkPlace& link : links)
        formation::spawn<CrabSegmentMetal>(formation::inGroup(this), link.x, 0.0f, z, link.scale, link.parentScale,
                                           bMirrored);
}

CrabTentacle::JointTiming CrabTentacle::jointTiming(int index, float rate)
{
    // The rate must be above 0. At rate 1 the root moves from 0 to 1 s, the next joint from 0.125
    // to 0.875 s and the third from 0.21875 to 0.78125 s, so the outer joints start later but
    // finish earlier.
    JointTiming timing{0, 1.0 / double(rate)};
    for (int i = 0; i < index; ++i) {
        timing.delay += NEXT_JOINT_DELAY * timing.duration;
        timing.duration *= NEXT_JOINT_DURATION;
    }
    return timing;
}

void CrabTentacle::local_setJointAngles(Half a0, Half a1, Half a2, Half a3, Half rate)
{
    const std::vector<CrabSegment*> links = segments();
    const int n = int(links.size());
    for (int i = 0; i < n; ++i) {
        // Timing counts from the root but angles count from the tip. In an arm of three links the
        // root takes a2 and a3 goes unused; in one of four the root takes a3.
        const int fromTip = n - 1 - i;
        const float angle = fromTip == 0 ? a0 : fromTip == 1 ? a1 : fromTip == 2 ? a2 : a3;
        const JointTiming timing = jointTiming(i, rate);
        links[size_t(i)]->rpc_local_setTargetAngle(angle, timing.delay, float(1.0 / timing.duration));
    }
}

std::vector<CrabSegment*> CrabTentacle::segments() const
{
    std::vector<CrabSegment*> links;
    for (BasicLink* link = firstChild; link; link = link->next) {
        // Children that are not links are skipped, so an index into the result counts joints, not
        // group members.
        if (auto* segment = dynamic_cast<CrabSegment*>(static_cast<OxaBase*>(link)))
            links.push_back(segment);
    }
    return links;
}

// The boss has given the arm its world matrix; the root link hangs on the
// arm's own.
void CrabTentacle::tick(double time, double dt)
{
    if (auto* root = static_cast<Renderable*>(static_cast<OxaBase*>(firstChild)))
        root->setPostMatrix(&xform);
    EnemyGroup::tick(time, dt);
}
