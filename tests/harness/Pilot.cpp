#include "harness/Pilot.h"

#include "engine/net/NetRole.h"
#include "game/bosses/BossCrabB.h"
#include "game/bosses/BossChef.h"
#include "game/bosses/BossChefA.h"
#include "game/bosses/BossCrabC.h"
#include "game/bosses/BossEggCannonB.h"
#include "game/bosses/BossEggCity.h"
#include "game/bosses/ChefTentacle.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/bosses/BossSuperChickA.h"
#include "game/bosses/BossSuperChickB.h"
#include "game/bosses/BossVexlingChunk.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/WaveSchedule.h"
#include "game/effects/InterpolatedValue.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Collectible.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Fence.h"
#include "game/enemies/Football.h"
#include "game/enemies/UfoSaucer.h"
#include "game/enemies/Vexling.h"
#include "game/core/Wave.h"
#include "game/core/GameClient.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/BulletLaunch.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponLaser.h"
#include "harness/HeadlessGame.h"
#include "harness/ShootDown.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Whether the wave is one of the class named: a wave class is registered
// under the id of its name, as the schedule finds it.
bool isPlaying(const Wave* wave, std::u16string_view waveClass)
{
    return wave && wave->getClass()->id == RuntimeClass::idOfName(waveClass);
}

// The first player's default keys.
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_FIRE = 57;
constexpr int KEY_MISSILE = 28;

// Items are fetched only this far above the ship's line.
constexpr float FETCH_HEIGHT = 250.0f;
// The ship's line, this far above the bottom of the play field.
constexpr float LINE_ABOVE_BOTTOM = 40.0f;
// The laser reaches as far as the field is high: where the view turns the
// field on its side, the ship closes in on its prey to this share of that.
constexpr float LASER_REACH_SHARE = 0.8f;
// Dodging takes the ship no further up than this above its line.
constexpr float HIGHEST_ESCAPE = 120.0f;
// Closer than this to the goal, a key stays released.
constexpr float SLACK = 6.0f;
// The ship's top speed on each axis and what a held key adds to it in a
// frame, in units a frame at the view's scale.
constexpr float TOP_SPEED = 512.0f / 60;
constexpr float KEY_STEP = 1.7f;
// The host places the ship where its player steered it about this many
// frames later, and the pilot sees the enemies and shots late as well.
constexpr float LAG_FRAMES = 6.0f;
// The moments ahead, in frames, at which a way is checked for room.
constexpr std::array<float, 8> LOOK_AHEAD = {4, 8, 12, 16, 24, 32, 40, 48};
// The room counted at a moment ahead weighs less the further ahead it is.
constexpr float WEIGHT_FRAMES = 12.0f;
// A way with this much room between the ship and everything is safe.
constexpr float SAFE_GAP = 30.0f;
// Between the falling walls, which come down together at a steady pace and
// are foreseen well, the ship rides with this much room.
constexpr float WALL_SAFE_GAP = 3.0f;
// How much room a way may lose to head where the pilot wants to go.
constexpr float HEADING_WEIGHT = 3.0f;
// How much room a way may lose for each unit it keeps further off the
// ships of the pilots that chose before this one in the frame, where they
// are closer than the ships keep apart: two pilots dodging the same shot
// would otherwise take the same way and one ship would hide the other.
constexpr float CROWDING_WEIGHT = 0.1f;
// A big enemy (a circle of this radius or more) whose body comes this low over
// the ship's line, beyond the room the ship keeps, now or where it heads
// within the look-ahead in frames, is not hunted from under it: the ship
// waits beside it instead, as it cannot slip between it and the field's
// edge.
constexpr float BIG_BODY = 40.0f;
constexpr float LOW_BODY = 40.0f;
constexpr float BODY_LOOK_AHEAD = 24.0f;
// The client's copy moves once a network tick, three frames: a thing seen
// in one place for longer than a few ticks has stopped, and is no longer
// flying on as it last flew (a wall's barriers settle on their slots).
constexpr int STILL_FRAMES = 12;
// A shot without a circle of its own.
constexpr float SHOT_RADIUS = 4.0f;
// A missile when at least this many enemies are in the field, at most once
// in this many frames.
constexpr int CROWD = 20;
constexpr int MISSILE_FRAMES = 5 * 60;
// Where the pilot waits while fenced rings turn round the field: this far
// in from a side of it.
constexpr float CORNER_INSET = 25.0f;
// Ships whose middles are closer than this show as one, the one drawn last
// hiding the other: pilots heading for one point wait this far apart.
constexpr float SHIPS_APART = 24.0f;
// A fence's beam, on or announced, that reaches lower than this above the
// ship's line (or less than the second below it) keeps the ship from under
// the stretch that does.
constexpr float FENCE_BAND_ABOVE = 220.0f;
constexpr float FENCE_BAND_BELOW = 40.0f;
// A fence's beam, on or announced, is watched as a row of circles this far
// apart that cover it.
constexpr float FENCE_STEP = 16.0f;
// The giant chick's beam, which its red warning lines show straight down
// from its body a second before it opens, opens this wide.
constexpr float WARNED_BEAM_OPENING = std::numbers::pi_v<float> / 8;

// The ship reaches a shelter this far off within the warning second.
constexpr float REACHABLE_SHELTER = 450.0f;

// A kicked ball turns from its holder's way to its flight at once, faster
// than the pilot sees it: the ship gives it a wider berth than its size.
constexpr float BALL_BERTH = 2.0f;

// The ships waiting on the roulette's hub spread this far across it, and
// follow an enemy above no further than this from its middle, clear of the
// bomb that circles inside the rim.
constexpr float HUB_SPREAD = 50.0f;
constexpr float HUB_REACH = 60.0f;

// Waves whose rings circle round a free middle and sweep the line near the
// back of the view: there the pilots keep to the middle, under the enemies
// above it, this far either side of its centre.
constexpr std::array<std::u16string_view, 2> RING_WAVES = {u"WaveSurroundMorph", u"WaveSurroundFootball"};
constexpr float MIDDLE_HALF_WIDTH = 80.0f;

// Sweeps whose tracks bow away from the middle of the field and cross the
// back of it on their way in and out: the middle is the safe zone.
constexpr std::array<std::u16string_view, 1> SWEEP_WAVES = {u"WaveSweep1"};

bool isSweepWave(const GameController& controller)
{
    const WaveSchedule::Slot* slot = WaveSchedule::slotOf(controller.waveIndex);
    return slot && std::find(SWEEP_WAVES.begin(), SWEEP_WAVES.end(), slot->waveClass) != SWEEP_WAVES.end();
}

bool keepsToTheMiddle(const GameController& controller)
{
    const WaveSchedule::Slot* slot = WaveSchedule::slotOf(controller.waveIndex);
    return isSweepWave(controller) ||
           (slot && std::find(RING_WAVES.begin(), RING_WAVES.end(), slot->waveClass) != RING_WAVES.end());
}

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

// An alien saucer that shows its warning line fires its beam straight down
// a second later, as wide as the beam that follows.
bool warnsOfItsBeam(const Enemy& enemy)
{
    if (!dynamic_cast<const UfoSaucerAlien*>(&enemy))
        return false;
    const auto* attack = dynamic_cast<const NavTargetAttack*>(enemy.getNavigator()->activeTarget());
    return attack && attack->attackKind == UfoSaucerAlien::ATTACK_WARNING;
}
constexpr float SAUCER_BEAM_OPENING = std::numbers::pi_v<float> / 16;
// The egg city's red wedges announce its fan of beams, each this wide, a
// second before they open from where the wedges start.
constexpr float EGG_CITY_BEAM_OPENING = std::numbers::pi_v<float> / 32;

bool warnsOfItsFan(const Enemy& enemy)
{
    const auto* city = dynamic_cast<const BossEggCity*>(&enemy);
    return city && city->state == BossEggCity::STATE_WARN;
}

// The fences in play, on or announced: they cannot be shot, so they are no
// targets, and they stand in the enemy list or its groups.
template <class Visit>
void forEachFence(const GameController& controller, Visit visit)
{
    const auto walk = [&visit](const OxaBase* list, const auto& self) -> void {
        forEachIn(list, [&](const GameObject& object) {
            if (const auto* fence = dynamic_cast<const Fence*>(&object)) {
                if (!fence->bDead)
                    visit(*fence);
            } else if (dynamic_cast<const EnemyGroup*>(&object)) {
                self(&object, self);
            }
        });
    };
    walk(controller.enemies, walk);
}

std::vector<const Fence*> liveBeams(const GameController& controller)
{
    std::vector<const Fence*> found;
    forEachFence(controller, [&found](const Fence& fence) {
        if ((fence.isOn() || fence.showsWarning()) && fence.beamLength > 0 && fence.getPostA() && fence.getPostB())
            found.push_back(&fence);
    });
    return found;
}

// The footballs in play. A ball cannot be shot, so it is no target, yet
// it flies across the field from one holder to the next and kills a ship
// in its way.
template <class Visit>
void forEachBall(const GameController& controller, Visit visit)
{
    forEachIn(controller.enemies, [&](const GameObject& object) {
        const auto* ball = dynamic_cast<const Football*>(&object);
        if (ball && !ball->bDead)
            visit(*ball);
    });
}

// The links of the crabs' arms and the tips of the chef's. They cannot be
// hurt, so they are no targets, yet each one's circle stops a ship that
// touches it as any enemy's does.
template <class Visit>
void forEachBossLimb(const GameController& controller, Visit visit)
{
    forEachIn(controller.enemies, [&](const GameObject& object) {
        if (dynamic_cast<const BossChef*>(&object)) {
            forEachIn(&object, [&](const GameObject& arm) {
                if (dynamic_cast<const ChefTentacle*>(&arm))
                    visit(arm);
            });
            return;
        }
        if (!dynamic_cast<const BossCrab*>(&object))
            return;
        forEachIn(&object, [&](const GameObject& arm) {
            if (!dynamic_cast<const CrabTentacle*>(&arm))
                return;
            forEachIn(&arm, [&](const GameObject& link) {
                if (const auto* segment = dynamic_cast<const CrabSegment*>(&link))
                    visit(*segment);
            });
        });
    });
}

// A pilot steps aside across the view towards the field's middle; in a
// corner of the fenced rings, where the rings ride close by, up along the
// side.
Vec3 awayFromTheEarlierShips(const GameController& controller, const Vec3& goal, const std::optional<Vec3>& fencedIn)
{
    const std::array<float, 4>& rect = controller.playRect;
    const Vec3 heading{std::cos(controller.viewAngle), std::sin(controller.viewAngle), 0};
    const Vec3 side{heading.y, -heading.x, 0};
    if (fencedIn && std::fabs(fencedIn->x) > 0)
        return heading * SHIPS_APART;
    const Vec3 middle{(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2, 0};
    const float towardsMiddle = (middle.x - goal.x) * side.x + (middle.y - goal.y) * side.y;
    return side * (towardsMiddle >= 0 ? SHIPS_APART : -SHIPS_APART);
}

// The chef's short swoop runs from high in the field through a way point
// as low as the centre line and on down before it rises to its rest, its
// arms swinging wide of the curve: no straight line foresees them. While
// it swoops, throwing nothing, the ship dodges along its line, not up into
// the dive; in the long swoop it needs the room above to dodge the dishes.
bool chefSwoopsDown(const GameController& controller)
{
    bool bSwoops = false;
    forEachIn(controller.enemies, [&](const GameObject& object) {
        if (const auto* chef = dynamic_cast<const BossChefA*>(&object))
            bSwoops |= chef->state <= BossChefA::STATE_SWOOP;
    });
    return bSwoops;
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
    if (!controller)
        return;
    // Watched in every frame, so that the speeds stay right while the ship
    // waits to fly in.
    ++frame;
    const std::vector<Threat> threats = watchThreats(*controller);
    if (!ship || ship->state != PlayerObject::STATE_ALIVE)
        return;
    keys.holdKey(KEY_FIRE);
    if (wastesHeat(*controller, *ship) || savesHeatForTheWalls(*controller, *ship))
        keys.releaseKey(KEY_FIRE);
    beams = watchBeams(*controller);
    std::optional<Vec3> fencedIn = fencedInPlace(*controller, ship->position);
    if (!fencedIn)
        fencedIn = onTheRouletteHub(*controller);
    Vec3 hunt = clearOfBodies(*controller,
                              fencedIn.value_or(underTheBeamChick(*controller, *info, *ship)
                                                    .value_or(chooseGoal(*controller, *info, *ship))),
                              ship->position, threats);
    if (!fencedIn)
        hunt = clearOfFences(*controller, hunt, ship->position);
    hunt = inAGapOfTheWalls(*controller, hunt, ship->position);
    std::optional<Vec3> crabShelter = behindTheCrabSweep(*controller);
    if (!crabShelter)
        crabShelter = besideTheKingCrab(*controller, ship->position);
    climb = crabShelter ? std::max(HIGHEST_ESCAPE, crabShelter->y - (controller->playRect[3] + LINE_ABOVE_BOTTOM))
                        : HIGHEST_ESCAPE;
    climb = std::max(climb, climbOverTheWalls(*controller));
    if (chefSwoopsDown(*controller))
        climb = 0;
    const std::optional<Vec3> chickShelter = onAWarningLine(*controller, ship->position);
    if (chickShelter)
        climb = std::max(climb, chickShelter->y - (controller->playRect[3] + LINE_ABOVE_BOTTOM));
    const std::optional<Vec3> post = beforeTheEggCannon(*controller, *info, *ship);
    if (post) {
        hunt = *post;
        climb = std::numeric_limits<float>::max();
    }
    Vec3 goal = chickShelter.value_or(crabShelter.value_or(post ? betweenTheLanes(*controller, hunt, ship->position)
                                                                : outOfBeams(*controller, hunt, ship->position)));
    if (!chickShelter && !crabShelter)
        goal = besideTheEarlierShips(*controller, *ship, goal, awayFromTheEarlierShips(*controller, goal, fencedIn));
    holdWay(safestWay(*controller, *info, goal, threats));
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

// The egg city's minions dive straight at the ship's line: lined up under
// one, the ship would sit in its way. The pilot lines up with the city and
// dodges the minions as they come to its guns.
bool isEggCityMinion(const Enemy& enemy)
{
    return dynamic_cast<const ChickMinion*>(&enemy) && dynamic_cast<const BossEggCity*>(enemy.getParent());
}

// A huge bolt burns a ship far beyond the small bright core the pilot
// would otherwise give it: it is dodged by its whole reach. None for other
// shots.
float hugeBoltReach(const GameObject& shot)
{
    const auto* bolt = dynamic_cast<const BulletBolt2Huge*>(&shot);
    return bolt ? BulletBolt::HIT_REACH * bolt->hitRadiusFactor : 0.0f;
}

// The egg city is wider than the field across the view, so a ship hits it
// from anywhere; its bolts fly at one ship and burn those stacked beside.
bool eggCityInField(const std::vector<Enemy*>& targets)
{
    return std::any_of(targets.begin(), targets.end(),
                       [](const Enemy* enemy) { return dynamic_cast<const BossEggCity*>(enemy) != nullptr; });
}

// The enemies on screen worth hunting. Secondary ones (walls, dividers, a
// safebox) leave by themselves once no primary one is left, and a wall's
// barrier can take more shots than what hides behind it: they are hunted
// only when no primary enemy is in sight.
std::vector<const Enemy*> preyInSight(const std::vector<Enemy*>& targets, const std::array<float, 4>& rect)
{
    std::vector<const Enemy*> primary;
    std::vector<const Enemy*> secondary;
    for (const Enemy* enemy : targets) {
        if (inside(rect, enemy->position) && !isEggCityMinion(*enemy))
            (enemy->bSecondary ? secondary : primary).push_back(enemy);
    }
    return primary.empty() ? secondary : primary;
}

// The alien mothership's chunks shrug off every shot until the chunks
// beneath them are gone, and the lowest chunk of a column may still be
// covered from the side: only the open ones are worth hunting.
std::vector<Enemy*> withoutCoveredChunks(std::vector<Enemy*> targets)
{
    std::erase_if(targets, [](const Enemy* enemy) {
        const auto* chunk = dynamic_cast<const BossVexlingChunk*>(enemy);
        return chunk && !chunk->isExposed();
    });
    return targets;
}

}  // namespace

// The item on screen, near the ship's line, that this player may catch and
// no other ship is nearer across to: the atoms meant for this player alone
// first. Null when there is none.
const GameObject* Pilot::itemToCatch(const GameController& controller, const PlayerInfo& me,
                                     const PlayerObject& ship) const
{
    const Vec3 at = ship.position;
    const float line = controller.playRect[3] + LINE_ABOVE_BOTTOM;
    std::vector<const PlayerObject*> others;
    for (const PlayerInfo* someone : HeadlessGame::rootOf(game.client(player))->listPlayers()) {
        const PlayerObject* other = someone->getShip();
        if (other && other != &ship && other->state == PlayerObject::STATE_ALIVE)
            others.push_back(other);
    }
    const GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    forEachOnScreen(controller.collectibles, controller.playRect, [&](const GameObject& object) {
        const auto* item = dynamic_cast<const Collectible*>(&object);
        if (!item || item->position.y > line + FETCH_HEIGHT)
            return;
        const PlayerInfo* only = item->getRestrictedPlayer();
        if (only && only != &me)
            return;
        const float across = std::fabs(item->position.x - at.x);
        for (const PlayerObject* other : others) {
            if (!only && std::fabs(item->position.x - other->position.x) < across)
                return;
        }
        const float score = only ? across - 10000 : across;
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    });
    return best;
}

Vec3 Pilot::chooseGoal(const GameController& controller, const PlayerInfo& me, const PlayerObject& ship)
{
    const std::array<float, 4>& rect = controller.playRect;
    const Vec3 at = ship.position;

    // Wait on the line under the item this pilot should catch: items fall
    // to the ship, and climbing after them leads into the enemies. Not
    // where the line is the rings' way.
    const GameObject* item = keepsToTheMiddle(controller) ? nullptr : itemToCatch(controller, me, ship);
    if (item)
        return {item->position.x, std::min(rect[3] + LINE_ABOVE_BOTTOM, item->position.y), 0};

    // Slide under the enemy nearest across from where the pilot hunts: with
    // several players, the middle of its own lane of the field, so that
    // pilots that start at one point spread out instead of flying stacked.
    // The ship fires the way the view looks, which some waves turn: the
    // line and the lanes turn with it.
    View view = viewOf(controller);
    const int lanes = game.clientCount();
    const float laneWidth = (view.rightmost - view.leftmost) / float(lanes);
    const float home =
        lanes > 1 ? view.leftmost + laneWidth * (float(player) + 0.5f) : view.across(at);
    float aim = home;
    const Enemy* chosen = nullptr;
    float nearestEnemy = std::numeric_limits<float>::max();
    const std::vector<Enemy*> targets = targetsInField(game.client(player));
    std::vector<const Enemy*> prey = preyInSight(withoutCoveredChunks(targets), rect);
    // The last enemies of a sweep may keep to tracks that never pass over
    // the middle: the ship follows them along its line.
    if (isSweepWave(controller) && std::none_of(prey.begin(), prey.end(), [&](const Enemy* enemy) {
            const float across = view.across(enemy->position);
            return across >= view.leftmost && across <= view.rightmost;
        })) {
        const View whole = wholeViewOf(controller);
        view.leftmost = whole.leftmost;
        view.rightmost = whole.rightmost;
    }
    // Every lane faces the egg city: the ships keep to their own.
    if (lanes > 1 && eggCityInField(targets))
        prey.clear();
    for (const Enemy* enemy : prey) {
        const float across = std::fabs(view.across(enemy->position) - home);
        if (across < nearestEnemy) {
            nearestEnemy = across;
            aim = view.across(enemy->position);
            chosen = enemy;
        }
    }
    aim = std::clamp(aim, view.leftmost, view.rightmost);
    float line = view.line;
    if (chosen && dynamic_cast<const WeaponLaser*>(ship.getWeapon()))
        line = std::max(line, view.up(chosen->position) - LASER_REACH_SHARE * (rect[1] - rect[3]));
    Vec3 goal = view.side * aim + view.heading * line;
    goal.x = std::clamp(goal.x, rect[0], rect[2]);
    goal.y = std::clamp(goal.y, rect[3], rect[1]);
    return goal;
}

// The view's directions and the ship's line along them.
Pilot::View Pilot::viewOf(const GameController& controller)
{
    View view = wholeViewOf(controller);
    if (keepsToTheMiddle(controller))
        keepToTheMiddle(view, controller.playRect);
    return view;
}

Pilot::View Pilot::wholeViewOf(const GameController& controller)
{
    const std::array<float, 4>& rect = controller.playRect;
    View view;
    view.heading = {std::cos(controller.viewAngle), std::sin(controller.viewAngle), 0};
    view.side = {view.heading.y, -view.heading.x, 0};
    float back = std::numeric_limits<float>::max();
    view.leftmost = std::numeric_limits<float>::max();
    view.rightmost = std::numeric_limits<float>::lowest();
    for (const float x : {rect[0], rect[2]}) {
        for (const float y : {rect[1], rect[3]}) {
            const Vec3 corner{x, y, 0};
            back = std::min(back, view.up(corner));
            view.leftmost = std::min(view.leftmost, view.across(corner));
            view.rightmost = std::max(view.rightmost, view.across(corner));
        }
    }
    view.line = back + LINE_ABOVE_BOTTOM;
    return view;
}

// The line through the middle of the field, and the lanes squeezed into
// the free middle.
void Pilot::keepToTheMiddle(View& view, const std::array<float, 4>& rect)
{
    const Vec3 centre{(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2, 0};
    view.line = view.up(centre);
    view.leftmost = view.across(centre) - MIDDLE_HALF_WIDTH;
    view.rightmost = view.across(centre) + MIDDLE_HALF_WIDTH;
}

namespace {

// The ship's speed on one axis, in units a frame, after a frame with the
// key of that way held (-1 or 1) or none (0): a held key gathers speed
// against a friction of half as much, up to the top speed.
float keySpeed(float speed, float key, float scale)
{
    const float step = KEY_STEP * scale;
    const float pushed = speed + key * step;
    if (pushed > 0)
        return std::min(std::max(pushed - step / 2, 0.0f), TOP_SPEED * scale);
    if (pushed < 0)
        return std::max(std::min(pushed + step / 2, 0.0f), -TOP_SPEED * scale);
    return 0;
}

// How far a ship moving at the speed on one axis coasts with its key let
// go, in units at the view's scale.
float coastingDistance(float speed, float scale)
{
    float distance = 0;
    for (float left = std::fabs(speed); left > 0; left = keySpeed(left, 0, scale))
        distance += left;
    return distance;
}

// The key held on one axis to close the gap: -1, 0 or 1; none while the
// ship coasts that far.
float towards(float gap, float coasting = 0)
{
    return gap < -SLACK - coasting ? -1.0f : gap > SLACK + coasting ? 1.0f : 0.0f;
}

}  // namespace

// Every enemy circle and shot, on the field or just off it, with the speed
// it was last seen moving at: the client's copy moves in steps of a network
// tick, so the speed is taken over the frames between two changes.
std::vector<Pilot::Threat> Pilot::watchThreats(const GameController& controller)
{
    std::map<int, Track> seen;
    std::vector<Threat> threats;
    const auto follow = [&](const GameObject& object) {
        Track track{object.position, frame, {0, 0, 0}};
        const auto known = tracks.find(object.objectUID);
        if (known != tracks.end()) {
            track = known->second;
            if (!(object.position == track.at)) {
                track.velocity = (object.position - track.at) * (1.0f / float(frame - track.frame));
                track.at = object.position;
                track.frame = frame;
            } else if (frame - track.frame > STILL_FRAMES) {
                track.velocity = {0, 0, 0};
            }
        }
        seen[object.objectUID] = track;
        return track.velocity;
    };
    const auto watch = [&](const GameObject& object, float radius, const Vec3& centre, bool bBody) {
        threats.push_back({centre, follow(object), radius, bBody});
    };
    forEachIn(controller.enemyShots, [&](const GameObject& shot) {
        if (const std::optional<Threat> thrown = thrownCargo(shot))
            threats.push_back(*thrown);
        else
            watch(shot, std::max({bodyRadius(shot), SHOT_RADIUS, hugeBoltReach(shot)}), shot.position, false);
    });
    for (const Enemy* enemy : targetsInField(game.client(player))) {
        for (const BasicLink* link = enemy->circles.firstChild; link; link = link->next) {
            const auto* circle = static_cast<const CollisionCircle*>(static_cast<const OxaBase*>(link));
            if (circle->bActive) {
                threats.push_back(
                    {circle->centre, griddedVelocity(*enemy).value_or(follow(*enemy)), circle->worldRadius, true});
                alongItsPath(*enemy, threats.back());
            }
        }
    }
    forgetGridded();
    forEachBossLimb(controller, [&](const GameObject& link) {
        for (const BasicLink* each = link.circles.firstChild; each; each = each->next) {
            const auto* circle = static_cast<const CollisionCircle*>(static_cast<const OxaBase*>(each));
            if (circle->bActive)
                threats.push_back({circle->centre, follow(link), circle->worldRadius, true});
        }
    });
    watchFences(controller, seen, threats);
    forEachBall(controller,
                [&](const Football& ball) { watch(ball, BALL_BERTH * bodyRadius(ball), ball.position, true); });
    tracks = std::move(seen);
    return threats;
}

// A thrown load flies straight on at the speed it was thrown with, and
// hurts further out than it looks: both are known from its first frame,
// before its steps on the client's copy would show them.
std::optional<Pilot::Threat> Pilot::thrownCargo(const GameObject& shot)
{
    const auto* thrown = dynamic_cast<const LaunchedShot*>(&shot);
    if (!thrown)
        return std::nullopt;
    return Threat{thrown->position, thrown->direction * (thrown->speed * float(HeadlessGame::FRAME)), thrown->reach()};
}

namespace {

constexpr float FRAMES_PER_SECOND = 60.0f;

// Where a path step places its rider so many frames on: its parameter runs
// on at its rate and holds at the step's end, where the next step takes
// over.
Vec3 pathPointAfter(const NavTargetPathTraverse& step, float frames)
{
    const InterpolatedValue& parameter = step.parameter;
    const float progress = std::clamp(parameter.progress + parameter.rate * frames / FRAMES_PER_SECOND, 0.0f, 1.0f);
    const float u = InterpolatedValue::interpolate(parameter.curve, parameter.from, parameter.to, progress);
    return step.attachSpace().transformCoord(step.getPath()->pointAt(u, nullptr));
}

}  // namespace

// A body that rides a curved path turns away from the line it flies along
// now: seen a second ahead, the chicks that swoop down a side and round
// under the middle would reach the corner below if they flew straight on.
// Its own path tells where it really goes. Vexlings keep their gridded
// speed, and a step still fading in from the last one is not followed yet.
void Pilot::alongItsPath(const Enemy& enemy, Threat& body)
{
    const Navigator* navigator = enemy.getNavigator();
    const auto* step = navigator ? dynamic_cast<const NavTargetPathTraverse*>(navigator->activeTarget()) : nullptr;
    if (!step || !step->getPath() || step->bJustStarted || step->alpha < 1 || dynamic_cast<const Vexling*>(&enemy))
        return;
    body.path = step;
    body.offPath = body.at - pathPointAfter(*step, 0);
}

Vec3 Pilot::Threat::after(float frames) const
{
    return path ? pathPointAfter(*path, frames) + offPath : at + velocity * frames;
}

namespace {

// A vexling's speed is taken over this many frames: at the slowest a
// vexling crosses two grid steps in them.
constexpr int GRID_FRAMES = 24;

}  // namespace

std::optional<Vec3> Pilot::griddedVelocity(const Enemy& enemy)
{
    if (!dynamic_cast<const Vexling*>(&enemy))
        return std::nullopt;
    auto& seen = gridded[enemy.objectUID];
    if (seen.empty() || seen.back().first != frame)
        seen.emplace_back(frame, enemy.position);
    while (seen.front().first < frame - GRID_FRAMES)
        seen.pop_front();
    const int span = seen.back().first - seen.front().first;
    return span > 0 ? (seen.back().second - seen.front().second) * (1.0f / float(span)) : Vec3{0, 0, 0};
}

void Pilot::forgetGridded()
{
    std::erase_if(gridded, [this](const auto& entry) { return entry.second.back().first != frame; });
}

Vec3 Pilot::besideTheEarlierShips(const GameController& controller, const PlayerObject& me, Vec3 goal,
                                  const Vec3& step) const
{
    std::vector<Vec3> earlier;
    for (BasicLink* link = controller.ships->firstChild; link; link = link->next) {
        const auto* ship = dynamic_cast<const PlayerObject*>(static_cast<OxaBase*>(link));
        if (ship == &me)
            break;
        if (ship && ship->state == PlayerObject::STATE_ALIVE)
            earlier.push_back(ship->position);
    }
    const auto onAShip = [&earlier](const Vec3& p) {
        return std::any_of(earlier.begin(), earlier.end(), [&p](const Vec3& ship) {
            return (ship - p).lengthSquared() < SHIPS_APART * SHIPS_APART;
        });
    };
    // The other way where the steps would lead into a beam or out of the
    // field.
    const std::array<float, 4>& rect = controller.playRect;
    for (const Vec3& way : {step, step * -1.0f}) {
        Vec3 moved = goal;
        for (size_t steps = 0; steps < earlier.size() && onAShip(moved); ++steps)
            moved = moved + way;
        const bool bClearOfBeams = std::all_of(beams.begin(), beams.end(), [&moved](const Wedge& beam) {
            return beam.room(moved) >= SAFE_GAP;
        });
        if (inside(rect, moved) && bClearOfBeams)
            return moved;
    }
    return goal;
}

// The fenced rings turn round the middle of the field and their beams
// sweep the back of it, where the ship's line runs. Inside a ring of three
// or more the middle stays furthest from every beam, and the ship fires at
// each creature as it passes over the top; the two chicks' single beam
// turns through the middle, so the ship waits in the nearer bottom corner,
// outside the oval, and fires at each chick as it passes the side. Chicks
// that the saucers drop are no posts: they wander free, and once no fence
// is left the ship hunts what is left as in any wave.
std::optional<Vec3> Pilot::fencedInPlace(const GameController& controller, const Vec3& ship) const
{
    const Wave* wave = controller.currentWave;
    if (!isPlaying(wave, u"WaveSurroundFences"))
        return std::nullopt;
    bool bFenced = false;
    bool bChickPosts = false;
    forEachFence(controller, [&](const Fence& fence) {
        bFenced = true;
        bChickPosts = bChickPosts || dynamic_cast<const Chick*>(fence.getPostA()) ||
                      dynamic_cast<const Chick*>(fence.getPostB());
    });
    if (!bFenced)
        return std::nullopt;
    const std::array<float, 4>& rect = controller.playRect;
    if (bChickPosts)
        return Vec3{ship.x < 0 ? rect[0] + CORNER_INSET : rect[2] - CORNER_INSET, rect[3] + LINE_ABOVE_BOTTOM, 0};
    return Vec3{0, (rect[1] + rect[3]) / 2, 0};
}

// The roulette's wheel turns round a hub that drifts on a figure of eight,
// and its spokes, dividers and rims sweep the whole field; only the hub's
// middle, inside its rim and the bomb's circle, stays free. With one tough
// enemy a spoke the ships wait there, spread a little across, and fire at
// each spoke and bomb as it passes over the top, following it a little;
// the wheel of four gromlets a spoke is hunted from the back line as in
// any wave.
std::optional<Vec3> Pilot::onTheRouletteHub(const GameController& controller) const
{
    const Wave* wave = controller.currentWave;
    if (!isPlaying(wave, u"WaveRoulette") || wave->variant != 1)
        return std::nullopt;
    const GameObject* hub = nullptr;
    forEachIn(controller.enemies, [&hub](const GameObject& object) {
        if (!hub && dynamic_cast<const EnemyAnchor*>(&object))
            hub = &object;
    });
    if (!hub)
        return std::nullopt;
    const int lanes = game.clientCount();
    const float home = hub->position.x + HUB_SPREAD * ((2 * float(player) + 1) / float(lanes) - 1);
    // Within the hub the ship follows the spoke enemy above it nearest
    // across, so that it keeps firing at it a little longer as it passes.
    float aim = home;
    float nearest = std::numeric_limits<float>::max();
    for (const Enemy* enemy : targetsInField(game.client(player))) {
        if (enemy->bSecondary || enemy->position.y <= hub->position.y)
            continue;
        const float across = std::fabs(enemy->position.x - home);
        if (across < nearest) {
            nearest = across;
            aim = enemy->position.x;
        }
    }
    aim = std::clamp(aim, hub->position.x - HUB_REACH, hub->position.x + HUB_REACH);
    return Vec3{aim, hub->position.y, 0};
}

// The goal moved across the view out of the band from lowest to highest,
// to the edge nearer the ship that stays in the field; a goal outside the
// band, or one with no edge in the field, stays where it is.
Vec3 Pilot::besideBand(const Vec3& goal, const Vec3& ship, float lowest, float highest, const View& view,
                        const std::array<float, 4>& rect)
{
    const float across = view.across(goal);
    if (across <= lowest || across >= highest)
        return goal;
    Vec3 best = goal;
    float nearest = std::numeric_limits<float>::max();
    for (const float edge : {lowest, highest}) {
        const Vec3 beside = goal + view.side * (edge - across);
        const float distance = std::fabs(view.across(ship) - edge);
        if (inside(rect, beside) && distance < nearest) {
            nearest = distance;
            best = beside;
        }
    }
    return best;
}


// The stretch of each fence's beam, on or announced, that comes down near
// the ship's line: the ship waits beside it, on the nearer side that lies
// inside the field, since it cannot pass a beam that crosses its line.
Vec3 Pilot::clearOfFences(const GameController& controller, const Vec3& goal, const Vec3& ship) const
{
    const std::array<float, 4>& rect = controller.playRect;
    const View view = viewOf(controller);
    const float reach = PlayerObject::HIT_RADIUS + SAFE_GAP;
    Vec3 moved = goal;
    for (const Fence* fence : liveBeams(controller)) {
        const Vec3 start = fence->position;
        const Vec3 end = start + GameObject::angleToDirection(fence->rotation.z) * fence->beamLength;
        // The part of the beam within the band round the line, by where it
        // lies along the beam.
        const float low = view.line - FENCE_BAND_BELOW;
        const float high = view.line + FENCE_BAND_ABOVE;
        const float upStart = view.up(start);
        const float upEnd = view.up(end);
        float from = 0;
        float to = 1;
        if (upStart != upEnd) {
            const float atLow = (low - upStart) / (upEnd - upStart);
            const float atHigh = (high - upStart) / (upEnd - upStart);
            from = std::max(0.0f, std::min(atLow, atHigh));
            to = std::min(1.0f, std::max(atLow, atHigh));
        } else if (upStart < low || upStart > high) {
            continue;
        }
        if (from > to)
            continue;
        const float acrossFrom = view.across(start + (end - start) * from);
        const float acrossTo = view.across(start + (end - start) * to);
        const float lowest = std::min(acrossFrom, acrossTo) - reach;
        const float highest = std::max(acrossFrom, acrossTo) + reach;
        moved = besideBand(moved, ship, lowest, highest, view, rect);
    }
    return moved;
}

// A beam moves with its posts: each point along it as the posts' motion
// blended by where it lies between them.
void Pilot::watchFences(const GameController& controller, const std::map<int, Track>& seen,
                        std::vector<Threat>& threats) const
{
    const auto velocityOf = [&](const Enemy& post) {
        const auto found = seen.find(post.objectUID);
        return found == seen.end() ? Vec3{0, 0, 0} : found->second.velocity;
    };
    for (const Fence* fence : liveBeams(controller)) {
        const Enemy* a = fence->getPostA();
        const Enemy* b = fence->getPostB();
        const Vec3 along = GameObject::angleToDirection(fence->rotation.z) * fence->beamLength;
        const int pieces = int(std::ceil(fence->beamLength / FENCE_STEP));
        for (int k = 0; k <= pieces; ++k) {
            const float f = float(k) / float(pieces);
            threats.push_back(
                {fence->position + along * f, velocityOf(*a) * (1 - f) + velocityOf(*b) * f, FENCE_STEP / 2});
        }
    }
}

float Pilot::Wedge::room(const Vec3& ship) const
{
    const Vec3 v = ship - origin;
    const float along = v.x * heading.x + v.y * heading.y;
    if (along < 0)
        return std::numeric_limits<float>::max();
    const float off = std::fabs(v.x * heading.y - v.y * heading.x);
    return off - spread * along - halfWidth - PlayerObject::HIT_RADIUS;
}

template <class Target>
const Target* Pilot::firstInField() const
{
    for (const Enemy* enemy : targetsInField(game.client(player))) {
        if (const auto* found = dynamic_cast<const Target*>(enemy))
            return found;
    }
    return nullptr;
}

// The beams open on the field, and those the giant chick's and the alien
// saucers' warnings announce.
std::vector<Pilot::Wedge> Pilot::watchBeams(const GameController& controller) const
{
    std::vector<Wedge> found;
    forEachIn(controller.enemyShots, [&](const GameObject& shot) {
        if (const auto* beam = dynamic_cast<const BulletTaper*>(&shot))
            found.push_back({beam->position, GameObject::angleToDirection(beam->angle), std::sin(beam->maxAngle / 2)});
    });
    for (const Enemy* enemy : targetsInField(game.client(player))) {
        if (dynamic_cast<const BossSuperChickA*>(enemy) && enemy->state == BossSuperChickA::STATE_WARN)
            found.push_back({enemy->position, {0, -1, 0}, std::sin(WARNED_BEAM_OPENING / 2)});
        if (warnsOfItsBeam(*enemy))
            found.push_back({enemy->position, {0, -1, 0}, std::sin(SAUCER_BEAM_OPENING / 2)});
        if (warnsOfItsFan(*enemy))
            addEggCityFan(static_cast<const BossEggCity&>(*enemy), found);
        if (const auto* cannon = dynamic_cast<const BossEggCannonB*>(enemy))
            addEggCannonRows(*cannon, controller, found);
    }
    if (const BossCrabB* crab = firstInField<BossCrabB>(); crab && crabShotsComing(*crab))
        addCrabAimLines(*crab, found);
    if (const BossSuperChickB* chick = firstInField<BossSuperChickB>())
        addChickSweeps(controller, *chick, found);
    return found;
}

// Between its attacks the ship keeps under the multiplying chick, and so
// near one of its next warning lines whichever way it aims. Throughout the
// multiplying fight it fetches what falls first, as its weapon's power
// bounds how soon the fight ends.
std::optional<Vec3> Pilot::underTheBeamChick(const GameController& controller, const PlayerInfo& me,
                                             const PlayerObject& ship) const
{
    const BossSuperChickB* boss = firstInField<BossSuperChickB>();
    const Wave* wave = controller.currentWave;
    if (!boss && !isPlaying(wave, u"WaveBossMultiplicity"))
        return std::nullopt;
    const float line = controller.playRect[3] + LINE_ABOVE_BOTTOM;
    if (const GameObject* item = fallingPower(controller, me, ship))
        return Vec3{item->position.x, line, 0};
    if (!boss)
        return std::nullopt;
    return Vec3{boss->position.x, line, 0};
}

namespace {

// The items fall this many times slower than the ship flies across.
constexpr float ITEM_FALL_RATIO = 4.0f;

}  // namespace

// The items fall side by side, all at one speed: the ship waits under the
// one that comes down first of those it can still reach, rather than under
// the nearest, which lets the others pass.
const GameObject* Pilot::fallingPower(const GameController& controller, const PlayerInfo& me,
                                      const PlayerObject& ship) const
{
    const float line = controller.playRect[3] + LINE_ABOVE_BOTTOM;
    std::vector<const PlayerObject*> others;
    for (const PlayerInfo* someone : HeadlessGame::rootOf(game.client(player))->listPlayers()) {
        const PlayerObject* other = someone->getShip();
        if (other && other != &ship && other->state == PlayerObject::STATE_ALIVE)
            others.push_back(other);
    }
    const GameObject* first = nullptr;
    forEachOnScreen(controller.collectibles, controller.playRect, [&](const GameObject& object) {
        const auto* item = dynamic_cast<const Collectible*>(&object);
        if (!item || item->position.y < line - PlayerObject::HIT_RADIUS)
            return;
        const PlayerInfo* only = item->getRestrictedPlayer();
        if (only && only != &me)
            return;
        const float across = std::fabs(item->position.x - ship.position.x);
        if (across > ITEM_FALL_RATIO * (item->position.y - line) + PlayerObject::HIT_RADIUS)
            return;
        for (const PlayerObject* other : others) {
            if (!only && std::fabs(item->position.x - other->position.x) < across)
                return;
        }
        if (!first || item->position.y < first->position.y)
            first = item;
    });
    return first;
}

namespace {

// The widest cone ahead of the ship in which its weapons strike: the
// seeking beams'; straight shots need less.
constexpr float FIRE_CONE = std::numbers::pi_v<float> / 8;
// The fights in which the ship fires only with an enemy ahead.
constexpr std::array<std::u16string_view, 3> HEAT_BOUND_WAVES = {u"WaveBossMultiplicity", u"WaveBossCrabB",
                                                                  u"WaveBossChef"};

}  // namespace

// In the multiplying fight, the laser crab's and the chef's the weapon's
// heat, not its rate, bounds the damage, and overheating leaves the ship
// unarmed for seconds: the ship fires only while an enemy is within the
// cone its weapon may strike in, so that the heat goes into hits. The
// bosses' arms cannot be hurt and are no such enemy.
bool Pilot::wastesHeat(const GameController& controller, const PlayerObject& ship) const
{
    const Wave* wave = controller.currentWave;
    if (std::none_of(HEAT_BOUND_WAVES.begin(), HEAT_BOUND_WAVES.end(),
                     [wave](std::u16string_view waveClass) { return isPlaying(wave, waveClass); }))
        return false;
    const View view = viewOf(controller);
    const float spread = std::tan(FIRE_CONE / 2);
    for (const Enemy* enemy : targetsInField(game.client(player))) {
        for (const BasicLink* link = enemy->circles.firstChild; link; link = link->next) {
            const auto* circle = static_cast<const CollisionCircle*>(static_cast<const OxaBase*>(link));
            const float ahead = view.up(circle->centre) - view.up(ship.position);
            const float across = std::fabs(view.across(circle->centre) - view.across(ship.position));
            if (circle->bActive && ahead > 0 && across <= ahead * spread + circle->worldRadius)
                return false;
        }
    }
    return true;
}

namespace {

// Into (-pi, pi].
float wrapAngle(float angle)
{
    constexpr float PI = std::numbers::pi_v<float>;
    angle = std::fmod(angle, 2 * PI);
    if (angle <= -PI)
        angle += 2 * PI;
    else if (angle > PI)
        angle -= 2 * PI;
    return angle;
}

// The multiplying chick's beams start on its warning lines and turn
// towards larger angles: the room just clockwise of a line is safe as they
// open, and the wedge a beam has already swept stays safe until it ends.
// A ship keeps this far off either edge of that wedge.
constexpr float SWEEP_ROOM = PlayerObject::HIT_RADIUS + SAFE_GAP;
// A shelter nearer the chick than this leaves no room between the beams.
constexpr float CHICK_CLEARANCE = 150.0f;
// The ship waits this far clockwise of its line while the warning lasts.
constexpr float BESIDE_THE_LINE = SWEEP_ROOM;
// A line whose beam does not sweep under the chick, where the ship can fire
// at it, counts as this much further off.
constexpr float AWAY_FROM_UNDER = 300.0f;
// A shelter beyond reach counts as this much further off.
constexpr float OUT_OF_REACH = 1000.0f;
// How far ahead, in seconds, a sweeping beam's path is kept out of.
constexpr float SWEEP_AHEAD = 0.4f;
constexpr float SWEEP_LEAST_HALF_WIDTH = std::numbers::pi_v<float> / 90;

// The angle, seen from the chick this far off, that keeps a ship clear of a
// beam's line.
float sweepMargin(float distance)
{
    return std::asin(std::min(1.0f, SWEEP_ROOM / std::max(distance, SWEEP_ROOM)));
}

// The chick's beam that opened on the line at this angle; null before it
// opens.
const BulletElectricityArc2* sweepFrom(const GameController& controller, float lineAngle)
{
    const BulletElectricityArc2* found = nullptr;
    forEachIn(controller.enemyShots, [&](const GameObject& shot) {
        const auto* beam = dynamic_cast<const BulletElectricityArc2*>(&shot);
        if (beam && std::fabs(wrapAngle(beam->angleAnim.from - lineAngle)) < 0.01f)
            found = beam;
    });
    return found;
}

}  // namespace

// Where the ray from the chick at this angle meets the ship's line, or
// where it leaves the field on a side below that; none when it points up.
std::optional<Vec3> Pilot::lowOnRay(const GameController& controller, const Vec3& from, float angle)
{
    const std::array<float, 4>& rect = controller.playRect;
    const Vec3 way = GameObject::angleToDirection(angle);
    if (way.y >= -0.01f)
        return std::nullopt;
    const float line = rect[3] + LINE_ABOVE_BOTTOM;
    const float left = rect[0] + CORNER_INSET;
    const float right = rect[2] - CORNER_INSET;
    Vec3 low = from + way * ((line - from.y) / way.y);
    if (low.x < left || low.x > right) {
        const float edge = low.x < left ? left : right;
        low = from + way * ((edge - from.x) / way.x);
    }
    low.z = 0;
    return low;
}

// Of the chick's four warning lines, the one to shelter beside: near the
// ship, and best the one whose beam sweeps under the chick, where the ship
// fires at it from behind the beam. Kept for the whole attack.
int Pilot::chickLineFor(const BossSuperChickB& boss, const GameController& controller, const Vec3& ship)
{
    if (chickLine && chickLine->first == boss.aimAngle)
        return chickLine->second;
    int best = 0;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < BossSuperChickB::BEAMS; ++i) {
        const float angle = boss.aimAngle + float(i) * std::numbers::pi_v<float> / 2;
        const std::optional<Vec3> low = lowOnRay(controller, boss.position, angle);
        if (!low || (*low - boss.position).length() < CHICK_CLEARANCE)
            continue;
        const float distance = (*low - ship).length();
        const bool bUnder = wrapAngle(angle) < -std::numbers::pi_v<float> / 2;
        const float score =
            distance + (bUnder ? 0 : AWAY_FROM_UNDER) + (distance > REACHABLE_SHELTER ? OUT_OF_REACH : 0);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    chickLine = std::make_pair(boss.aimAngle, best);
    return best;
}

// While the warning lasts the ship waits just clockwise of its line, where
// the line meets its own; once the beam from that line has swept a wedge
// wide enough, it follows into the wedge, under the chick where the wedge
// reaches there, else as near as the wedge's edges allow. A ship caught
// ahead of a beam flees before it to the next line, which the next beam
// has already left.
std::optional<Vec3> Pilot::onAWarningLine(const GameController& controller, const Vec3& ship)
{
    const BossSuperChickB* boss = firstInField<BossSuperChickB>();
    if (!boss || (boss->state != BossSuperChickB::STATE_WARN && boss->state != BossSuperChickB::STATE_BEAMS))
        return std::nullopt;
    constexpr float QUARTER = std::numbers::pi_v<float> / 2;
    const std::array<float, 4>& rect = controller.playRect;
    const bool bBeams = boss->state == BossSuperChickB::STATE_BEAMS;
    const auto lineAngle = [&](int i) { return boss->aimAngle + float(i) * QUARTER; };
    const auto swept = [&](int i) {
        const BulletElectricityArc2* beam = bBeams ? sweepFrom(controller, lineAngle(i)) : nullptr;
        return beam ? std::max(0.0f, wrapAngle(beam->angle - lineAngle(i))) : 0.0f;
    };
    int line = chickLineFor(*boss, controller, ship);
    // The beams leave from where the chick was as they opened.
    const BulletElectricityArc2* first = bBeams ? sweepFrom(controller, lineAngle(line)) : nullptr;
    const Vec3 origin = first ? first->position : boss->position;
    const float distance = std::max(CHICK_CLEARANCE, (ship - origin).length());
    const float bearing = std::atan2(ship.y - origin.y, ship.x - origin.x);
    if (bBeams && wrapAngle(bearing - lineAngle(line)) > swept(line) + sweepMargin(distance)) {
        line = (line + 1) % BossSuperChickB::BEAMS;
        chickLine->second = line;
    }
    // Where the ray at this angle meets the ship's line, or the field's
    // side; as far off as the ship where it points up.
    const auto onRay = [&](float angle) {
        const Vec3 way = GameObject::angleToDirection(angle);
        Vec3 at = lowOnRay(controller, origin, angle).value_or(origin + way * distance);
        at.x = std::clamp(at.x, rect[0], rect[2]);
        at.y = std::clamp(at.y, rect[3], rect[1]);
        return at;
    };
    const float from = lineAngle(line);
    const float margin = sweepMargin((onRay(from) - origin).length());
    const float open = swept(line);
    if (open < 2 * margin) {
        const Vec3 way = GameObject::angleToDirection(from);
        Vec3 beside = onRay(from) + Vec3{way.y, -way.x, 0} * BESIDE_THE_LINE;
        beside.x = std::clamp(beside.x, rect[0], rect[2]);
        beside.y = std::clamp(beside.y, rect[3], rect[1]);
        return beside;
    }
    const float under = wrapAngle(-QUARTER - from);
    return onRay(from + std::clamp(under, margin, open - margin));
}

// The path each of the chick's beams will sweep at full strength over the
// next moments.
void Pilot::addChickSweeps(const GameController& controller, const BossSuperChickB& boss, std::vector<Wedge>& found)
{
    forEachIn(controller.enemyShots, [&](const GameObject& shot) {
        const auto* beam = dynamic_cast<const BulletElectricityArc2*>(&shot);
        if (!beam || beam->attachRef.target != static_cast<const OxaBase*>(&boss))
            return;
        const InterpolatedValue& sweep = beam->angleAnim;
        const float fade = float(beam->fadeFraction);
        const float now = std::max(sweep.progress, fade);
        const float later = std::min(sweep.progress + sweep.rate * SWEEP_AHEAD, 1 - fade);
        if (later < now)
            return;
        const float a = InterpolatedValue::interpolate(sweep.curve, sweep.from, sweep.to, now);
        const float b = InterpolatedValue::interpolate(sweep.curve, sweep.from, sweep.to, later);
        const float half = std::max(SWEEP_LEAST_HALF_WIDTH, std::fabs(wrapAngle(b - a)) / 2);
        found.push_back({beam->position, GameObject::angleToDirection(a + wrapAngle(b - a) / 2), std::sin(half)});
    });
}

void Pilot::addEggCityFan(const BossEggCity& city, std::vector<Wedge>& found)
{
    for (int i = 0; i < BossEggCity::BEAMS; ++i)
        found.push_back({city.sweepOrigin, GameObject::angleToDirection(BossEggCity::beamAngle(i, city.sweepAngle)),
                         std::sin(EGG_CITY_BEAM_OPENING / 2)});
}

Vec3 Pilot::outOfBeams(const GameController& controller, const Vec3& goal, const Vec3& ship) const
{
    const std::array<float, 4>& rect = controller.playRect;
    const Vec3 side = viewOf(controller).side;
    Vec3 moved = goal;
    for (const Wedge& beam : beams) {
        const float room = beam.room(moved);
        if (room >= SAFE_GAP)
            continue;
        // Across the view the wedge's edge is at least this far off.
        const float step = SAFE_GAP - room;
        Vec3 best = moved;
        float nearest = std::numeric_limits<float>::max();
        for (const float way : {-1.0f, 1.0f}) {
            Vec3 edge = moved + side * (way * step);
            while (beam.room(edge) < SAFE_GAP && inside(rect, edge))
                edge = edge + side * (way * SAFE_GAP);
            const float distance = (edge - ship).length();
            if (inside(rect, edge) && distance < nearest) {
                nearest = distance;
                best = edge;
            }
        }
        moved = best;
    }
    return moved;
}

namespace {

// Between the lanes the goal is sought in steps this long.
constexpr float LANE_SCAN_STEP = 2.0f;

}  // namespace

Vec3 Pilot::betweenTheLanes(const GameController& controller, const Vec3& goal, const Vec3& ship) const
{
    const Vec3 moved = outOfBeams(controller, goal, ship);
    const auto roomAt = [this](const Vec3& p) {
        float least = std::numeric_limits<float>::max();
        for (const Wedge& beam : beams)
            least = std::min(least, beam.room(p));
        return least;
    };
    if (roomAt(moved) >= SAFE_GAP)
        return moved;
    // Across the view from level with the ship, either way until a beam
    // that burns deeper than where the ship is.
    const std::array<float, 4>& rect = controller.playRect;
    const View view = viewOf(controller);
    const Vec3 start = goal + view.side * (view.across(ship) - view.across(goal));
    const float barrier = std::min(0.0f, roomAt(start));
    Vec3 best = start;
    float most = std::min(roomAt(start), SAFE_GAP);
    for (const float way : {-1.0f, 1.0f}) {
        for (Vec3 p = start + view.side * (way * LANE_SCAN_STEP); inside(rect, p);
             p = p + view.side * (way * LANE_SCAN_STEP)) {
            const float room = roomAt(p);
            if (room < barrier)
                break;
            const float enough = std::min(room, SAFE_GAP);
            if (enough > most || (enough == most && (p - goal).length() < (best - goal).length())) {
                most = enough;
                best = p;
            }
        }
    }
    return best;
}

Vec3 Pilot::clearOfBodies(const GameController& controller, const Vec3& goal, const Vec3& ship,
                          const std::vector<Threat>& threats) const
{
    const std::array<float, 4>& rect = controller.playRect;
    const View view = viewOf(controller);
    Vec3 moved = goal;
    for (const Threat& body : threats) {
        if (!body.bBody || body.radius < BIG_BODY)
            continue;
        const Vec3 soon = body.after(BODY_LOOK_AHEAD + LAG_FRAMES);
        const float reach = body.radius + PlayerObject::HIT_RADIUS + SAFE_GAP;
        const float overhead = std::min(view.up(body.at), view.up(soon)) - view.line;
        if (overhead > reach + LOW_BODY)
            continue;
        const float lowest = std::min(view.across(body.at), view.across(soon)) - reach;
        const float highest = std::max(view.across(body.at), view.across(soon)) + reach;
        moved = besideBand(moved, ship, lowest, highest, view, rect);
    }
    return moved;
}

namespace {

// Waves whose walls of barriers slide down through the whole field in rows:
// a ship is wider than the room between two barriers, so it passes a row
// only through its weak place, a column of the row held by an enemy that is
// no barrier, once that is shot down.
constexpr std::array<std::u16string_view, 1> FALLING_WALL_WAVES = {u"WaveDescendingBarriers"};
// How far inside the field's back edge the ship waits for the rows.
constexpr float WALL_BACK_INSET = 4.0f;
// The room the ship keeps above a row it has climbed over when no row
// comes down over it.
constexpr float ROW_CLEARANCE = 12.0f;
// The ship climbs through an open row only when lined up with its gap
// this closely, and only when it can then stay this far above its line.
constexpr float GAP_ALIGNMENT = 16.0f;
// A ship in a gap has the sides of the gap this far either side of it: it
// has got over a row only when it is above them too.
constexpr float GAP_SIDES = 60.0f;
constexpr float WALL_CLIMB = 220.0f;

bool wallsFall(const GameController& controller)
{
    const WaveSchedule::Slot* slot = WaveSchedule::slotOf(controller.waveIndex);
    return slot &&
           std::find(FALLING_WALL_WAVES.begin(), FALLING_WALL_WAVES.end(), slot->waveClass) != FALLING_WALL_WAVES.end();
}

// Of a row's circles that a ship meets on its way across the view between
// two places, where the lowest begins and the highest ends up the view's
// heading; an empty extent when it meets none.
struct RowExtent {
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    bool empty() const { return top < bottom; }
};

RowExtent extentAcross(const std::vector<const Enemy*>& row, const Vec3& heading, const Vec3& side, float from,
                       float to)
{
    const float left = std::min(from, to) - PlayerObject::HIT_RADIUS;
    const float right = std::max(from, to) + PlayerObject::HIT_RADIUS;
    RowExtent extent;
    for (const Enemy* member : row) {
        for (const BasicLink* link = member->circles.firstChild; link; link = link->next) {
            const auto* circle = static_cast<const CollisionCircle*>(static_cast<const OxaBase*>(link));
            const float across = circle->centre.x * side.x + circle->centre.y * side.y;
            if (!circle->bActive || across + circle->worldRadius < left || across - circle->worldRadius > right)
                continue;
            const float up = circle->centre.x * heading.x + circle->centre.y * heading.y;
            extent.bottom = std::min(extent.bottom, up - circle->worldRadius);
            extent.top = std::max(extent.top, up + circle->worldRadius);
        }
    }
    return extent;
}

// Along the view's side, where a row lets a ship through: its weak place
// while that stands, else the widest room between two of its members.
float weakPlaceOf(const std::vector<const Enemy*>& row, const Vec3& side)
{
    const auto across = [&side](const Vec3& p) { return p.x * side.x + p.y * side.y; };
    std::vector<float> columns;
    for (const Enemy* member : row) {
        if (!dynamic_cast<const Barrier*>(member))
            return across(member->position);
        columns.push_back(across(member->position));
    }
    std::sort(columns.begin(), columns.end());
    float widest = 0;
    float middle = columns.front();
    for (size_t i = 1; i < columns.size(); ++i) {
        if (columns[i] - columns[i - 1] > widest) {
            widest = columns[i] - columns[i - 1];
            middle = (columns[i] + columns[i - 1]) / 2;
        }
    }
    return middle;
}

bool isOpen(const std::vector<const Enemy*>& row)
{
    return std::all_of(row.begin(), row.end(),
                       [](const Enemy* member) { return dynamic_cast<const Barrier*>(member) != nullptr; });
}

// Where a ship rides between a row beneath it and the next one above, on
// its way across the view between two places: midway between them, as
// they come down together, or above the lower one by the room it keeps
// when the upper one is not over that way.
float rideBetween(const std::vector<const Enemy*>& beneath, const std::vector<const Enemy*>* above,
                  const Vec3& heading, const Vec3& side, float from, float to)
{
    RowExtent low = extentAcross(beneath, heading, side, from, to);
    // Alone in a gap the ship meets none of the row: then its whole height
    // counts.
    if (low.empty())
        low = extentAcross(beneath, heading, side, std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::max());
    const RowExtent high = above ? extentAcross(*above, heading, side, from, to) : RowExtent{};
    if (high.empty())
        return low.top + PlayerObject::HIT_RADIUS + ROW_CLEARANCE;
    return (low.top + high.bottom) / 2;
}

}  // namespace

// Under the weak place of the lowest row that the ship has not yet got
// over: the ship shoots it down and goes through there. Through the gap of
// an open row it climbs and rides down between that row and the next, out
// of the way of both as they come down together, and crosses there under
// the next weak place: the barriers of the row beneath would stop its
// shots from below, and above it the ship has until that row leaves the
// field to break the next one, rather than the moment between two rows.
Vec3 Pilot::inAGapOfTheWalls(const GameController& controller, const Vec3& goal, const Vec3& ship)
{
    goalDrift = {0, 0, 0};
    if (!wallsFall(controller))
        return goal;
    const View view = viewOf(controller);
    const std::vector<Enemy*> targets = targetsInField(game.client(player));
    std::map<const OxaBase*, std::vector<const Enemy*>> byRow;
    for (const Enemy* enemy : targets) {
        if (dynamic_cast<const Barrier*>(enemy))
            byRow[enemy->getParent()];
    }
    for (const Enemy* enemy : targets) {
        const auto row = byRow.find(enemy->getParent());
        if (row != byRow.end())
            row->second.push_back(enemy);
    }
    std::vector<std::pair<float, const std::vector<const Enemy*>*>> rows;
    for (const auto& [row, members] : byRow) {
        float lowest = std::numeric_limits<float>::max();
        for (const Enemy* member : members)
            lowest = std::min(lowest, view.up(member->position));
        rows.emplace_back(lowest, &members);
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const float back = view.line - LINE_ABOVE_BOTTOM + WALL_BACK_INSET;
    const float shipUp = view.up(ship);
    const float shipAcross = view.across(ship);
    // The rows the ship has got over: each lies beneath it all the way
    // across to the gap of the row above.
    size_t next = 0;
    const std::vector<const Enemy*>* beneath = nullptr;
    for (; next < rows.size(); ++next) {
        const float to = next + 1 < rows.size() ? weakPlaceOf(*rows[next + 1].second, view.side) : shipAcross;
        const RowExtent extent = extentAcross(*rows[next].second, view.heading, view.side,
                                              std::min(shipAcross, to) - GAP_SIDES,
                                              std::max(shipAcross, to) + GAP_SIDES);
        if (extent.empty() || extent.top >= shipUp - PlayerObject::HIT_RADIUS)
            break;
        beneath = rows[next].second;
    }
    const std::vector<const Enemy*>* upper = next < rows.size() ? rows[next].second : nullptr;
    const auto rowsDrift = [&](const std::vector<const Enemy*>& row) {
        for (const Enemy* member : row) {
            const auto seen = tracks.find(member->objectUID);
            if (seen != tracks.end() && seen->second.velocity.length() > 0)
                return seen->second.velocity;
        }
        return Vec3{0, 0, 0};
    };
    if (!upper) {
        if (!beneath)
            return goal;
        const float ride = rideBetween(*beneath, nullptr, view.heading, view.side, shipAcross, shipAcross);
        if (ride > back)
            goalDrift = rowsDrift(*beneath);
        return goal + view.heading * (std::max(back, ride) - view.up(goal));
    }
    const float across = weakPlaceOf(*upper, view.side);
    float up = back;
    if (beneath) {
        const float ride = rideBetween(*beneath, upper, view.heading, view.side, shipAcross, across);
        if (ride > back) {
            up = ride;
            goalDrift = rowsDrift(*beneath);
        }
    }
    if (isOpen(*upper) && std::fabs(shipAcross - across) <= GAP_ALIGNMENT) {
        const std::vector<const Enemy*>* after = next + 1 < rows.size() ? rows[next + 1].second : nullptr;
        const float over = rideBetween(*upper, after, view.heading, view.side, shipAcross,
                                       after ? weakPlaceOf(*after, view.side) : shipAcross);
        if (over <= view.line + WALL_CLIMB && over > up) {
            up = over;
            goalDrift = rowsDrift(*upper);
        }
    }
    return goal + view.side * (across - view.across(goal)) + view.heading * (up - view.up(goal));
}

float Pilot::climbOverTheWalls(const GameController& controller)
{
    return wallsFall(controller) ? WALL_CLIMB : 0.0f;
}

namespace {

// The ship keeps the heat of this many held shots in reserve: an overheated
// gun is silent until the heat is full again, for nearly three seconds,
// while a row comes down.
constexpr float WALL_HEAT_SHOTS = 1.5f;
// A new press fires at once, for half the heat of a held shot, once the
// re-trigger delay has passed: after each shot the pilot lets go of the key
// for as long as it takes the host to see it let go.
constexpr int WALL_TAP_FRAMES = 6;
// A fall of the heat by more than this in a frame is a shot.
constexpr float HEAT_NOISE = 1e-4f;

}  // namespace

// Under the falling walls the heat, not the rate, bounds how fast the ship
// breaks the weak places, and the rows come every three seconds: the ship
// holds its fire while nothing but barriers lies ahead, fires each shot as
// a new press, and never lets the gun overheat.
bool Pilot::savesHeatForTheWalls(const GameController& controller, const PlayerObject& ship)
{
    if (!wallsFall(controller))
        return false;
    const float heat = ship.getHeat();
    if (heat < heatSeen - HEAT_NOISE)
        tapRest = WALL_TAP_FRAMES;
    heatSeen = heat;
    if (tapRest > 0) {
        --tapRest;
        return true;
    }
    const Weapon* weapon = ship.getWeapon();
    if (weapon && heat < WALL_HEAT_SHOTS * weapon->heatPerShot)
        return true;
    // The barriers are far too strong to break: with nothing else ahead,
    // the heat is kept for the weak places to come.
    const View view = viewOf(controller);
    const std::vector<Enemy*> targets = targetsInField(game.client(player));
    return std::none_of(targets.begin(), targets.end(), [&](const Enemy* enemy) {
        return !dynamic_cast<const Barrier*>(enemy) && view.up(enemy->position) > view.up(ship.position);
    });
}

// Of the eight ways and standing still, the one towards the goal unless
// something would come too close on it within the look-ahead; else the
// one that keeps the most room, leaning towards the goal. The ship stays
// inside the field and never climbs far above its line.
Vec3 Pilot::safestWay(const GameController& controller, const PlayerInfo& me, const Vec3& goal,
                      const std::vector<Threat>& threats) const
{
    const Vec3 at = me.steeredPosition;
    const std::array<float, 4>& rect = controller.playRect;
    const View view = viewOf(controller);
    const bool bHighest = view.up(at) >= view.line + climb;
    const float scale = controller.viewScale();
    // Between the falling walls the ship lets go of a key where it would
    // coast to a stop at the goal, rather than at the goal.
    const bool bBrakes = goalDrift.length() > 0;
    const auto braking = [&](float speed, float way) {
        return bBrakes && speed * way > 0 ? coastingDistance(speed, scale) : 0.0f;
    };
    const Vec3 steered = me.keyVelocity * (scale / 60);
    const Vec3 wanted{towards(goal.x - at.x, braking(steered.x, goal.x - at.x)),
                      towards(goal.y - at.y, braking(steered.y, goal.y - at.y)), 0};
    // The least room along the way, and the room at each moment ahead
    // added up, the nearer moments weighing more.
    struct Room {
        float least = std::numeric_limits<float>::max();
        float sum = 0;
        // How much closer than the ships keep apart the nearest earlier
        // pilot's ship is, added up the same way.
        float crowding = 0;
    };
    const std::vector<Vec3> earlier = earlierPilotsShips();
    // The ship goes where its player steers it, as the keys move it from
    // the steered point at the speed they have given it; the host places it
    // there a little later, by when the enemies and shots, seen late as
    // well, have flown on as they were flying.
    const auto room = [&](const Vec3& way) {
        Vec3 ship = me.steeredPosition;
        Vec3 velocity = steered;
        Room found;
        size_t next = 0;
        // A key held towards the goal is let go there.
        const bool bTowardsX = way.x * (goal.x - at.x) > SLACK;
        const bool bTowardsY = way.y * (goal.y - at.y) > SLACK;
        for (int ahead = 1; next < LOOK_AHEAD.size(); ++ahead) {
            const Vec3 goalThen = goal + goalDrift * float(ahead);
            const bool bThereX = bTowardsX && way.x * (goalThen.x - ship.x) <= SLACK + braking(velocity.x, way.x);
            const bool bThereY = bTowardsY && way.y * (goalThen.y - ship.y) <= SLACK + braking(velocity.y, way.y);
            // Riding between the walls, an axis the way leaves free keeps
            // to the goal as it comes down, as the ship will in the frames
            // to come.
            const auto keyOn = [&](float wayKey, bool bThere, float gap, float speed) {
                if (bBrakes && wayKey == 0)
                    return towards(gap, braking(speed, gap));
                return bThere ? 0.0f : wayKey;
            };
            velocity.x = keySpeed(velocity.x, keyOn(way.x, bThereX, goalThen.x - ship.x, velocity.x), scale);
            velocity.y = keySpeed(velocity.y, keyOn(way.y, bThereY, goalThen.y - ship.y, velocity.y), scale);
            ship = ship + velocity;
            ship.x = std::clamp(ship.x, rect[0], rect[2]);
            ship.y = std::clamp(ship.y, rect[3], rect[1]);
            if (float(ahead) < LOOK_AHEAD[next])
                continue;
            float least = std::numeric_limits<float>::max();
            for (const Threat& threat : threats) {
                const Vec3 there = threat.after(float(ahead) + LAG_FRAMES);
                least = std::min(least, (ship - there).length() - threat.radius - PlayerObject::HIT_RADIUS);
            }
            for (const Wedge& beam : beams)
                least = std::min(least, beam.room(ship));
            float nearest = SHIPS_APART;
            for (const Vec3& other : earlier)
                nearest = std::min(nearest, (ship - other).length());
            found.least = std::min(found.least, least);
            found.sum += std::min(least, SAFE_GAP) / (1 + float(ahead) / WEIGHT_FRAMES);
            found.crowding += (SHIPS_APART - nearest) / (1 + float(ahead) / WEIGHT_FRAMES);
            ++next;
        }
        return found;
    };
    const float enough = bBrakes ? WALL_SAFE_GAP : SAFE_GAP;
    if (room(wanted).least >= enough)
        return wanted;
    Vec3 best = wanted;
    float bestScore = std::numeric_limits<float>::lowest();
    for (const float dx : {-1.0f, 0.0f, 1.0f}) {
        for (const float dy : {-1.0f, 0.0f, 1.0f}) {
            const Vec3 way{dx, dy, 0};
            if (bHighest && view.up(way) > 0)
                continue;
            const float leaning = way == wanted ? 1.0f
                                  : way.length() > 0 && wanted.length() > 0
                                      ? (way.normalized().x * wanted.normalized().x +
                                         way.normalized().y * wanted.normalized().y)
                                      : 0.0f;
            const Room kept = room(way);
            const float score = kept.sum + HEADING_WEIGHT * leaning - CROWDING_WEIGHT * kept.crowding;
            if (score > bestScore) {
                bestScore = score;
                best = way;
            }
        }
    }
    return best;
}

std::vector<Vec3> Pilot::earlierPilotsShips() const
{
    const MyRootObject& root = *HeadlessGame::rootOf(game.client(player));
    std::vector<Vec3> ships;
    for (int earlier = 0; earlier < player; ++earlier) {
        const PlayerInfo* other = root.findPlayerInfo(uint32_t(game.client(earlier).hostUID));
        const PlayerObject* ship = other ? other->getShip() : nullptr;
        if (ship && ship->state == PlayerObject::STATE_ALIVE)
            ships.push_back(ship->position);
    }
    return ships;
}

void Pilot::holdWay(const Vec3& way)
{
    if (way.x < 0)
        keys.holdKey(KEY_LEFT);
    else if (way.x > 0)
        keys.holdKey(KEY_RIGHT);
    if (way.y < 0)
        keys.holdKey(KEY_DOWN);
    else if (way.y > 0)
        keys.holdKey(KEY_UP);
}

void Pilot::releaseAll()
{
    for (const int key : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_FIRE, KEY_MISSILE})
        keys.releaseKey(key);
}

namespace {

// The laser crab's states before its short shots, and how long into each
// the arms hold their poses; and the two slow sweeps, the right arm's and
// then the left's, after the right arm rises. Where the upper arms spread
// and the lower ones tuck in, the lower arms' shots come down either side
// of a ship under the crab and the upper arms' shots then cross over it:
// their lines are kept out of from the moment the arms begin to move, so
// that the ship is beside the crab, not between its arms, when they fire.
struct ShotsComing {
    int state;
    double after;
};
constexpr std::array<ShotsComing, 4> CRAB_SHORT_SHOTS = {{{1, 2.4}, {2, 0}, {7, 0}, {8, 0}}};
constexpr int CRAB_RIGHT_SWEEPS = 5;
constexpr int CRAB_LEFT_SWEEPS = 6;
// How long into its sweep the right arm's beam stays far enough right that
// a ship under the crab still fires before it runs.
constexpr double CRAB_UNDER_THE_SWEEP = 0.8;
// An arm's line is watched as a wedge a little wider than its beam, as the
// arm still moves while the shot opens.
constexpr float CRAB_AIM_OPENING = CrabSegmentLaser::BEAM_WIDTH * 1.5f;
// Where the right arm's muzzle ends its slow sweep, from the crab's middle,
// and the most the crab leans as it flies, which tilts the level line its
// beam ends on.
constexpr float RIGHT_SWEEP_END_ACROSS = 20.0f;
constexpr float RIGHT_SWEEP_END_BELOW = 120.0f;
constexpr float CRAB_MOST_LEAN = 0.07f;

CrabSegmentLaser* emitterOf(const BossCrabB& crab, int arm)
{
    const CrabTentacleLaser* tentacle = crab.tentacle(arm);
    return tentacle && tentacle->firstChild ? tentacle->getLaserSegment() : nullptr;
}

}  // namespace

void Pilot::addCrabAimLines(const BossCrabB& crab, std::vector<Wedge>& found)
{
    for (int arm = 0; arm < BossCrabB::TENTACLES; ++arm) {
        // Reading where the arm points moves nothing.
        if (CrabSegmentLaser* emitter = emitterOf(crab, arm))
            found.push_back({emitter->muzzle(), GameObject::angleToDirection(emitter->aimAngle()),
                             std::sin(CRAB_AIM_OPENING / 2)});
    }
}

// The short shots open at once along the arms' lines: shortly before, the
// lines are kept out of as beams.
bool Pilot::crabShotsComing(const BossCrabB& crab)
{
    const auto coming = std::find_if(CRAB_SHORT_SHOTS.begin(), CRAB_SHORT_SHOTS.end(),
                                     [&](const ShotsComing& shots) { return shots.state == crab.state; });
    return coming != CRAB_SHORT_SHOTS.end() && crab.timeInState >= coming->after;
}

// A slow sweep starts below the field's bottom edge, swings up to level and
// burns everything under the arm on its way. The right arm sweeps first,
// from down to the right round to level at the left, then the left one
// from down to the left round to level at the right; the right arm's beam
// ends level a little under the crab's middle. In the left corner above
// that level neither beam reaches. While the right arm rises nothing
// fires: the ship stays under the crab and fires until the right arm's
// sweep has begun, runs to the left corner ahead of the beam, which starts
// at the far right, and leaves it again once the left arm's beam has swung
// past the crab's middle, following it back under the crab.
std::optional<Vec3> Pilot::behindTheCrabSweep(const GameController& controller) const
{
    const BossCrabB* crab = firstInField<BossCrabB>();
    if (!crab || crab->state < CRAB_RIGHT_SWEEPS || crab->state > CRAB_LEFT_SWEEPS ||
        (crab->state == CRAB_RIGHT_SWEEPS && crab->timeInState < CRAB_UNDER_THE_SWEEP))
        return std::nullopt;
    const std::array<float, 4>& rect = controller.playRect;
    const float line = rect[3] + LINE_ABOVE_BOTTOM;
    // Above the level line the right arm's beam ends on, by the room a ship
    // needs, tilted down at the left as far as the crab may lean.
    const float side = rect[0] + CORNER_INSET;
    const Vec3 end = crab->position + Vec3{RIGHT_SWEEP_END_ACROSS, -RIGHT_SWEEP_END_BELOW, 0};
    const float along = end.x - side;
    const float room = PlayerObject::HIT_RADIUS + SAFE_GAP + along * std::tan(CRAB_AIM_OPENING / 2);
    const Vec3 corner{side, std::min(end.y + along * std::tan(CRAB_MOST_LEAN) + room, rect[1] - CORNER_INSET), 0};
    CrabSegmentLaser* leftArm = emitterOf(*crab, BossCrabB::L2);
    if (crab->state < CRAB_LEFT_SWEEPS || !leftArm)
        return corner;
    // Where the left arm's line meets the ship's line: past the crab's
    // middle by the room a ship needs, or pointing no lower than it, the
    // beam has gone by.
    const Vec3 from = leftArm->muzzle();
    const Vec3 way = GameObject::angleToDirection(leftArm->aimAngle());
    if (way.y >= -0.01f || from.y <= line || from.x + way.x * (line - from.y) / way.y > crab->position.x + room)
        return std::nullopt;
    return corner;
}

namespace {

// The king crab's states in which its lasers pose for a sweep and sweep:
// side by side from down-left to down-right, back again, and at the end
// both outwards from straight down to almost level.
constexpr int KING_SWEEPS_RIGHT_POSE = 3;
constexpr int KING_SWEEPS_RIGHT = 4;
constexpr int KING_SWEEPS_LEFT_POSE = 6;
constexpr int KING_SWEEPS_LEFT = 7;
constexpr int KING_SWEEPS_OUT_POSE = 9;
constexpr int KING_SWEEPS_OUT = 10;
// How far below level the outward sweep ends.
constexpr float KING_OUTWARD_END = std::numbers::pi_v<float> / 16;
// The side sweeps' starts, down to the left and down to the right, and how
// far past straight down the crossed beams point.
constexpr float KING_DOWN_LEFT = -3 * std::numbers::pi_v<float> / 4;
constexpr float KING_DOWN_RIGHT = -std::numbers::pi_v<float> / 4;
constexpr float KING_CROSSED = 9 * std::numbers::pi_v<float> / 16;
// The ship keeps at least this far under the muzzles, clear of the
// crab's arms, and seeks its place in steps this long.
constexpr float KING_BODY_CLEARANCE = 120.0f;
constexpr float KING_SCAN_STEP = 8.0f;
// How far either side of its middle the king crab's throwing arms reach:
// under them a load thrown at a climbing ship comes from too near to dodge.
constexpr float KING_ARMS_SPAN = 280.0f;

CrabSegmentLaser* kingEmitter(const BossCrabC& crab, int arm)
{
    const auto* tentacle = dynamic_cast<const CrabTentacleLaser*>(crab.tentacle(arm));
    return tentacle && tentacle->firstChild ? tentacle->getLaserSegment() : nullptr;
}

}  // namespace

// The king crab's side sweeps leave room only up the field's sides:
// behind the line the outer laser starts from, on the side the sweep turns
// away from. Its outward sweep starts with both beams crossed nearly
// straight down and opens them to the sides: under its middle, above where
// the crossed beams close in, no beam passes.
std::optional<Vec3> Pilot::besideTheKingCrab(const GameController& controller, const Vec3& ship) const
{
    const BossCrabC* crab = firstInField<BossCrabC>();
    if (!crab)
        return std::nullopt;
    CrabSegmentLaser* right = kingEmitter(*crab, BossCrabC::L5);
    CrabSegmentLaser* left = kingEmitter(*crab, BossCrabC::L6);
    if (!right || !left)
        return std::nullopt;
    const std::array<float, 4>& rect = controller.playRect;
    const float line = rect[3] + LINE_ABOVE_BOTTOM;
    const float top = rect[1] - CORNER_INSET;
    // Above the line given (from a muzzle, at an angle) where it meets the
    // field's side, by the room a ship needs.
    const auto above = [&](const Vec3& from, float angle, float sign) {
        const float side = sign > 0 ? rect[2] - CORNER_INSET : rect[0] + CORNER_INSET;
        const Vec3 way = GameObject::angleToDirection(angle);
        if (sign * way.x <= 0.01f)
            return Vec3{side, line, 0};
        const float along = (side - from.x) / way.x;
        const float room = PlayerObject::HIT_RADIUS + SAFE_GAP + along * std::tan(CRAB_AIM_OPENING / 2);
        return Vec3{side, std::clamp(from.y + way.y * along + room / std::fabs(way.x), line, top), 0};
    };
    // Both side sweeps turn between down-left and down-right, so above the
    // left arm's down-left line, or the right arm's down-right one, neither
    // beam ever passes: the ship waits on its own side of the crab, above
    // the line as the crab may lean in the meantime, from the muzzle as it
    // will be once the emitter has turned that way.
    switch (crab->state) {
    case KING_SWEEPS_RIGHT_POSE:
    case KING_SWEEPS_RIGHT:
    case KING_SWEEPS_LEFT_POSE:
    case KING_SWEEPS_LEFT: {
        const float downLeft = KING_DOWN_LEFT - CRAB_MOST_LEAN;
        const float downRight = KING_DOWN_RIGHT + CRAB_MOST_LEAN;
        Vec3 side = ship.x < crab->position.x ? above(turnedMuzzle(*left, downLeft), downLeft, -1)
                                              : above(turnedMuzzle(*right, downRight), downRight, 1);
        // Out from under the throwing arms at its own height first, then up
        // the side.
        if (std::fabs(ship.x - crab->position.x) < KING_ARMS_SPAN)
            side.y = std::min(side.y, ship.y);
        return side;
    }
    case KING_SWEEPS_OUT_POSE:
    case KING_SWEEPS_OUT:
        if (const std::optional<Vec3> under = underTheCrossedBeams(*crab, right->muzzle(), left->muzzle(), line))
            return under;
        return ship.x < crab->position.x ? above(left->muzzle(), -std::numbers::pi_v<float> + KING_OUTWARD_END, -1)
                                          : above(right->muzzle(), -KING_OUTWARD_END, 1);
    default:
        return std::nullopt;
    }
}

namespace {

// The fastest fall of an atom or a gift, in units a second: an item first
// seen is taken to fall this fast.
constexpr float FASTEST_FALL = 100.0f;
// The ship is taken to reach a falling item this much later than its top
// speed would bring it there.
constexpr float PRIZE_SPARE_SECONDS = 0.25f;

}  // namespace

// The cannon's shoulders reach down to the field's bottom, so a ship fires
// into them from anywhere along its height, yet the gromlets that cross
// the field stop its shots. The pilots wait on the row between the two
// lowest lanes of the thick lasers, clear of the lower arc, spread over the
// field's left half where the aimed bolts take longest to come (a ship with
// a laser, which reaches as far as the field is high, closes in until the
// cannon is in its reach), and slide under the atoms and gifts as they
// fall: every stage of damage showers them, and a stronger gun shortens
// the fight.
std::optional<Vec3> Pilot::beforeTheEggCannon(const GameController& controller, const PlayerInfo& me,
                                              const PlayerObject& ship)
{
    const BossEggCannonB* cannon = firstInField<BossEggCannonB>();
    if (!cannon) {
        prizesSeen.clear();
        boltRun.reset();
        return std::nullopt;
    }
    if (const std::optional<Vec3> run = awayFromTheBolts(controller, *cannon, ship))
        return run;
    const std::array<float, 4>& rect = controller.playRect;
    const float top = controller.getPlayRect()[1];
    const float row = (BossEggCannonB::laneHeight(0, top) + BossEggCannonB::laneHeight(1, top)) / 2;
    if (const std::optional<Vec3> prize = prizeInReach(controller, me, ship, row))
        return prize;
    const float from = rect[0] + CORNER_INSET;
    const float to = (rect[0] + rect[2]) / 2;
    const float lane = (float(player) + 0.5f) / float(game.clientCount());
    Vec3 post{from + (to - from) * lane, row, 0};
    if (dynamic_cast<const WeaponLaser*>(ship.getWeapon()))
        post.x = std::max(post.x, cannon->position.x - LASER_REACH_SHARE * (rect[1] - rect[3]));
    return post;
}

namespace {

// A ship running from the bolts turns back along the field's edge this
// close to the corner it ran to.
constexpr float BOLT_RUN_TURN = 2 * CORNER_INSET;

}  // namespace

// Each volley of bolts is aimed at where the ship is as it is fired, and
// the volleys follow faster than the bolts cross the field: a ship that
// waits or dodges to and fro is boxed in. It keeps running instead, up or
// down the field to the far side from where it stood as the volleys began,
// and to the left edge where the bolts come last, and on along that edge
// to the other side whenever it gets to one, until the last bolt has gone.
std::optional<Vec3> Pilot::awayFromTheBolts(const GameController& controller, const BossEggCannonB& cannon,
                                            const PlayerObject& ship)
{
    bool bBolts = cannon.state == BossEggCannonB::STATE_BOLTS;
    forEachIn(controller.enemyShots,
              [&](const GameObject& shot) { bBolts = bBolts || dynamic_cast<const BulletBolt2HugeB*>(&shot); });
    if (!bBolts) {
        boltRun.reset();
        return std::nullopt;
    }
    const std::array<float, 4>& rect = controller.playRect;
    const float high = rect[1] - CORNER_INSET;
    const float low = rect[3] + CORNER_INSET;
    if (!boltRun) {
        const bool bUp = ship.position.y < (rect[1] + rect[3]) / 2;
        boltRun = Vec3{rect[0] + CORNER_INSET, bUp ? high : low, 0};
    } else if ((ship.position - *boltRun).length() < BOLT_RUN_TURN) {
        boltRun->y = boltRun->y == high ? low : high;
    }
    return boltRun;
}

// Atoms and gifts fall straight down at a speed of their own. The ship
// meets an item on the row, or lower down once it has passed the row; an
// item that no other ship is nearer across to, or one meant for this
// player alone.
std::optional<Vec3> Pilot::prizeInReach(const GameController& controller, const PlayerInfo& me,
                                        const PlayerObject& ship, float row)
{
    const std::array<float, 4>& rect = controller.playRect;
    const float speed = TOP_SPEED * 60 * controller.viewScale();
    std::vector<const PlayerObject*> others;
    for (const PlayerInfo* someone : HeadlessGame::rootOf(game.client(player))->listPlayers()) {
        const PlayerObject* other = someone->getShip();
        if (other && other != &ship && other->state == PlayerObject::STATE_ALIVE)
            others.push_back(other);
    }
    std::map<int, std::pair<int, Vec3>> seen;
    std::optional<Vec3> best;
    float soonest = std::numeric_limits<float>::max();
    forEachIn(controller.collectibles, [&](const GameObject& object) {
        const auto* item = dynamic_cast<const Collectible*>(&object);
        if (!item)
            return;
        const auto known = prizesSeen.find(item->objectUID);
        const std::pair<int, Vec3> first =
            known != prizesSeen.end() ? known->second : std::pair<int, Vec3>{frame, item->position};
        seen[item->objectUID] = first;
        const PlayerInfo* only = item->getRestrictedPlayer();
        if ((only && only != &me) || item->position.x < rect[0] || item->position.x > rect[2])
            return;
        const float fall = frame > first.first
                               ? (first.second.y - item->position.y) * 60 / float(frame - first.first)
                               : FASTEST_FALL;
        if (fall <= 0)
            return;
        const Vec3 meet{item->position.x, std::clamp(item->position.y, rect[3], row), 0};
        const float left = (item->position.y - rect[3]) / fall;
        const float way = std::max(std::fabs(meet.x - ship.position.x), std::fabs(meet.y - ship.position.y));
        if (way / speed + PRIZE_SPARE_SECONDS > left)
            return;
        for (const PlayerObject* other : others) {
            if (!only && std::fabs(item->position.x - other->position.x) < std::fabs(item->position.x - ship.position.x))
                return;
        }
        const float due = (item->position.y - meet.y) / fall;
        if (due < soonest) {
            soonest = due;
            best = meet;
        }
    });
    prizesSeen = std::move(seen);
    return best;
}

// The arcs run from the muzzles straight across the field, a second after
// the warning shows them; a thick laser burns its lane ahead of it and all
// along the streak behind its head, which sweeps on over a ship that its
// head has passed.
void Pilot::addEggCannonRows(const BossEggCannonB& cannon, const GameController& controller,
                             std::vector<Wedge>& found)
{
    const Vec3 across = GameObject::angleToDirection(std::numbers::pi_v<float>);
    if (cannon.state == BossEggCannonB::STATE_WARNING || cannon.state == BossEggCannonB::STATE_ARCS) {
        for (const Vec3& muzzle : BossEggCannonB::MUZZLES)
            found.push_back({cannon.position + muzzle * controller.zoom, across, 0});
    }
    forEachIn(controller.enemyShots, [&](const GameObject& shot) {
        const auto* laser = dynamic_cast<const BulletThickLaser*>(&shot);
        if (!laser)
            return;
        const float streak = std::min(laser->travelled, laser->streakScale * laser->frameWidth());
        found.push_back({laser->position - laser->direction * streak, laser->direction, 0,
                         laser->hitWidth * laser->streakScale / 2});
    });
}

// Where the emitter's muzzle will be once it points at the angle given:
// the emitter turns about its joint.
Vec3 Pilot::turnedMuzzle(CrabSegmentLaser& emitter, float angle)
{
    const Vec3 joint = emitter.local2world(0, 0, 0);
    const Vec3 reach = emitter.muzzle() - joint;
    const float turn = angle - emitter.aimAngle();
    return joint + Vec3{reach.x * std::cos(turn) - reach.y * std::sin(turn),
                        reach.x * std::sin(turn) + reach.y * std::cos(turn), 0};
}

// The lowest point on the crab's middle line, no lower than the ship's
// line, that both crossed beams leave room round; none when that is too
// close under the crab.
std::optional<Vec3> Pilot::underTheCrossedBeams(const BossCrabC& crab, const Vec3& right, const Vec3& left, float line)
{
    const float lean = crab.rotation.z;
    const float spread = std::sin(CRAB_AIM_OPENING / 2);
    const Wedge rightBeam{right, GameObject::angleToDirection(-KING_CROSSED + lean), spread};
    const Wedge leftBeam{left, GameObject::angleToDirection(KING_CROSSED - std::numbers::pi_v<float> + lean), spread};
    const Vec3 middle = (right + left) * 0.5f;
    const Vec3 down{std::sin(lean), -std::cos(lean), 0};
    for (float y = line; y <= middle.y - KING_BODY_CLEARANCE; y += KING_SCAN_STEP) {
        const Vec3 at = middle + down * ((middle.y - y) / std::cos(lean));
        if (rightBeam.room(at) >= SAFE_GAP && leftBeam.room(at) >= SAFE_GAP)
            return at;
    }
    return std::nullopt;
}
