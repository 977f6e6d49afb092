// What a player sees of an enemy is what a shot can hit: every enemy and
// boss the game registers, drawn alone as a player's screen draws it,
// covers most of its hit circles with its picture, and so does each of its
// parts with circles of its own.

#include "engine/base/Angles.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/RuntimeClass.h"
#include "game/bosses/BossAppleCore.h"
#include "game/bosses/BossCrabA.h"
#include "game/bosses/BossEggCannonB.h"
#include "game/bosses/BossEggCity.h"
#include "game/bosses/BossMotherDuz4Chip.h"
#include "game/bosses/BossVexlingChunk.h"
#include "game/bosses/CrabTentacle.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/bosses/CrabTentacleLaunch.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Droid.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Feather.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/Football.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/SupernovaChunk.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/enemies/Vexling.h"
#include "harness/HeadlessGame.h"
#include "harness/QuietWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A triangle as the device was given it, in world units, with its texture:
// none for an untextured draw, which shows its colour, and the texels the
// device was given for a textured one (null when it saw none: nothing counts
// as shown then).
struct Triangle {
    Vec3 corner[3];
    float u[3], v[3];
    uint32_t alpha[3];
    bool bTextured;
    const RecordingRenderDevice::Texels* texels;
};

std::vector<Triangle> trianglesOf(const RecordingRenderDevice& device)
{
    std::vector<Triangle> triangles;
    for (const RecordingRenderDevice::Draw& draw : device.draws) {
        const auto kept = device.texels.find(draw.texture);
        const RecordingRenderDevice::Texels* texels = kept == device.texels.end() ? nullptr : &kept->second;
        const auto& v = draw.vertices;
        const auto add = [&](size_t a, size_t b, size_t c) {
            Triangle t{};
            size_t i = 0;
            for (const size_t k : {a, b, c}) {
                t.corner[i] = draw.world.transformCoord({v[k].x, v[k].y, v[k].z});
                t.u[i] = v[k].u;
                t.v[i] = v[k].v;
                t.alpha[i] = v[k].color >> 24;
                ++i;
            }
            t.bTextured = draw.texture != 0;
            t.texels = texels;
            triangles.push_back(t);
        };
        switch (draw.primitive) {
        case Primitive::TriangleList:
            for (size_t k = 0; k + 2 < v.size(); k += 3)
                add(k, k + 1, k + 2);
            break;
        case Primitive::TriangleStrip:
            for (size_t k = 0; k + 2 < v.size(); ++k)
                add(k, k + 1, k + 2);
            break;
        case Primitive::TriangleFan:
            for (size_t k = 1; k + 1 < v.size(); ++k)
                add(0, k, k + 1);
            break;
        default:
            break;
        }
    }
    return triangles;
}

// Whether the triangle shows a texel that passes the alpha test at the point.
bool shows(const Triangle& t, float x, float y)
{
    const Vec3 &a = t.corner[0], &b = t.corner[1], &c = t.corner[2];
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < 1e-6f)
        return false;
    const float wb = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / area;
    const float wc = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / area;
    const float wa = 1 - wb - wc;
    if (wa < 0 || wb < 0 || wc < 0)
        return false;
    if (wa * float(t.alpha[0]) + wb * float(t.alpha[1]) + wc * float(t.alpha[2]) <= 0)
        return false;
    if (!t.bTextured)
        return true;
    if (!t.texels)
        return false;
    const auto& texels = *t.texels;
    if (texels.width <= 0 || texels.height <= 0)
        return false;
    const float u = wa * t.u[0] + wb * t.u[1] + wc * t.u[2];
    const float v = wa * t.v[0] + wb * t.v[1] + wc * t.v[2];
    // Addresses wrap, as the device's do.
    const auto wrap = [](float coordinate, int size) {
        const int texel = int(std::floor(coordinate * float(size)));
        return ((texel % size) + size) % size;
    };
    const uint32_t texel =
        texels.pixels[size_t(wrap(v, texels.height)) * size_t(texels.width) + size_t(wrap(u, texels.width))];
    return texel >> 24 != 0;
}

// The share of the area of the enemy's circles, taken together, in which
// the triangles show something.
double coveredShare(const Enemy& enemy, const std::vector<Triangle>& triangles)
{
    std::vector<const CollisionCircle*> circles;
    for (BasicLink* link = enemy.circles.firstChild; link; link = link->next)
        circles.push_back(static_cast<const CollisionCircle*>(static_cast<OxaBase*>(link)));
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const CollisionCircle* c : circles) {
        left = std::min(left, c->centre.x - c->worldRadius);
        right = std::max(right, c->centre.x + c->worldRadius);
        bottom = std::min(bottom, c->centre.y - c->worldRadius);
        top = std::max(top, c->centre.y + c->worldRadius);
    }
    constexpr int STEPS = 48;
    int inside = 0, covered = 0;
    for (int i = 0; i < STEPS; ++i)
        for (int j = 0; j < STEPS; ++j) {
            const float x = left + (right - left) * (float(i) + 0.5f) / STEPS;
            const float y = bottom + (top - bottom) * (float(j) + 0.5f) / STEPS;
            const bool bInCircle = std::any_of(circles.begin(), circles.end(), [&](const CollisionCircle* c) {
                return std::hypot(x - c->centre.x, y - c->centre.y) <= c->worldRadius;
            });
            if (!bInCircle)
                continue;
            ++inside;
            covered += std::any_of(triangles.begin(), triangles.end(),
                                   [&](const Triangle& t) { return shows(t, x, y); });
        }
    return inside ? double(covered) / inside : 1.0;
}

bool hasCircles(const Enemy& enemy)
{
    return enemy.circles.firstChild != nullptr;
}

// The enemy's parts with circles of their own, the enemy first.
void collectParts(OxaBase& object, std::vector<Enemy*>& parts)
{
    if (auto* enemy = dynamic_cast<Enemy*>(&object); enemy && hasCircles(*enemy))
        parts.push_back(enemy);
    for (BasicLink* link = object.firstChild; link; link = link->next)
        collectParts(*static_cast<OxaBase*>(link), parts);
}

// The classes that only lend their behaviour to others: no wave makes one
// (a droid wears the heads of its kind, a barrier its variant's plates).
bool isBase(const RuntimeClass& record)
{
    for (const RuntimeClass* base : {&Enemy::classRecord, &EnemyGroup::classRecord, &EnemyDamageStage::classRecord,
                                     &EnemyGroupDamageStage::classRecord, &Droid::classRecord, &Barrier::classRecord})
        if (&record == base)
            return true;
    return false;
}

// What a wave puts beside an enemy that needs company: a gromlet, standing
// where the enemy is made, as a bubble's ward or a ball's holder.
class Company {
public:
    virtual ~Company() = default;
    virtual Enemy* gromlet() = 0;
};

// How a wave makes a class whose construction takes arguments, `count`
// times over, each made and drawn apart: once for each kind an argument
// picks, or as often as a random pick needs to meet every picture.
struct Construction {
    int count = 1;
    std::function<void(Enemy&, int kind, Company&)> make;
};

// A barrier lies flat in a row or bent along a ring.
template <class T>
Construction barrier()
{
    return {2, [](Enemy& e, int kind, Company&) {
                static_cast<T&>(e).rpc_local_construct(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f,
                                                       kind == 0 ? 0.0f : PI / 4, 0.0f);
            }};
}

// The enemies whose construction takes arguments, made as their waves make
// them, slow enough to stay in view while drawn; the others construct
// without any. The fence is not here: it has no circles to cover, as no shot
// can hit it.
const std::map<const RuntimeClass*, Construction>& constructions()
{
    static const std::map<const RuntimeClass*, Construction> table{
        {&BossVexlingChunk::classRecord,
         {1, [](Enemy& e, int, Company&) { static_cast<BossVexlingChunk&>(e).rpc_local_construct(int32_t(0)); }}},
        {&Eggshell::classRecord,
         {1, [](Enemy& e, int, Company&) { static_cast<Eggshell&>(e).rpc_local_construct(0.75f, int32_t(0)); }}},
        {&EggshellCoin::classRecord,
         {1, [](Enemy& e, int, Company&) { static_cast<EggshellCoin&>(e).rpc_local_construct(0.75f, int32_t(0)); }}},
        {&FoodBubble::classRecord,
         {1, [](Enemy& e, int, Company&) { static_cast<FoodBubble&>(e).rpc_local_construct(int32_t(0)); }}},
        {&Bomb::classRecord, {1, [](Enemy& e, int, Company&) { static_cast<Bomb&>(e).rpc_local_construct(300.0f); }}},
        {&Vexling::classRecord,
         {Vexling::MAX_ALIEN_TYPE + 1,
          [](Enemy& e, int kind, Company&) { static_cast<Vexling&>(e).rpc_local_construct(int32_t(kind)); }}},
        // Each rock draws one of its nine pictures from the shared generator:
        // four rocks a picture meet them all.
        {&SupernovaChunk::classRecord,
         {4 * SupernovaChunk::KINDS,
          [](Enemy& e, int, Company&) {
              static_cast<SupernovaChunk&>(e).rpc_local_construct(int32_t(SupernovaChunk::LARGE), 0.0f, 0.0f,
                                                                  Unsent(0), 100.0f, PI);
          }}},
        {&Feather::classRecord,
         {1,
          [](Enemy& e, int, Company&) {
              static_cast<Feather&>(e).rpc_local_construct(0.0f, 0.0f, Unsent(0), 100.0f, PI, 1.0f, int32_t(0));
          }}},
        {&UfoSaucerWreck::classRecord,
         {1,
          [](Enemy& e, int, Company&) {
              static_cast<UfoSaucerWreck&>(e).rpc_local_construct(0.0f, 0.0f, Unsent(0), 0.0f, 0.0f, 100.0f, Unsent(0));
          }}},
        {&BubbleShield::classRecord,
         {1,
          [](Enemy& e, int, Company& company) {
              static_cast<BubbleShield&>(e).rpc_local_construct(static_cast<OxaBase*>(company.gromlet()),
                                                                static_cast<OxaBase*>(nullptr), 40.0f, 5.0, 2.0, 2.0);
          }}},
        {&Football::classRecord,
         {1,
          [](Enemy& e, int, Company& company) {
              auto& ball = static_cast<Football&>(e);
              ball.rpc_local_construct(2.0f, 0.1f, 3.0f, 0.0f, -30.0f, Unsent(0));
              for (int i = 0; i < 2; ++i)
                  ball.rpc_local_addTeammate(company.gromlet());
          }}},
        {&BarrierA1::classRecord, barrier<BarrierA1>()},
        {&BarrierA2::classRecord, barrier<BarrierA2>()},
        {&BarrierA3::classRecord, barrier<BarrierA3>()},
        {&BarrierB1::classRecord, barrier<BarrierB1>()},
        {&BarrierB2::classRecord, barrier<BarrierB2>()},
        {&BarrierC1::classRecord, barrier<BarrierC1>()},
        {&BarrierAppleCore::classRecord, barrier<BarrierAppleCore>()},
    };
    return table;
}

class PictureScene : public Company {
public:
    PictureScene()
        : game({.kind = GameSetup::Kind::SOLO,
                .startWave = 10,
                .startWaveClass = quietWaveClass(),
                .bFirstClientShows = true})
    {
        EXPECT_TRUE(game.join());
        game.shipsOnlyWatch();
        device().bKeepTexels = true;
        device().bKeepDraws = true;
    }

    static RecordingRenderDevice& device()
    {
        return dynamic_cast<RecordingRenderDevice&>(OXA_MEDIA->pOxaGraphics->device());
    }

    GameController& controllerOf(const NetRole& role) { return *HeadlessGame::rootOf(role)->gameController; }

    // The class's object made and constructed on the host as a wave makes
    // its kind, in the enemy list; null when the registry makes no enemy of
    // it.
    Enemy* spawn(const RuntimeClass& record, int kind)
    {
        RoleScope scope(game.host());
        auto* made = dynamic_cast<Enemy*>(record.factory());
        if (!made)
            return nullptr;
        GameController::registerNew(made);
        if (const auto with = constructions().find(&record); with != constructions().end())
            with->second.make(*made, kind, *this);
        else
            made->rpc_local_construct();
        enlist(*made);
        return made;
    }

    Enemy* gromlet() override
    {
        auto* made = new Gromlet;
        GameController::registerNew(made);
        made->rpc_local_construct();
        enlist(*made);
        company.push_back(made->objectUID);
        return made;
    }

    // The host's object of the id and its company, when they still live.
    void remove(int32_t id)
    {
        RoleScope scope(game.host());
        company.push_back(id);
        for (const int32_t each : company)
            if (OxaBase* object = game.host().findObject(each))
                object->bDead = true;
        company.clear();
        controllerOf(game.host()).upperEffects->rpc_local_deleteAllChildren();
    }

    // What the player's screen draws of the objects, and nothing else.
    std::vector<Triangle> drawn(const std::vector<OxaBase*>& objects)
    {
        OxaGraphics& graphics = *OXA_MEDIA->pOxaGraphics;
        graphics.beginFrame();
        device().draws.clear();
        {
            RoleScope scope(game.client(0));
            for (OxaBase* object : objects)
                object->render();
        }
        VertexBatch::instance().flush(graphics.device());
        std::vector<Triangle> triangles = trianglesOf(device());
        device().draws.clear();
        return triangles;
    }

    std::set<OxaBase*> extrasOnClient()
    {
        std::set<OxaBase*> extras;
        for (BasicLink* link = controllerOf(game.client(0)).lowerEffects->firstChild; link; link = link->next)
            extras.insert(static_cast<OxaBase*>(link));
        return extras;
    }

    HeadlessGame game;

private:
    void enlist(Enemy& made)
    {
        made.rpc_local_netPostReplicate();
        made.rpc_local_netPostInitialState();
        controllerOf(game.host()).enemies->rpc_local_addChild(&made);
    }

    std::vector<int32_t> company;
};

std::string nameOf(const RuntimeClass& record)
{
    const std::u16string wide = record.getName();
    return {wide.begin(), wide.end()};
}

using Shares = std::map<std::string, std::pair<double, double>>;  // covered and whole area

// Adds what the player's screen shows of the copy's parts, each drawn as the
// game draws it, to the shares of their classes: the enemy with the effects
// it made beneath itself, a part alone.
void measure(PictureScene& scene, Enemy& copy, const std::vector<OxaBase*>& whole, Shares& shares)
{
    std::vector<Enemy*> parts;
    collectParts(copy, parts);
    for (Enemy* part : parts) {
        const std::vector<Triangle> triangles = scene.drawn(part == &copy ? whole : std::vector<OxaBase*>{part});
        const std::string name = nameOf(*part->getClass());
        double area = 0;
        for (BasicLink* link = part->circles.firstChild; link; link = link->next) {
            const float r = static_cast<CollisionCircle*>(static_cast<OxaBase*>(link))->worldRadius;
            area += r * r;
        }
        auto& share = shares[name];
        share.first += coveredShare(*part, triangles) * area;
        share.second += area;
    }
}

int countOf(const RuntimeClass& record)
{
    const auto with = constructions().find(&record);
    return with == constructions().end() ? 1 : with->second.count;
}

TEST(PicturesCoverCirclesTest, EveryEnemyAndBossCoversMostOfItsHitCircles)
{
    // A shot that bursts where nothing is drawn reads as a fault to the
    // player; the edges of round pictures on round circles leave some of
    // each circle empty.
    constexpr double FLOOR = 0.7;
    PictureScene scene;
    Shares shares;
    std::vector<const RuntimeClass*> classes;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next)
        if (record->factory && record->isKindOf(Enemy::classRecord) && !isBase(*record))
            classes.push_back(record);
    for (const RuntimeClass* record : classes)
        for (int kind = 0; kind < countOf(*record); ++kind) {
            const std::set<OxaBase*> extrasBefore = scene.extrasOnClient();
            Enemy* made = scene.spawn(*record, kind);
            if (!made)
                continue;
            const int32_t id = made->objectUID;
            scene.game.step(6);
            // A part that cannot stand alone leaves at once; its boss shows it.
            if (auto* copy = dynamic_cast<Enemy*>(scene.game.client(0).findObject(id))) {
                std::vector<OxaBase*> whole{copy};
                for (OxaBase* extra : scene.extrasOnClient())
                    if (!extrasBefore.count(extra))
                        whole.insert(whole.begin(), extra);
                measure(scene, *copy, whole, shares);
            }
            scene.remove(id);
            scene.game.step(6);
        }
    // The bosses' parts with circles of their own (a crab's tentacles hold
    // segments), and the classes that take arguments or company, each made
    // as its wave makes it.
    for (const std::string& name :
         {nameOf(BossEggCannonB::classRecord), nameOf(BossEggCity::classRecord), nameOf(BossMotherDuz4Chip::classRecord),
          nameOf(BossCrabA::classRecord), nameOf(CrabSegmentMetal::classRecord), nameOf(CrabSegmentLaser::classRecord),
          nameOf(CrabSegmentLaunch::classRecord), nameOf(BossAppleCore::classRecord), nameOf(BossVexlingChunk::classRecord),
          nameOf(SupernovaChunk::classRecord), nameOf(BubbleShield::classRecord), nameOf(Feather::classRecord),
          nameOf(UfoSaucerWreck::classRecord), nameOf(Football::classRecord), nameOf(Vexling::classRecord),
          nameOf(BarrierA1::classRecord), nameOf(BarrierA2::classRecord), nameOf(BarrierA3::classRecord),
          nameOf(BarrierB1::classRecord), nameOf(BarrierB2::classRecord), nameOf(BarrierC1::classRecord),
          nameOf(BarrierAppleCore::classRecord)})
        EXPECT_TRUE(shares.count(name)) << name << " was not measured";
    std::ostringstream all;
    for (const auto& [name, share] : shares)
        all << name << " " << share.first / share.second << "\n";
    for (const auto& [name, share] : shares)
        EXPECT_GE(share.first / share.second, FLOOR) << name << "\n" << all.str();
}

}  // namespace
