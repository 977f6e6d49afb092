/*
 * Turns short chained calls into the replicated calls that build shared paths and fill an object's
 * navigator with movement steps. Most step functions hand a lambda with their own settings to one
 * template, which registers the target, runs the lambda, applies the common options and queues the
 * result. Each returns the mover, so steps run in a chain and are queued in the order they are
 * written. Other functions place enemies, turn the view and check that a wave may register
 * objects; those that use the current GameController need one to exist.
 */
#include "game/enemies/FormationScript.h"

#include "engine/base/ErrorManager.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "engine/object/RPC.h"
#include "engine/object/RunningCall.h"
#include "engine/object/StateCopy.h"
#include "game/core/Wave.h"


namespace formation {

PlayRect playRect()
{
    const auto rect = GameController::current()->getPlayRect();
    return {rect[0], rect[1], rect[2], rect[3]};
}

void turnView(float angle, float rate)
{
    GameController::current()->rpc_local_setViewAngle(angle, rate);
}

// Looks only at registrations made while a call on a Wave is running and returns at once for
// others. The report carries that call's name and the place passed in, so it points at the
// script's line and not at this one.
void checkRegistration(const SourcePlace& site)
{
    const RPC* call = runningCall();
    const Wave* wave = call ? objectCast<const Wave>(call->target) : nullptr;
    if (!wave)
        return;
    const char* statement = nullptr;
    // The null test has to come first. A role that is not a NetRole passes, as the flag is read
    // from a NetRole.
    if (THEROLE == NULL)
        statement = "THEROLE != NULL";
    else if (auto* role = dynamic_cast<NetRole*>(THEROLE); role && !role->bAllowNewObjectRegistations)
        statement = "THEROLE->bAllowNewObjectRegistations";
    if (!statement)
        return;
    assertionFailed(u"Assertion failed.", statement, call->bodyName(), site.file, int(site.line));
}

// Meant to run once an object's own settings are in, because netPostReplicate may build on them,
// as FoodBubble's does with its food type.
void postReplicate(OxaBase& object)
{
    object.rpc_local_netPostReplicate();
    object.rpc_local_netPostInitialState();
}

void place(Enemy& enemy, Place where)
{
    // An enemy with a group joins only that group here; it is not also added to the controller's
    // list.
    if (where.group)
        where.group->send_local_addMember(&enemy);
    else
        GameController::current()->enemies->rpc_local_addChild(&enemy);
}

// Style and speed are set before the post-replication pair, the points after it. Closing or
// looping waits for the last point, so that it applies to the whole path.
SharedPath* sharedPath(const SharedPathSpec& spec, const std::vector<PathPoint>& points, SourcePlace site)
{
    auto* path = registered<SharedPath>(site);
    path->rpc_local_setup(spec.style, spec.speed, spec.headingOffset);
    postReplicate(*path);
    for (const PathPoint& p : points)
        path->rpc_local_addPoint(p.x, p.y, Unsent(0), p.tangentX, p.tangentY, Unsent(0));
    if (spec.end == PathEnd::CLOSED)
        path->rpc_local_closePath();
    else if (spec.end == PathEnd::LOOPING)
        path->rpc_local_setLooping(true);
    GameController::current()->sharedPaths->rpc_local_addChild(path);
    return path;
}

// The object must have a navigator, since the pointer is followed without a test, and that
// navigator must live as long as the mover is used.
Mover::Mover(GameObject& object, const SourcePlace& site) : navigator(*object.getNavigator()), site(site)
{
}

Mover& Mover::angleMode(int32_t mode)
{
    navigator.rpc_local_setAngleMode(mode);
    return *this;
}

Mover& Mover::repeat(int32_t count)
{
    navigator.rpc_local_setLoopFrom(count);
    return *this;
}

Mover& Mover::jumpTo(float x, float y, float angle, GameObject* attach)
{
    navigator.rpc_local_jumpTo(x, y, Unsent(0), angle, attach);
    return *this;
}

// The target's own parameters come first, then the post-replication pair,
// the shared settings, and last its place in the queue.
template <class T, class Setup>
Mover& Mover::append(const StepOptions& options, Setup&& setup)
{
    T* target = registered<T>(site);
    // Runs before append returns, so the callers' lambdas may capture their arguments by
    // reference.
    setup(*target);
    postReplicate(*target);
    // An option is passed on only when it is set: CURVE_NONE, a negative lifetime and a null
    // object make no call, while a lifetime of 0 does.
    if (options.fade.curve != CURVE_NONE)
        target->rpc_local_setFade(options.fade.curve, options.fade.rate);
    if (options.lifetime >= 0)
        target->rpc_local_setLifetime(options.lifetime);
    if (options.attach)
        target->rpc_local_setAttachObject(options.attach);
    // Queued last, so the navigator receives a target that is fully set up.
    navigator.rpc_local_addTarget(target);
    return *this;
}

Mover& Mover::wait(double seconds, const StepOptions& options)
{
    return append<NavTargetWait>(options, [&](NavTargetWait& t) { t.rpc_local_setDuration(seconds); });
}

Mover& Mover::point(float x, float y, float angle, const StepOptions& options)
{
    return append<NavTargetPoint>(options, [&](NavTargetPoint& t) { t.rpc_local_setPosition(x, y, Unsent(0), angle); });
}

// Easing and path style are sent only when they differ from linear and STYLE_BEZIER, so those two
// must match what a new target starts with. Closing comes after the points it joins.
Mover& Mover::bezier(const BezierSpec& spec, const std::vector<PathPoint>& points, const StepOptions& options)
{
    return append<NavTargetBezier>(options, [&](NavTargetBezier& t) {
        t.rpc_local_setSpeed(spec.rate, spec.bRate);
        if (spec.easing != CURVE_LINEAR)
            t.rpc_local_setEasing(spec.easing);
        if (spec.pathStyle != BezierPath::STYLE_BEZIER)
            t.rpc_local_setPathStyle(spec.pathStyle);
        for (const PathPoint& p : points)
            t.rpc_local_addPoint(p.x, p.y, Unsent(0), p.tangentX, p.tangentY, Unsent(0));
        if (spec.bClosed)
            t.rpc_local_closePath();
    });
}

// Takes no options, so the step gets no fade, lifetime or attached object, and its path is not
// closed here.
Mover& Mover::wobble(const WobbleSpec& spec, const std::vector<PathPoint>& points)
{
    return append<NavTargetBezierWobble>({}, [&](NavTargetBezierWobble& t) {
        t.rpc_local_setWobble(spec.rate, true, spec.amplitude, spec.frequency, spec.phase, spec.swing);
        if (spec.pathStyle != BezierPath::STYLE_BEZIER)
            t.rpc_local_setPathStyle(spec.pathStyle);
        for (const PathPoint& p : points)
            t.rpc_local_addPoint(p.x, p.y, Unsent(0), p.tangentX, p.tangentY, Unsent(0));
    });
}

Mover& Mover::follow(SharedPath* path, float offset, const StepOptions& options)
{
    return append<NavTargetPathFollow>(options,
                                       [&](NavTargetPathFollow& t) { t.rpc_local_setPath(path, offset); });
}

Mover& Mover::followIndexed(SharedPath* path, float baseOffset, float offsetStep, const StepOptions& options)
{
    return append<NavTargetPathFollowIndexed>(options, [&](NavTargetPathFollowIndexed& t) {
        t.rpc_local_setPath(path, baseOffset, offsetStep);
    });
}

Mover& Mover::traverse(SharedPath* path, float from, float to, int32_t curve, float rate,
                       const StepOptions& options, bool bReversed)
{
    return append<NavTargetPathTraverse>(options, [&](NavTargetPathTraverse& t) {
        t.rpc_local_setPath(path, from, to, curve, rate);
        // Sent only when true, which relies on a new target running forwards.
        if (bReversed)
            t.rpc_local_setReversed(true);
    });
}

Mover& Mover::wander(const WanderSpec& spec)
{
    return append<NavTargetRandomPath>({}, [&](NavTargetRandomPath& t) {
        t.rpc_local_setArea(spec.speed, spec.bRate, RawFloat{spec.left}, RawFloat{spec.top}, RawFloat{spec.right},
                            RawFloat{spec.bottom}, spec.tangentLength);
    });
}

Mover& Mover::line(float speed, float x, float y, int32_t easing)
{
    return append<NavTargetLine>({}, [&](NavTargetLine& t) {
        // The flag after the speed is fixed to false here, while bezier and wander take it from
        // their caller.
        t.rpc_local_setEnd(speed, false, x, y, Unsent(0));
        if (easing != CURVE_LINEAR)
            t.rpc_local_setEasing(easing);
    });
}

// The attack's length is the target's lifetime: 2.5 seconds sets a lifetime of 2.5, and a negative
// value sets none, by the test in append.
Mover& Mover::attack(int32_t kind, double seconds)
{
    return append<NavTargetAttack>({.lifetime = seconds},
                                   [&](NavTargetAttack& t) { t.rpc_local_setAttackKind(kind); });
}

Mover& Mover::lissajous(float radius, float cycleRate, float fadeRate, float startPhase, const StepOptions& options)
{
    return append<NavTargetLissajous>(options, [&](NavTargetLissajous& t) {
        t.rpc_local_setFigure(radius, cycleRate, fadeRate, startPhase);
    });
}

Mover& Mover::velocity(float vx, float vy, bool bRemoveWhenOutside)
{
    return append<NavTargetVelocity>(
        {}, [&](NavTargetVelocity& t) { t.rpc_local_setVelocity(vx, vy, Unsent(0), bRemoveWhenOutside); });
}

Mover& Mover::spin(float rate, const StepOptions& options)
{
    return append<NavTargetSpin>(options, [&](NavTargetSpin& t) { t.rpc_local_setSpinRate(rate); });
}

// A kill step has nothing to set up: it is registered and queued.
Mover& Mover::kill()
{
    // Goes round append, so neither the post-replication pair nor any option is applied.
    navigator.rpc_local_addTarget(registered<NavTargetKill>(site));
    return *this;
}

// Carries the state machine alone; a script with further fields has to serialise them itself.
void serializeScriptState(Packet& packet, OxaBase& script)
{
    serializeStateMachine(packet, script);
}

}  // namespace formation
