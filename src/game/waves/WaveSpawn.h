#pragma once

#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"

#include <array>

// What the wave scripts share: every object they make is registered on
// every peer in the same order, set up through its own calls and then given
// the post-replication pair.
namespace wavespawn {

inline void finishReplicated(OxaBase& object)
{
    object.rpc_local_netPostReplicate();
    object.rpc_local_netPostInitialState();
}

// An enemy constructed with the arguments; it joins no list yet.
template <class T, class... Args>
T* createEnemy(Args... args)
{
    auto* enemy = new T;
    GameController::registerNew(enemy);
    enemy->rpc_local_construct(args...);
    finishReplicated(*enemy);
    return enemy;
}

// The same, into the game controller's enemy list.
template <class T, class... Args>
T* spawnEnemy(Args... args)
{
    T* enemy = createEnemy<T>(args...);
    GameController::current()->enemies->rpc_local_addChild(enemy);
    return enemy;
}

// A fixed point, faded into at the curve's rate.
inline NavTargetPoint* createPoint(float x, float y, float angle, int32_t curve, float rate)
{
    auto* point = new NavTargetPoint;
    GameController::registerNew(point);
    point->rpc_local_setPosition(x, y, angle);
    finishReplicated(*point);
    point->rpc_local_setFade(curve, rate);
    return point;
}

// Wandering legs at a speed in units per second, each to a point of the
// box given in fractions of the half field.
inline NavTargetRandomPath* createRandomPath(float speed, float left, float top, float right, float bottom,
                                             float tangentLength)
{
    auto* path = new NavTargetRandomPath;
    GameController::registerNew(path);
    path->rpc_local_setArea(speed, false, RawFloat{left}, RawFloat{top}, RawFloat{right}, RawFloat{bottom},
                            tangentLength);
    finishReplicated(*path);
    return path;
}

// The field's half width and half height at the moment of the call.
inline std::array<float, 2> halfField()
{
    const auto [left, top, right, bottom] = GameController::current()->getPlayRect();
    return {(right - left) / 2, (top - bottom) / 2};
}

}  // namespace wavespawn
