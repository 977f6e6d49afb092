#pragma once

#include "engine/base/SourcePlace.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/SharedPath.h"
#include "game/enemies/EnemyGroup.h"

#include <cstdint>
#include <vector>

// The vocabulary of a formation wave's script. A script runs on every peer
// from the same numbers, so every call here creates, registers and sets up
// its object in one fixed order: registration, construction, the
// post-replication pair, then its place in the game. Waves describe their
// formations as tables and hand them to these calls.
namespace formation {

// The play field at the zoom the wave set, as the script's coordinates.
struct PlayRect {
    float left;
    float top;
    float right;
    float bottom;

    float width() const { return right - left; }
    float height() const { return top - bottom; }
    float halfWidth() const { return width() / 2; }
    float halfHeight() const { return height() / 2; }
};
PlayRect playRect();

// Host: turns every peer's view to the angle at the rate.
void turnView(float angle, float rate);

// Where a new enemy or group goes: the controller's enemy list, or a group
// as a member; and the line of the script that asked for it.
struct Place {
    EnemyGroup* group = nullptr;
    SourcePlace site = SourcePlace::here();
};
inline Place inEnemyList(SourcePlace site = SourcePlace::here())
{
    return {nullptr, site};
}
inline Place inGroup(EnemyGroup* group, SourcePlace site = SourcePlace::here())
{
    return {group, site};
}

// A wave's script reaches the role through this vocabulary, so a role that
// is missing or takes no registrations ends the program with the text of
// the check as the script would have written it: the wave's own body, and
// the source file and line of the call that asked for the object (in code
// that waves share, the shared code's own).
void checkRegistration(const SourcePlace& site);

// Registers an object of the game with the current role; the role must
// take registrations (a script runs only inside a body every peer runs).
template <class T>
T* registered(SourcePlace site = SourcePlace::here())
{
    auto* object = new T;
    checkRegistration(site);
    GameController::registerNew(object);
    return object;
}

void postReplicate(OxaBase& object);
void place(Enemy& enemy, Place where);

// Any replicated object (a shot, a step, an enemy a boss makes), set up
// through its own calls between registration and the post-replication pair;
// the caller puts it where it belongs.
template <class T, class Setup>
T* create(Setup&& setup, SourcePlace site = SourcePlace::here())
{
    T* object = registered<T>(site);
    setup(*object);
    postReplicate(*object);
    return object;
}

// An enemy, a group or a carrier, constructed through its class's own call
// with the arguments given; it joins no list yet (a held enemy, or one the
// script places once it is set up).
template <class T, class... Args>
T* constructAt(SourcePlace site, Args... constructArgs)
{
    return create<T>([&](T& enemy) { enemy.rpc_local_construct(constructArgs...); }, site);
}

// The same where the script asks, one form for each number of arguments, so
// that the place of the call follows them.
template <class T>
T* construct(SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site);
}
template <class T, class A>
T* construct(A a, SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site, a);
}
template <class T, class A, class B>
T* construct(A a, B b, SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site, a, b);
}
template <class T, class A, class B, class C>
T* construct(A a, B b, C c, SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site, a, b, c);
}
template <class T, class A, class B, class C, class D>
T* construct(A a, B b, C c, D d, SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site, a, b, c, d);
}
template <class T, class A, class B, class C, class D, class E>
T* construct(A a, B b, C c, D d, E e, SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site, a, b, c, d, e);
}
template <class T, class A, class B, class C, class D, class E, class F>
T* construct(A a, B b, C c, D d, E e, F f, SourcePlace site = SourcePlace::here())
{
    return constructAt<T>(site, a, b, c, d, e, f);
}

// The same, put in its place at once.
template <class T, class... Args>
T* spawn(Place where, Args... constructArgs)
{
    T* enemy = create<T>([&](T& made) { made.rpc_local_construct(constructArgs...); }, where.site);
    place(*enemy, where);
    return enemy;
}

// A point of a path with its tangent.
struct PathPoint {
    float x;
    float y;
    float tangentX;
    float tangentY;
};

// How a shared path ends: at its last point, joined back to its first, or
// with its riders jumping from the end back to the start.
enum class PathEnd { OPEN, CLOSED, LOOPING };

struct SharedPathSpec {
    int32_t style = BezierPath::STYLE_BEZIER;
    // Path parameter per second.
    float speed = 0;
    float headingOffset = 0;
    PathEnd end = PathEnd::OPEN;
};
SharedPath* sharedPath(const SharedPathSpec& spec, const std::vector<PathPoint>& points,
                       SourcePlace site = SourcePlace::here());

// A step's blend in from where the previous one left the object.
struct Fade {
    int32_t curve = CURVE_NONE;
    float rate = 0;
};

// What every kind of step may add: the frame it is taken in, its blend and
// how long it lasts (negative: until its motion ends).
struct StepOptions {
    GameObject* attach = nullptr;
    Fade fade{};
    double lifetime = -1;
};

// A closed or open path of a step of its own, run at a fixed rate.
struct BezierSpec {
    // Path parameter per second, or world units per second when bRate is
    // clear.
    float rate = 0;
    bool bRate = true;
    int32_t easing = CURVE_LINEAR;
    bool bClosed = false;
    int32_t pathStyle = BezierPath::STYLE_BEZIER;
};

// A path of a step of its own, pushed to and fro across its line while the
// heading swings with the push: a swimmer's weave.
struct WobbleSpec {
    float rate = 0;
    int32_t pathStyle = BezierPath::STYLE_BEZIER;
    float amplitude = 0;
    // Radians of phase per second.
    double frequency = 0;
    float phase = 0;
    // How far the heading follows the push, 0 to 1.
    float swing = 0;
};

// A wander to random points of a box: fractions of the play field, or
// world units when they are large.
struct WanderSpec {
    float speed = 0;
    bool bRate = false;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float tangentLength = 0;
};

// The navigator of one object and the queue of steps it follows, appended
// in the order of the calls.
class Mover {
public:
    Mover(GameObject& object, const SourcePlace& site);

    Mover& angleMode(int32_t mode);
    // 0: the queue plays once; 1: it repeats for ever; n: the first n - 1
    // replaced anchors go, then the rest repeats.
    Mover& repeat(int32_t count);
    Mover& jumpTo(float x, float y, float angle, GameObject* attach = nullptr);

    Mover& wait(double seconds, const StepOptions& options = {});
    Mover& point(float x, float y, float angle, const StepOptions& options = {});
    Mover& bezier(const BezierSpec& spec, const std::vector<PathPoint>& points, const StepOptions& options = {});
    Mover& wobble(const WobbleSpec& spec, const std::vector<PathPoint>& points);
    Mover& follow(SharedPath* path, float offset, const StepOptions& options = {});
    Mover& followIndexed(SharedPath* path, float baseOffset, float offsetStep, const StepOptions& options = {});
    // A stretch of a shared path, from one parameter to another; a reversed
    // run faces back along the path, the way it goes.
    Mover& traverse(SharedPath* path, float from, float to, int32_t curve, float rate,
                    const StepOptions& options = {}, bool bReversed = false);
    Mover& wander(const WanderSpec& spec);
    // Straight on from where the object stands to the end, at world units
    // per second, the progress shaped by the easing curve.
    Mover& line(float speed, float x, float y, int32_t easing = CURVE_LINEAR);
    // Holds where the object stands for the seconds, telling it to attack
    // once with the kind as the hold begins.
    Mover& attack(int32_t kind, double seconds);
    // A 3:2 figure of the radius round where the object stands, cycles per
    // second; a fade rate of 0 keeps its full size for ever.
    Mover& lissajous(float radius, float cycleRate, float fadeRate, float startPhase, const StepOptions& options = {});
    Mover& velocity(float vx, float vy, bool bRemoveWhenOutside);
    // Stays where the object stands and turns it at radians per second; the
    // frame attached to adds its own turn, so nested spinners compound.
    Mover& spin(float rate, const StepOptions& options = {});
    Mover& kill();

private:
    template <class T, class Setup>
    Mover& append(const StepOptions& options, Setup&& setup);

    Navigator& navigator;
    SourcePlace site;
};

inline Mover move(GameObject* object, SourcePlace site = SourcePlace::here())
{
    return Mover(*object, site);
}

// A script's state machine as a joining peer receives it: the state, the
// pending state and the time in the state, the last as a 16-bit float.
void serializeScriptState(Packet& packet, OxaBase& script);

}  // namespace formation
