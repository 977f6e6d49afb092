/*
 * Runs a chef's fight as a chain of timed states, where entering a state performs its action and
 * books the next one with a delay. A cycle goes from a swoop through alternating single throws, a
 * long swoop with double throws and a tremble to a fan of dishes, and then starts over. Both
 * throwing phases share throwCount, which therefore has to be zero when a phase begins. The arms
 * are separate objects reached through references, and the script goes on without an arm that is
 * missing. The script's state, the arms and the count are serialized together, so that a peer
 * receiving them can carry on in mid-cycle.
 */
#include "game/bosses/BossChefA.h"

#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/ChefTentacle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/BulletLaunch.h"

OXA_REGISTER_CLASS_ID(BossChefA, 0x1E42270E, BossChef);
OXA_REGISTER_NAMED_RPC(BossChefA, local_construct);
OXA_REGISTER_NAMED_RPC(BossChefA, local_attack);
OXA_REGISTER_NAMED_RPC(BossChefA, local_onStateChange);

using effects::PI;
using effects::TWO_PI;

namespace {

// The shoulders in the body's frame; the right arm points along +x, the
// left along -x.
constexpr struct {
    float x;
    float y;
} SHOULDER{56, -10};

// The arms' bends, given for each side: hanging down and outward, curled up
// over the body, and where a throw ends (the right tip pointing down, the
// left toward +x).
struct Bends {
    float right;
    float left;
};
constexpr Bends REST{-3 * PI / 8, 3 * PI / 8};
constexpr Bends WIND_UP{PI, -PI};
// Unlike the other two poses this one is not mirrored. From the wind-up the right bend changes by
// 3 * pi / 2, from pi to -pi / 2, and the left by a full 2 * pi, from -pi to pi.
constexpr Bends THROW{-PI / 2, PI};
// Progress per second of a bend: single throws take 1 s, double ones 1.5 s.
constexpr float SINGLE_RATE = 1.0f;
constexpr float DOUBLE_RATE = 2.0f / 3.0f;
constexpr int32_t THROWS_PER_PHASE = 3;

// Rates of the swoops: 4 s, then 9 s.
constexpr double SWOOP_RATE = 0.25;
// Nine seconds is the length of the double-throw phase that runs during this swoop: three rounds
// of a 1.5 s wind-up and a 1.5 s throw. A change to the throws' count or timing needs a new rate
// here.
constexpr double LONG_SWOOP_RATE = 1.0 / 9.0;
// The engine's pitch while flying and while throwing, and its slide.
constexpr float ENGINE_CALM = 1.0f;
constexpr float ENGINE_LOW = 0.5f;
constexpr double ENGINE_SLIDE = 1.0;
// The tremble before the fan: a small figure shaking out in one second.
constexpr struct {
    float radius;
    float cycleRate;
    float fadeRate;
    float startPhase;
} TREMBLE{20, TWO_PI, 1.0f, 0};
// The swish of a throw, three times the normal pitch.
constexpr float SWISH_PITCH = 2.0f;

// The chef starts high above the field and swoops in a second later.
constexpr float ENTRY_HEIGHT = 1.6f;
constexpr double FIRST_SWOOP_DELAY = 1.0;

// How long each state lasts before the next, in order from state 1.
constexpr double SWOOP_SECONDS = 4.0;
// The steps are the inverse of the bend rates, 1 / 1 and 1 / (2 / 3) = 1.5 s, so a bend finishes
// as the next state begins. Change a rate and its step together.
constexpr double STEP_SECONDS = 1.0;
constexpr double DOUBLE_STEP_SECONDS = 1.5;

}  // namespace

BossChefA::BossChefA()
{
    points = POINTS;
    throwCount = 0;
    const auto* dishes = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"ironchefProjectiles"));
    projectileFrameCount = dishes ? int32_t(dishes->skins.size()) : 0;
}

void BossChefA::local_construct()
{
    BossChef::local_construct();
    maxHealth = HEALTH;
    rpc_local_setHealth(HEALTH, -1);
    navigator->rpc_local_setAngleMode(Navigator::ANGLE_BANK_QUARTER);
    // At 1.6 half heights the chef waits above the top edge: with a half height of 100 it starts
    // at y = 160, and the first swoop brings it down from there.
    formation::move(this).jumpTo(0, ENTRY_HEIGHT * formation::playRect().halfHeight(), 0);
    // Both references are set before restPose, which finds the arms through them.
    leftArm.set(hangArm(-SHOULDER.x, PI));
    rightArm.set(hangArm(SHOULDER.x, 0));
    restPose();
    rpc_local_gotoState(STATE_SWOOP, FIRST_SWOOP_DELAY);
}

ChefTentacle* BossChefA::hangArm(float x, float angle)
{
    return formation::spawn<ChefTentacle>(formation::inGroup(this), x, SHOULDER.y, 0.0f, angle,
                                          static_cast<GameObject*>(this));
}

ChefTentacle* BossChefA::getRightArm() const
{
    // The cast gives null for a null target or one of another class, so callers test the arm
    // before they use it.
    return dynamic_cast<ChefTentacle*>(rightArm.target);
}

ChefTentacle* BossChefA::getLeftArm() const
{
    return dynamic_cast<ChefTentacle*>(leftArm.target);
}

int32_t BossChefA::drawDish()
{
    return int32_t(THEROLE->netRandom.getI(uint32_t(projectileFrameCount)));
}

// The arm swings to its throw bend holding the dish, meant for a player
// picked at random; it lets go when the swing crosses that player's ship.
void BossChefA::throwDish(ChefTentacle* arm, float angle, float rate, int32_t frame)
{
    // The player is picked before the arm is tested, so the pick takes place whether or not this
    // arm is there.
    PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo();
    if (!arm)
        return;
    arm->rpc_local_setBend(angle, 0.0f, rate);
    arm->rpc_local_setProjectile(frame);
    arm->rpc_local_setTarget(player);
}

void BossChefA::restPose()
{
    if (ChefTentacle* arm = getRightArm())
        arm->rpc_local_setBend(REST.right, 0.0f, SINGLE_RATE);
    if (ChefTentacle* arm = getLeftArm())
        arm->rpc_local_setBend(REST.left, 0.0f, SINGLE_RATE);
}

void BossChefA::setEngine(float ratio)
{
    // The loop is started only where the field is presented; elsewhere there is no sound to slide.
    if (loopSound.isPlaying())
        loopSound.setFrequency(ratio, ENGINE_SLIDE);
}

void BossChefA::nextAfterThrow(int32_t again, int32_t done, double delay)
{
    // With three throws to a phase, the first two calls go to the state that repeats and the third
    // goes to the one that ends the phase. The reset then leaves the count at zero for the other
    // phase.
    if (++throwCount < THROWS_PER_PHASE) {
        rpc_local_gotoState(again, delay);
        return;
    }
    throwCount = 0;
    rpc_local_gotoState(done, delay);
}

void BossChefA::local_onStateChange()
{
    ChefTentacle* right = getRightArm();
    ChefTentacle* left = getLeftArm();
    switch (state) {
    case STATE_SWOOP:
        moveToRandomPoint(SWOOP_RATE);
        setEngine(ENGINE_CALM);
        rpc_local_gotoState(STATE_LEFT_WIND_UP, SWOOP_SECONDS);
        break;
    case STATE_LEFT_WIND_UP:
        setEngine(ENGINE_LOW);
        if (left)
            left->rpc_local_setBend(WIND_UP.left, 0.0f, SINGLE_RATE);
        rpc_local_gotoState(STATE_LEFT_THROW, STEP_SECONDS);
        break;
    case STATE_LEFT_THROW: {
        // The right arm winds up while the left one throws, so it is ready one step later.
        if (right)
            right->rpc_local_setBend(WIND_UP.right, 0.0f, SINGLE_RATE);
        const int32_t frame = drawDish();
        throwDish(left, THROW.left, SINGLE_RATE, frame);
        playSoundAt(u"swish", position, SWISH_PITCH, SWISH_PITCH);
        // Only the left throws are counted. The order is left, right, left, right, left and the
        // last right, which makes three throws for each arm.
        nextAfterThrow(STATE_RIGHT_THROW, STATE_LAST_SINGLE_THROW, STEP_SECONDS);
        break;
    }
    case STATE_RIGHT_THROW: {
        const int32_t frame = drawDish();
        throwDish(right, THROW.right, SINGLE_RATE, frame);
        playSoundAt(u"swish", position, SWISH_PITCH, SWISH_PITCH);
        if (left)
            left->rpc_local_setBend(WIND_UP.left, 0.0f, SINGLE_RATE);
        rpc_local_gotoState(STATE_LEFT_THROW, STEP_SECONDS);
        break;
    }
    // The same right throw as before, but the left arm is not wound up again because the rest pose
    // follows.
    case STATE_LAST_SINGLE_THROW: {
        const int32_t frame = drawDish();
        throwDish(right, THROW.right, SINGLE_RATE, frame);
        playSoundAt(u"swish", position, SWISH_PITCH, SWISH_PITCH);
        rpc_local_gotoState(STATE_REST, STEP_SECONDS);
        break;
    }
    case STATE_REST:
        restPose();
        rpc_local_gotoState(STATE_LONG_SWOOP, 0);
        break;
    case STATE_LONG_SWOOP:
        setEngine(ENGINE_CALM);
        moveToRandomPoint(LONG_SWOOP_RATE);
        // There is no wait for the swoop to end: the double throws take place while the chef is
        // still flying.
        rpc_local_gotoState(STATE_BOTH_WIND_UP, 0);
        break;
    case STATE_BOTH_WIND_UP:
        if (right)
            right->rpc_local_setBend(WIND_UP.right, 0.0f, DOUBLE_RATE);
        if (left)
            left->rpc_local_setBend(WIND_UP.left, 0.0f, DOUBLE_RATE);
        rpc_local_gotoState(STATE_BOTH_THROW, DOUBLE_STEP_SECONDS);
        break;
    case STATE_BOTH_THROW: {
        // One draw serves both arms, so they throw the same dish, yet each throwDish call picks a
        // player of its own.
        const int32_t frame = drawDish();
        throwDish(right, THROW.right, DOUBLE_RATE, frame);
        throwDish(left, THROW.left, DOUBLE_RATE, frame);
        playSoundAt(u"swish", position, SWISH_PITCH, SWISH_PITCH);
        nextAfterThrow(STATE_BOTH_WIND_UP, STATE_REST_AGAIN, DOUBLE_STEP_SECONDS);
        break;
    }
    case STATE_REST_AGAIN:
        restPose();
        // With no delay the arms sink to rest during the tremble; both take one second, so the
        // arms hang again when the fan comes.
        rpc_local_gotoState(STATE_TREMBLE, 0);
        break;
    case STATE_TREMBLE:
        setEngine(ENGINE_LOW);
        formation::move(this).lissajous(TREMBLE.radius, TREMBLE.cycleRate, TREMBLE.fadeRate, TREMBLE.startPhase);
        playSoundAt(u"chargeWarning", position, 0, 0);
        rpc_local_gotoState(STATE_FAN, STEP_SECONDS);
        break;
    case STATE_FAN: {
        ServerOnlyGuard guard;
        // Only the host issues the attack, and the call carries the position to fire from; the
        // sound and the next state lie outside this test.
        if (!guard.bSkip)
            rpc_local_attack(position.x, position.y, Unsent(position.z), 0);
        playSoundAt(u"zap5", position, 0, 0);
        // This closes the cycle. Its delays add up to 22 s: 4 for the swoop, 7 for the single
        // throws with their wind-up, 9 for the double ones and 1 each for tremble and fan.
        rpc_local_gotoState(STATE_SWOOP, STEP_SECONDS);
        break;
    }
    default:
        break;
    }
}

void BossChefA::local_attack(Half x, Half y, Unsent z, int32_t)
{
    for (int32_t i = 0; i < FAN_DISHES; ++i) {
        const int32_t frame = drawDish();
        // The fan starts along -x and each further dish turns 20 degrees on through the downward
        // side: the first flies at 180 degrees, the next at 200.
        const float angle = PI + float(i) * PI / 9;
        auto* dish = formation::create<BulletLaunchFood>(
            [&](BulletLaunchFood& shot) { shot.rpc_local_fire(frame, x, y, z, angle, FAN_SPEED); });
        GameController::current()->enemyShots->rpc_local_addChild(dish);
    }
}

// One sequence serves both writing and reading, so the order of the calls is the packet's layout,
// and a new field needs the same place in both.
void BossChefA::netSerializeContents(Packet& packet)
{
    BossChef::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    ChefTentacle* right = getRightArm();
    ChefTentacle* left = getLeftArm();
    packet.doObject(right);
    packet.doObject(left);
    // The count travels too, so a peer that receives 2 ends the phase at the next counted throw
    // instead of starting again from zero.
    packet.doInt(throwCount);
    if (packet.bWriting)
        return;
    // When reading, the two locals now hold the arms from the packet, and storing them lets the
    // later states find them.
    rightArm.set(right);
    leftArm.set(left);
}
