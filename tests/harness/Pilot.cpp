#include "harness/Pilot.h"

#include "engine/net/NetRole.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/enemies/Enemy.h"
#include "game/matchmaking/GameClient.h"
#include "harness/HeadlessGame.h"
#include "harness/ShootDown.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The first player's default keys.
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_FIRE = 57;
constexpr int KEY_MISSILE = 28;

// Anything closer than this to the ship is a threat to step away from.
constexpr float DANGER_RADIUS = 90.0f;
// Items are fetched only this far above the ship's line.
constexpr float FETCH_HEIGHT = 250.0f;
// The ship's line, this far above the bottom of the play field.
constexpr float LINE_ABOVE_BOTTOM = 40.0f;
// Dodging never takes the ship higher than this above its line.
constexpr float HIGHEST_ESCAPE = 120.0f;
// Closer than this to the goal, a key stays released.
constexpr float SLACK = 6.0f;
// A missile when at least this many enemies are in the field, at most once
// in this many frames.
constexpr int CROWD = 20;
constexpr int MISSILE_FRAMES = 5 * 60;

bool inside(const std::array<float, 4>& rect, const Vec3& p)
{
    return p.x >= rect[0] && p.x <= rect[2] && p.y <= rect[1] && p.y >= rect[3];
}

template <class Visit>
void forEachIn(const OxaBase* list, Visit visit)
{
    if (!list)
        return;
    for (const BasicLink* link = list->firstChild; link; link = link->next) {
        if (const auto* object = dynamic_cast<const GameObject*>(static_cast<const OxaBase*>(link)))
            visit(*object);
    }
}

// Objects in the list that a player would see on screen.
template <class Visit>
void forEachOnScreen(const OxaBase* list, const std::array<float, 4>& rect, Visit visit)
{
    forEachIn(list, [&](const GameObject& object) {
        if (inside(rect, object.position))
            visit(object);
    });
}

}  // namespace

Pilot::Pilot(HeadlessGame& game, int player) : game(game), player(player), keys(game.input(player)) {}

void Pilot::fly()
{
    GameClient& client = game.client(player);
    const MyRootObject* root = HeadlessGame::rootOf(client);
    const GameController* controller = root->gameController;
    const PlayerInfo* info = root->findPlayerInfo(uint32_t(client.hostUID));
    const PlayerObject* ship = info ? info->getShip() : nullptr;
    releaseAll();
    if (!controller || !ship || ship->state != PlayerObject::STATE_ALIVE)
        return;
    keys.holdKey(KEY_FIRE);
    steerTowards(ship->position, chooseGoal(*controller, *ship));
    if (missileCooldown > 0) {
        --missileCooldown;
        return;
    }
    if (info->missiles > 0 && int(targetsInField(client).size()) >= CROWD) {
        keys.holdKey(KEY_MISSILE);
        missileCooldown = MISSILE_FRAMES;
    }
}

namespace {

// The widest of the enemy's active circles: a big enemy is dangerous
// further from its centre.
float bodyRadius(const GameObject& enemy)
{
    float widest = 0;
    for (const BasicLink* link = enemy.circles.firstChild; link; link = link->next) {
        const auto* circle = static_cast<const CollisionCircle*>(static_cast<const OxaBase*>(link));
        if (circle->bActive)
            widest = std::max(widest, circle->worldRadius);
    }
    return widest;
}

}  // namespace

Vec3 Pilot::chooseGoal(const GameController& controller, const PlayerObject& ship)
{
    const std::array<float, 4>& rect = controller.playRect;
    const Vec3 at = ship.position;
    Vec3 goal{at.x, rect[3] + LINE_ABOVE_BOTTOM, 0};

    // Away from everything close, the closer the harder: straight away from
    // an enemy's edge, sideways out of a shot's column.
    Vec3 away{0, 0, 0};
    const auto push = [&](const Vec3& from, bool bSideways, float size) {
        Vec3 off = at - from;
        if (bSideways)
            off.y = 0;
        const float distance = off.length();
        const float danger = DANGER_RADIUS + size;
        if (distance >= danger)
            return;
        const Vec3 direction = distance > 0 ? off * (1 / distance) : Vec3{1, 0, 0};
        away = away + direction * ((danger - distance) / danger);
    };
    // Also what is just off the field: it may be half on it.
    forEachIn(controller.enemyShots, [&](const GameObject& shot) { push(shot.position, true, 0); });
    const std::vector<Enemy*> targets = targetsInField(game.client(player));
    for (const Enemy* enemy : targets)
        push(enemy->position, false, bodyRadius(*enemy));
    if (away.length() > 0) {
        // Never far up into the crowd, where nothing can be shot.
        Vec3 escape = at + away.normalized() * DANGER_RADIUS;
        escape.y = std::min(escape.y, goal.y + HIGHEST_ESCAPE);
        return escape;
    }

    // Fetch the nearest item that falls near the ship's line.
    float nearestItem = std::numeric_limits<float>::max();
    forEachOnScreen(controller.collectibles, rect, [&](const GameObject& item) {
        const float distance = (item.position - at).length();
        if (item.position.y < goal.y + FETCH_HEIGHT && distance < nearestItem) {
            nearestItem = distance;
            goal = item.position;
        }
    });
    if (nearestItem < std::numeric_limits<float>::max())
        return goal;

    // Slide under the enemy nearest across from where the pilot hunts: with
    // several players, the middle of its own lane of the field, so that
    // pilots that start at one point spread out instead of flying stacked.
    const int lanes = game.clientCount();
    const float laneWidth = (rect[2] - rect[0]) / float(lanes);
    const float home = lanes > 1 ? rect[0] + laneWidth * (float(player) + 0.5f) : at.x;
    goal.x = home;
    float nearestEnemy = std::numeric_limits<float>::max();
    for (const Enemy* enemy : targets) {
        const float across = std::fabs(enemy->position.x - home);
        if (inside(rect, enemy->position) && across < nearestEnemy) {
            nearestEnemy = across;
            goal.x = enemy->position.x;
        }
    }
    return goal;
}

void Pilot::steerTowards(const Vec3& from, const Vec3& goal)
{
    const Vec3 way = goal - from;
    if (way.x < -SLACK)
        keys.holdKey(KEY_LEFT);
    else if (way.x > SLACK)
        keys.holdKey(KEY_RIGHT);
    if (way.y < -SLACK)
        keys.holdKey(KEY_DOWN);
    else if (way.y > SLACK)
        keys.holdKey(KEY_UP);
}

void Pilot::releaseAll()
{
    for (const int key : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_FIRE, KEY_MISSILE})
        keys.releaseKey(key);
}
