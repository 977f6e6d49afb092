/*
 * Runs a drifting rock from its construction to its break-up. local_construct takes size, place
 * and course from the caller, draws picture, turn and spin from the shared generator, and adds the
 * picture's hit circles. tick moves the rock in a straight line and lets the host drop it once it
 * is out of view and heading outward. On death the host leaves a coin and sends two smaller rocks
 * through the same construct call. sizeClass and frameIndex index the two tables below, so both
 * must stay in range.
 */
#include "game/enemies/SupernovaChunk.h"

#include "engine/base/Angles.h"
#include "engine/base/ErrorManager.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/GromletBody.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/Presentation.h"
#include "game/effects/SoundAt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(SupernovaChunk, 0x319AB85C, Enemy);
OXA_REGISTER_RPC(SupernovaChunk, local_construct, 0x4D6E6FC4);
OXA_REGISTER_RPC(SupernovaChunk, local_onDeath, 0xDFD008A2);

namespace {

constexpr uint32_t DUST_WHITE = 0xFFFFFFFF;

// What each size is, small first.
constexpr struct {
    float scale;
    int32_t points;
    // Half the angle at which the two smaller rocks part.
    float splitAngle;
    // The rocks' sound: bigger rocks sound deeper.
    float pitch;
} SIZE_TABLE[SupernovaChunk::SIZES] = {
    {0.25f, 500, 0, 0},
    {0.5f, 1000, PI / 16, -0.25f},
    {1.0f, 2000, PI / 8, -0.5f},
};

struct Circle {
    float x;
    float y;
    float radius;
};

// The hit circles of each rock picture, before the rock's scale.
constexpr struct {
    int count;
    Circle circles[3];
} KIND_TABLE[SupernovaChunk::KINDS] = {
    {2, {{0, 25, 35}, {4, -30, 30}}},
    {2, {{28, 8, 50}, {-33, -20, 38}}},
    {1, {{6, 0, 45}}},
    {2, {{-20, -10, 34}, {25, 18, 22}}},
    {2, {{23, -19, 44}, {-18, 18, 42}}},
    {3, {{8, 0, 31}, {0, -50, 25}, {0, 47, 21}}},
    {2, {{-16, -21, 34}, {20, 21, 34}}},
    {3, {{40, 20, 55}, {-50, -10, 48}, {3, -44, 33}}},
    {3, {{32, -14, 56}, {-50, -40, 46}, {-31, 40, 44}}},
};

const auto& sizeOf(int32_t sizeClass)
{
    return SIZE_TABLE[size_t(sizeClass)];
}

}  // namespace

SupernovaChunk::SupernovaChunk()
{
    carryChance[CARRY_ATOM] = 0.025f;
    carryCount[CARRY_ATOM] = 1;
    carryChance[CARRY_GIFT] = 0.025f;
    carryCount[CARRY_GIFT] = 1;
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"supernova"));
}

int32_t SupernovaChunk::pointsOf(int32_t size, int32_t waveInSystem)
{
    // A medium rock in wave 7 is worth 1000 + 70 = 1070 points.
    return sizeOf(size).points + 10 * waveInSystem;
}

void SupernovaChunk::local_construct(int32_t newSizeClass, Half x, Half y, Unsent z, Half speed, Half newAngle)
{
    Enemy::local_construct();
    // Picture, turn and spin are drawn in this order on every peer. A draw added or left out on
    // one of them would give that peer a different rock and shift its later draws.
    NetRandom& random = THEROLE->netRandom;
    // One of the rock pictures; each of them has its circles in the table.
    frameIndex = int32_t(random.getI(uint32_t(sheet ? sheet->skins.size() : 0)));
    // frameIndex picks a row of KIND_TABLE below, which has nine, so a draw of 9 or more from a
    // longer sheet must stop here.
    if (!isValidKind(frameIndex))
        OXA_FATAL(u"Unknown chunk");
    sizeClass = newSizeClass;
    angle = newAngle;
    direction = {std::cos(newAngle), std::sin(newAngle), 0};
    velocity = direction * speed;
    position = {x, y, z};
    rotation.z = random.getF(2 * PI);
    // The spin lies within PI / 4, about 0.79 radians per second, either way.
    spin = random.getF(PI / 2) - PI / 4;
    setScaleXY(sizeOf(sizeClass).scale * GameController::current()->zoom);
    updateVisuals();
    rpc_local_setHealth(HEALTH, -1);
    const auto& kind = KIND_TABLE[size_t(frameIndex)];
    for (int i = 0; i < kind.count; ++i)
        addBodyCircle(*this, kind.circles[i].x, kind.circles[i].y, kind.circles[i].radius);
}

void SupernovaChunk::netPostReplicate()
{
    Enemy::netPostReplicate();
    // Points and picture are derived from sizeClass and frameIndex, so this must run after
    // local_construct or a received state has set both.
    points = pointsOf(sizeClass, GameController::current()->waveInPlanet);
    if (sheet && size_t(frameIndex) < sheet->skins.size()) {
        pSkin = sheet->skins[size_t(frameIndex)];
        updateVisuals();
    }
}

bool SupernovaChunk::isLeaving(const Vec3& at, const Vec3& velocity, const std::array<float, 4>& field)
{
    const auto [left, top, right, bottom] = field;
    // The y axis points up here, with top above bottom. A rock beyond the right edge with a
    // velocity.x of 0 counts as leaving, since it would never drift back; with -5 it does not,
    // unless it is also leaving over the top or bottom.
    return (at.x > right && velocity.x >= 0) || (at.x < left && velocity.x <= 0) ||
           (at.y > top && velocity.y >= 0) || (at.y < bottom && velocity.y <= 0);
}

void SupernovaChunk::tick(double time, double dt)
{
    position = position + velocity * float(dt);
    rotation.z += spin * float(dt);
    updateVisuals();
    {
        ServerOnlyGuard guard;
        // Being out of view is not enough: a rock that starts outside the field and drifts inward
        // must live until it has crossed.
        if (!guard.bSkip && !isVisibleNow(*this) &&
            isLeaving(position, velocity, GameController::current()->playRect))
            bDead = true;
    }
    Enemy::tick(time, dt);
}

void SupernovaChunk::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    {
        ServerOnlyGuard guard;
        // A small rock must not split, because its halves would get size -1, which
        // isValidConstruct rejects.
        if (!guard.bSkip && sizeClass > SMALL) {
            server_leaveCoin();
            server_split();
        }
    }
    showDeath();
}

// The coin drifts down the screen at a quarter of the rock's speed.
void SupernovaChunk::server_leaveCoin()
{
    GameController& game = *GameController::current();
    const float down = game.viewAngle + PI;
    const float speed = velocity.length() / 4;
    auto* coin = new CollectibleFloatingCoin;
    GameController::registerNew(coin);
    coin->rpc_local_spawn(sizeClass, position.x, position.y, Unsent(position.z), speed * std::cos(down),
                          speed * std::sin(down), Unsent(0));
    coin->rpc_local_netPostReplicate();
    coin->rpc_local_netPostInitialState();
    game.collectibles->rpc_local_addChild(coin);
}

void SupernovaChunk::server_split()
{
    GameController& game = *GameController::current();
    // Both halves get the same whole speed: 130.6 becomes 130.
    const float speed = std::trunc(velocity.length());
    // A large rock heading at angle 0 sends its halves off at -PI / 8 and PI / 8, 22.5 degrees to
    // each side; a medium one parts by 11.25 degrees.
    const float parting = sizeOf(sizeClass).splitAngle;
    for (float side : {-1.0f, 1.0f}) {
        auto* half = new SupernovaChunk;
        // The rock is registered before calls are made on it, and it joins the enemies last, when
        // its size, picture and points are set.
        GameController::registerNew(half);
        half->rpc_local_construct(sizeClass - 1, position.x, position.y, Unsent(position.z), speed,
                                  angle + side * parting);
        half->rpc_local_netPostReplicate();
        half->rpc_local_netPostInitialState();
        game.enemies->rpc_local_addChild(half);
    }
}

void SupernovaChunk::showDeath()
{
    if (!weaponsPresented())
        return;
    // The scale already holds the zoom. At zoom 1 a small rock has 0.25, so the first two Cone
    // values become 2.5 and 12.5.
    const float k = scale.x;
    if (sizeClass == SMALL)
        effects::spawnEffect<SmokeBurst>(GameController::current()->upperEffects, 5, position,
                                         Cone{10 * k, 50 * k, 0, 2 * PI}, 1.5f * k, 3.0f * k, DUST_WHITE, 2.0, 3.0);
    // A large rock's pitch range is -0.5 to -0.4, a small one's 0 to 0.1.
    const float pitch = sizeOf(sizeClass).pitch;
    playGroupAt(u"rocks", position, pitch, pitch + 0.1f);
}

void SupernovaChunk::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    packet.doInt(sizeClass);
    packet.doInt(frameIndex);
    packet.doFloat16(spin);
    if (packet.bWriting)
        return;
    // Only x and y of the velocity travel, so z is reset here.
    velocity.z = 0;
    if (!isValidSize(sizeClass) || !isValidKind(frameIndex)) {
        // Legal values go in before the packet fails, so that later table lookups with this object
        // stay within bounds.
        sizeClass = LARGE;
        frameIndex = 0;
        packet.fail();
    }
}
