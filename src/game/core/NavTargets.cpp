/*
 * Moves objects by the concrete motions a navigator can queue: standing, spinning, flying
 * straight, riding a shared path, or following a curve or line of their own. Setter calls store
 * the parameters, local_start turns them and the object's standing place into starting values, and
 * step then updates the local place and heading tick by tick. Peers repeat the same arithmetic,
 * while deletions and spin corrections come from the host. Timed motions share a progress t whose
 * rate startOver derives from speed and length, so the path or end must be known before it runs.
 * Serialisers call their base first and use one field order for reading and writing.
 */
#include "game/core/NavTargets.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/StateCopy.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/core/Navigator.h"
#include "game/core/SharedPath.h"
#include "game/effects/DebugLines.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(NavTargetPoint, 0x5C4B5836, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetPoint, local_setPosition);
OXA_REGISTER_CLASS_ID(NavTargetWait, 0xCC8202A1, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetWait, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetWait, local_setDuration);
OXA_REGISTER_CLASS_ID(NavTargetSpin, 0xCC8010E6, NavTargetWait);
OXA_REGISTER_NAMED_RPC(NavTargetSpin, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetSpin, local_setSpinRate);
OXA_REGISTER_NAMED_RPC(NavTargetSpin, local_setSpinAngle);
OXA_REGISTER_CLASS_ID(NavTargetAttack, 0xC3194724, NavTargetWait);
OXA_REGISTER_NAMED_RPC(NavTargetAttack, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetAttack, local_setAttackKind);
OXA_REGISTER_CLASS_ID(NavTargetKill, 0xCC7B9078, NavTarget);
OXA_REGISTER_CLASS_ID(NavTargetVelocity, 0xBB98A03B, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetVelocity, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetVelocity, local_setVelocity);
OXA_REGISTER_CLASS_ID(NavTargetPathFollow, 0x1E09DB2C, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetPathFollow, local_setPath);
OXA_REGISTER_CLASS_ID(NavTargetPathFollowIndexed, 0xC193DA6D, NavTargetPathFollow);
OXA_REGISTER_NAMED_RPC(NavTargetPathFollowIndexed, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetPathFollowIndexed, local_setPath);
OXA_REGISTER_CLASS_ID(NavTargetPathTraverse, 0x817C6505, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetPathTraverse, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetPathTraverse, local_setPath);
OXA_REGISTER_NAMED_RPC(NavTargetPathTraverse, local_setReversed);
OXA_REGISTER_CLASS_ID(NavTargetLissajous, 0x76E022E9, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetLissajous, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetLissajous, local_setFigure);
OXA_REGISTER_CLASS_ID(NavTargetTimed, 0x5C907FBF, NavTarget);
OXA_REGISTER_NAMED_RPC(NavTargetTimed, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetTimed, local_setSpeed);
OXA_REGISTER_NAMED_RPC(NavTargetTimed, local_setEasing);
OXA_REGISTER_CLASS_ID(NavTargetBezier, 0xC4626CCD, NavTargetTimed);
OXA_REGISTER_NAMED_RPC(NavTargetBezier, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetBezier, local_setPathStyle);
OXA_REGISTER_NAMED_RPC(NavTargetBezier, local_addPoint);
OXA_REGISTER_NAMED_RPC(NavTargetBezier, local_closePath);
OXA_REGISTER_CLASS_ID(NavTargetBezierWobble, 0x0EE6ED88, NavTargetBezier);
OXA_REGISTER_NAMED_RPC(NavTargetBezierWobble, local_setWobble);
OXA_REGISTER_CLASS_ID(NavTargetRandomPath, 0xC81AD51A, NavTargetBezier);
OXA_REGISTER_NAMED_RPC(NavTargetRandomPath, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetRandomPath, local_setArea);
OXA_REGISTER_CLASS_ID(NavTargetLine, 0xCC7C1D14, NavTargetTimed);
OXA_REGISTER_NAMED_RPC(NavTargetLine, local_start);
OXA_REGISTER_NAMED_RPC(NavTargetLine, local_setEnd);

namespace {


// Bounds larger than this are world units rather than fractions of the
// half field.
constexpr float ABSOLUTE_BOUND = 10;

// Guards the effects that one peer must decide for the others; the motion itself runs without this
// test.
bool onHost()
{
    return THEROLE->isServer();
}

// The debug views draw a path as a strip of these many points, grey at its
// start and white at its end.
constexpr int DEBUG_POINTS = 32;
constexpr uint32_t DEBUG_START = 0xFF808080;
constexpr uint32_t DEBUG_END = 0xFFFFFFFF;

void drawSharedPath(const SharedPath* path)
{
    if (path)
        drawDebugStrip(path->path.samples(DEBUG_POINTS), DEBUG_START, DEBUG_END);
}

Vec3 directionOf(float angle)
{
    return {std::cos(angle), std::sin(angle), 0};
}

}  // namespace

void NavTargetPoint::local_setPosition(Half x, Half y, Unsent z, Half angle)
{
    localPosition = {x, y, z};
    localAngle = angle;
}

void NavTargetWait::local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach)
{
    holdStart(x, y, z, angle, attach);
}

// A spinner that never jumped starts from no anchor, at the origin: it keeps
// the frame it was attached to and turns about that frame's centre, so a
// group can turn in place on its parent group.
void NavTargetSpin::local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach)
{
    // Only a start without an attach object on a step that already has one skips the base call.
    // That call would pass the null on to local_setAttachObject and so detach the spinner.
    if (attach || !attached()) {
        NavTargetWait::local_start(x, y, z, angle, attach);
        return;
    }
    localPosition = {x, y, z};
    localAngle = angle;
}

void NavTargetSpin::step(double, double dt)
{
    localAngle = normaliseAngle(localAngle + spinRate * float(dt));
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    // Sent on ticks whose count is a multiple of 100, and only once the role has ticked. The call
    // goes to clients only, so the host's own angle is not rounded by it.
    if (onHost() && role && role->bTicked && role->tickCount % CORRECTION_TICKS == 0)
        rpc_local_setSpinAngle(localAngle);
}

void NavTargetSpin::netSerializeContents(Packet& packet)
{
    NavTargetWait::netSerializeContents(packet);
    packet.doFloat16(spinRate);
}

void NavTargetSpin::listPeerValues(PeerValues& values) const
{
    NavTargetWait::listPeerValues(values);
    // The angle is listed as this peer's own, because between corrections it may differ from the
    // other peers' by rounding.
    values.own(localAngle);
}

void NavTargetAttack::local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach)
{
    // The place is held before the attack is requested, so the step already stands in its frame
    // when the object acts. The request needs a navigator with an owner; without one the step is a
    // plain wait.
    NavTargetWait::local_start(x, y, z, angle, attach);
    // Every peer starts the step in the same frame and makes the attack
    // itself: a call from the host alone would not be sent from here.
    if (GameObject* object = movedObject())
        object->requestAttack(x, y, z, attackKind);
}

void NavTargetAttack::netSerializeContents(Packet& packet)
{
    NavTargetWait::netSerializeContents(packet);
    packet.doInt(attackKind);
}

// The object stands to its end where it stood: one left at this step's
// own origin, the field's centre, would show there on a client until the
// host's deletion arrives, and a fence to it would sweep across the field.
void NavTargetKill::local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach)
{
    holdStart(x, y, z, angle, attach);
}

// Clients skip this and keep the object where local_start held it. The flag is set on the first
// tick, since the step waits for no lifetime.
void NavTargetKill::step(double, double)
{
    GameObject* object = movedObject();
    if (onHost() && object)
        object->bDead = true;
}

void NavTargetVelocity::local_start(Half x, Half y, Unsent z, Half, GameObject*)
{
    localPosition = {x, y, z};
    // The heading follows the flight and replaces the one handed in. It is worked out once, here,
    // so a velocity set later changes the course but not the heading. Zero velocity gives the
    // angle 0.
    localAngle = std::atan2(velocity.y, velocity.x);
}

void NavTargetVelocity::step(double, double dt)
{
    localPosition = localPosition + velocity * float(dt);
    GameObject* object = movedObject();
    if (bRemoveWhenOutside && onHost() && object && hasLeftTheField(*object))
        object->bDead = true;
}

// Tells whether the object is out of sight, beyond a side of the field, and not flying back
// towards it. Both tests are needed: an object may be placed outside in order to fly in, and must
// survive until it has crossed.
bool NavTargetVelocity::hasLeftTheField(const GameObject& object)
{
    auto& seen = const_cast<GameObject&>(object);
    // Visibility is worked out at most once a frame; the stored frame number lets a later caller
    // in the same frame reuse it. A hidden object is not recalculated and keeps the bVisible it
    // has.
    if (!seen.bHidden && seen.visibilityFrame != OXA_CORE->frameNumber) {
        seen.calcVisibility();
        seen.visibilityFrame = OXA_CORE->frameNumber;
    }
    const FieldRect* field = object.playField();
    if (object.bVisible || !field)
        return false;
    const Vec3& p = localPosition;
    // One side is enough. With right at 20, an object at x 21 flying at -1 is coming back and
    // stays, while at +1 it has left. A velocity of 0 along the axis counts as leaving, because
    // the object would never return across that side.
    return (p.x > field->right && velocity.x >= 0) || (p.x < field->left && velocity.x <= 0) ||
           (p.y > field->top && velocity.y >= 0) || (p.y < field->bottom && velocity.y <= 0);
}

void NavTargetVelocity::netSerializeContents(Packet& packet)
{
    NavTarget::netSerializeContents(packet);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    packet.doBool(bRemoveWhenOutside);
    if (!packet.bWriting)
        velocity.z = 0;
}

void NavTargetVelocity::local_setVelocity(Half vx, Half vy, Unsent vz, bool bRemove)
{
    velocity = {vx, vy, vz};
    bRemoveWhenOutside = bRemove;
}

void NavTargetPathFollow::step(double, double)
{
    // The offset stays fixed, so the movement comes from the shared path itself. Without a path
    // the last place and heading are kept.
    if (const SharedPath* shared = getPath())
        localPosition = shared->pointAt(offset, &localAngle);
}

void NavTargetPathFollow::netSerializeContents(Packet& packet)
{
    NavTarget::netSerializeContents(packet);
    SharedPath* shared = getPath();
    packet.doObject(shared);
    packet.doFloat16(offset);
    if (!packet.bWriting)
        path.set(shared);
}

void NavTargetPathFollow::render()
{
    drawSharedPath(getPath());
}

SharedPath* NavTargetPathFollow::getPath() const
{
    return static_cast<SharedPath*>(path.target);
}

void NavTargetPathFollow::local_setPath(SharedPath* newPath, Half newOffset)
{
    path.set(newPath);
    offset = newOffset;
}

// Ranks the object among its siblings and turns the rank into an offset. Dead and inactive members
// before it are not counted, so those left close the gaps. With a base of 0.1 and a step of 0.05,
// the third live member has index 2 and rides at 0.2. Without an object or a group the index is 0
// and the base applies.
void NavTargetPathFollowIndexed::local_start(Half, Half, Unsent, Half, GameObject*)
{
    int index = 0;
    const GameObject* object = movedObject();
    const BasicLink* group = object ? object->parent : nullptr;
    for (const BasicLink* member = group ? group->firstChild : nullptr; member; member = member->next) {
        if (member == object)
            break;
        if (!member->bDead && !member->bInactive)
            ++index;
    }
    offset = baseOffset + offsetStep * float(index);
}

void NavTargetPathFollowIndexed::netSerializeContents(Packet& packet)
{
    // The base sends the offset already worked out, so a peer reading this state need not count
    // the group again, which may have changed since the start.
    NavTargetPathFollow::netSerializeContents(packet);
    packet.doFloat16(baseOffset);
    packet.doFloat16(offsetStep);
}

void NavTargetPathFollowIndexed::local_setPath(SharedPath* newPath, Half newBaseOffset, Half newOffsetStep)
{
    path.set(newPath);
    baseOffset = newBaseOffset;
    offsetStep = newOffsetStep;
    // The real offset depends on the group as it stands at the start, so it is left at 0 until
    // local_start fills it in.
    offset = 0;
}

void NavTargetPathTraverse::local_start(Half, Half, Unsent, Half, GameObject*)
{
    // The value is put at from before the target is set, so the run begins there and not where an
    // earlier one stopped. The path, range, curve and rate must have been set by then.
    parameter.setValue(from);
    parameter.setTarget(to, 0);
}

void NavTargetPathTraverse::step(double, double dt)
{
    parameter.advance(dt);
    if (const SharedPath* shared = getPath())
        localPosition = shared->pointAt(parameter.value, &localAngle);
    if (bReversed)
        localAngle += PI;
    // Tested after the object has been placed, so the tick that completes the run still puts it at
    // the parameter's final value.
    if (parameter.progress >= 1)
        bFinished = true;
}

void NavTargetPathTraverse::netSerializeContents(Packet& packet)
{
    NavTarget::netSerializeContents(packet);
    SharedPath* shared = getPath();
    packet.doObject(shared);
    if (!packet.bWriting)
        path.set(shared);
    parameter.netSerializeContents(packet);
    packet.doFloat16(from);
    packet.doFloat16(to);
    packet.doBool(bReversed);
    // The path's curve is set by a call that every peer runs: a peer that
    // joins later takes it from its first full state. Play copies leave it
    // out, as older recordings do.
    if (packet.bWholeValues)
        doCurve(packet, parameter.curve);
}

void NavTargetPathTraverse::render()
{
    drawSharedPath(getPath());
}

SharedPath* NavTargetPathTraverse::getPath() const
{
    return static_cast<SharedPath*>(path.target);
}

void NavTargetPathTraverse::local_setPath(SharedPath* newPath, Half newFrom, Half newTo, int32_t curve, Half rate)
{
    path.set(newPath);
    from = newFrom;
    to = newTo;
    parameter.curve = curve;
    parameter.rate = rate;
}

void NavTargetLissajous::local_start(Half x, Half y, Unsent z, Half angle, GameObject*)
{
    phase = startPhase;
    // The handed-in point becomes the centre, and step measures from it on each tick, so rounding
    // in the position does not build up.
    centre = {x, y, z};
    localAngle = angle;
    // The size runs from 1 towards 0 at the rate given to local_setFigure.
    amplitude.setValue(1);
    amplitude.setTarget(0, 0);
}

void NavTargetLissajous::step(double, double dt)
{
    amplitude.advance(dt);
    phase = wrapUnit(phase + cycleRate * float(dt));
    // The quarter shift makes phase 0 begin at the centre: u is -0.25, where cos(-1.5 PI) and
    // sin(-PI) are both 0, so the object does not jump. At phase 0.25 it stands a full radius out
    // along x.
    const float u = phase - 0.25f;
    // One unit of phase holds three whole cycles in x and two in y, so wrapping the phase by 1
    // lands on the same point of the figure.
    const Vec3 figure(std::cos(6 * PI * u), std::sin(4 * PI * u), 0);
    localPosition = centre + figure * (amplitude.value * radius);
}

void NavTargetLissajous::netSerializeContents(Packet& packet)
{
    NavTarget::netSerializeContents(packet);
    packet.doFloat16(centre.x);
    packet.doFloat16(centre.y);
    packet.doFloat16(radius);
    packet.doFloat16(cycleRate);
    amplitude.netSerializeContents(packet);
    packet.doFloat16(startPhase);
    packet.doFloat16(phase);
    if (!packet.bWriting)
        centre.z = 0;
}

void NavTargetLissajous::local_setFigure(Half newRadius, Half newCycleRate, Half easeRate, Half newStartPhase)
{
    radius = newRadius;
    cycleRate = newCycleRate;
    amplitude.rate = easeRate;
    startPhase = newStartPhase;
    // The step lasts as long as the shrinking: an ease rate of 0.5 gives two seconds. A rate of 0
    // would divide by zero, so it leaves the lifetime as it was.
    if (easeRate != 0)
        local_setLifetime(1 / easeRate);
}

void NavTargetTimed::local_start(Half, Half, Unsent, Half, GameObject*)
{
    t = 0;
}

void NavTargetTimed::step(double, double dt)
{
    t += rate * float(dt);
    if (t >= 1)
        bFinished = true;
    // Clamping keeps a large last tick from carrying the motion past its end. It also holds a
    // negative rate at 0, where the step would not finish by progress.
    t = std::clamp(t, 0.0f, 1.0f);
}

void NavTargetTimed::netSerializeContents(Packet& packet)
{
    NavTarget::netSerializeContents(packet);
    packet.doBool(bRate);
    packet.doFloat16(speed);
    packet.doFloat16(rate);
    packet.doFloat16(t);
    doCurve(packet, easing);
}

void NavTargetTimed::local_setSpeed(Half newSpeed, bool bNewRate)
{
    speed = newSpeed;
    bRate = bNewRate;
}

float NavTargetTimed::eased() const
{
    return InterpolatedValue::interpolate(easing, 0, 1, t);
}

// Resets the progress and fixes its rate for the whole run, so a speed set afterwards has no
// effect until the next start. As a distance speed, 4 over a length of 8 gives a rate of 0.5 and a
// run of two seconds; with bRate set, 4 is the rate itself and the length is ignored.
void NavTargetTimed::startOver(float length)
{
    t = 0;
    if (bRate) {
        rate = speed;
    } else if (length > 0) {
        rate = speed / length;
    } else {
        // Without a length there is nothing to divide by. The step is marked finished before its
        // first tick, so the queue is not held up by it.
        rate = 0;
        bFinished = true;
    }
}

void NavTargetBezier::local_start(Half, Half, Unsent, Half, GameObject*)
{
    // The length is read once, so points added later lengthen the path but not the time taken: the
    // rate stays that of the shorter one.
    startOver(path.length);
}

void NavTargetBezier::step(double time, double dt)
{
    NavTargetTimed::step(time, dt);
    // Progress is eased first and then scaled to a distance along the path: on a length of 8, an
    // eased value of 0.25 asks for the point at 2. An empty path leaves the object where it is.
    if (!path.isEmpty())
        localPosition = path.evaluateStyle(eased() * path.length, &localAngle);
}

void NavTargetBezier::netSerializeContents(Packet& packet)
{
    NavTargetTimed::netSerializeContents(packet);
    path.netSerializeContents(packet);
    BezierPath::doStyle(packet, pathStyle);
}

// Chords with the curve's headings show the curve itself beneath the path.
void NavTargetBezier::render()
{
    if (pathStyle == BezierPath::STYLE_CHORDS_BEZIER_HEADINGS)
        path.render();
    drawDebugStrip(path.samples(DEBUG_POINTS), DEBUG_START, DEBUG_END, attachSpace());
}

// Reading a state fills pathStyle, while the path keeps a style of its own. Copying it here brings
// the two in line, as local_setPathStyle does on a live call.
void NavTargetBezier::netPostReplicate()
{
    path.style = pathStyle;
}

void NavTargetBezier::local_setPathStyle(int32_t style)
{
    pathStyle = style;
    path.style = style;
}

void NavTargetBezier::local_addPoint(Half x, Half y, Unsent z, Half tangentX, Half tangentY, Unsent tangentZ)
{
    path.addPoint({x, y, z}, {tangentX, tangentY, tangentZ});
}

void NavTargetBezier::local_closePath()
{
    path.close();
}

void NavTargetBezierWobble::step(double time, double dt)
{
    // The base step goes first because it sets the position and heading afresh from the path. The
    // wobble is added to those, so the swings of successive ticks do not pile up.
    NavTargetBezier::step(time, dt);
    const float pathHeading = localAngle;
    // Frequency is in radians per second, so 2 PI makes one full swing a second.
    phase += float(frequency * dt);
    const float swingFactor = std::cos(phase);
    // The shift is at right angles to the path. With a heading of 0, an amplitude of 2 and a phase
    // of 0, the object stands 2 above the path; at phase PI it stands 2 below.
    localPosition = localPosition + directionOf(pathHeading + PI / 2) * (swingFactor * amplitude);
    // Swing sets how much the heading takes part: 0 keeps the path's heading, and 1 turns it up to
    // a quarter turn to either side in time with the shift.
    localAngle = interpolateShorterArc(pathHeading, pathHeading + swingFactor * PI / 2, swing);
}

void NavTargetBezierWobble::netSerializeContents(Packet& packet)
{
    NavTargetBezier::netSerializeContents(packet);
    packet.doFloat16(amplitude);
    doDoubleAsFloat16(packet, frequency);
    packet.doFloat16(swing);
    packet.doFloat16(phase);
}

void NavTargetBezierWobble::local_setWobble(Half newSpeed, bool bNewRate, Half newAmplitude, HalfDouble newFrequency,
                                            Half newPhase, Half newSwing)
{
    local_setSpeed(newSpeed, bNewRate);
    amplitude = newAmplitude;
    frequency = newFrequency;
    phase = newPhase;
    swing = newSwing;
}

void NavTargetRandomPath::local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach)
{
    // A step may be started again, so the segment of the last run has to go before two new points
    // are added.
    path.clear();
    const Vec3 end = drawEnd();
    // The place handed in counts only when it is in the space this step is attached to. Otherwise
    // its numbers would mean another place, and the path begins at the origin of the step's own
    // space.
    const Vec3 start = attach == attached() ? Vec3(x, y, z) : Vec3();
    const float toEnd = std::atan2(end.y - start.y, end.x - start.x);
    // The curve leaves along the object's present heading and arrives along the straight line to
    // the end. These are direct calls, not remote ones, because each peer that runs the start
    // builds the path itself.
    local_addPoint(start.x, start.y, start.z, tangentLength * std::cos(angle), tangentLength * std::sin(angle), 0);
    local_addPoint(end.x, end.y, end.z, tangentLength * std::cos(toEnd), tangentLength * std::sin(toEnd), 0);
    // Must come last, as it takes the length of the path just built.
    NavTargetBezier::local_start(x, y, z, angle, attach);
}

// Takes two numbers from the shared generator, x before y. Peers agree on the end only if they
// draw in this order and as often as each other, so another draw here would shift later results
// too.
Vec3 NavTargetRandomPath::drawEnd()
{
    NetRandom& random = THEROLE->netRandom;
    Vec3 end;
    end.x = left + random.getF(right - left);
    end.y = bottom + random.getF(top - bottom);
    const GameObject* object = movedObject();
    const GameField* rects = object ? object->gameField() : nullptr;
    // Fractions are scaled by half the field's size: on a field 40 wide, an x of 0.25 becomes 5.
    // The field's centre is not added. Without an object or a field the numbers stay as drawn.
    if (!bAbsolute && rects) {
        const FieldRect& whole = rects->whole;
        end.x *= (whole.right - whole.left) / 2;
        end.y *= (whole.top - whole.bottom) / 2;
    }
    return end;
}

void NavTargetRandomPath::netSerializeContents(Packet& packet)
{
    NavTargetBezier::netSerializeContents(packet);
    // The bounds travel as full floats, just as local_setArea receives them raw, so that a peer
    // using this state draws from the same range to the last bit.
    packet.doFloat(left);
    packet.doFloat(top);
    packet.doFloat(right);
    packet.doFloat(bottom);
    packet.doFloat16(tangentLength);
    packet.doBool(bAbsolute);
}

void NavTargetRandomPath::local_setArea(Half newSpeed, bool bNewRate, RawFloat newLeft, RawFloat newTop,
                                        RawFloat newRight, RawFloat newBottom, Half newTangentLength)
{
    local_setSpeed(newSpeed, bNewRate);
    left = newLeft.value;
    top = newTop.value;
    right = newRight.value;
    bottom = newBottom.value;
    tangentLength = newTangentLength;
    // One large bound decides for all four: with a right of 12, a left of -1 is also one world
    // unit. A bound of exactly 10 still counts as a fraction.
    for (const float bound : {left, top, right, bottom})
        if (std::fabs(bound) > ABSOLUTE_BOUND)
            bAbsolute = true;
}

void NavTargetLine::local_start(Half x, Half y, Unsent z, Half, GameObject*)
{
    start = {x, y, z};
    // The heading is fixed for the whole line. When start and end coincide it is 0, and startOver
    // finishes a step that runs by distance.
    localAngle = std::atan2(end.y - start.y, end.x - start.x);
    startOver((end - start).length());
}

void NavTargetLine::step(double time, double dt)
{
    NavTargetTimed::step(time, dt);
    // Worked out from both ends on each tick, not added up, so an eased value of 1 reaches the end
    // within float rounding. From (0, 0) to (6, 8) at speed 5 the rate is 0.5, and after one
    // second of linear easing the object is at (3, 4).
    localPosition = start + (end - start) * eased();
}

void NavTargetLine::netSerializeContents(Packet& packet)
{
    NavTargetTimed::netSerializeContents(packet);
    packet.doFloat16(start.x);
    packet.doFloat16(start.y);
    packet.doFloat16(end.x);
    packet.doFloat16(end.y);
    if (!packet.bWriting)
        start.z = end.z = 0;
}

void NavTargetLine::render()
{
    drawDebugLines({debugVertex(start, DEBUG_START), debugVertex(end, DEBUG_END)}, attachSpace());
}

void NavTargetLine::local_setEnd(Half newSpeed, bool bNewRate, Half x, Half y, Unsent z)
{
    local_setSpeed(newSpeed, bNewRate);
    // The end is in the same space as the start. Changing it during a run bends the course at
    // once, but the heading and rate stay those of the old line.
    end = {x, y, z};
}
