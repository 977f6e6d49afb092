// What a player sees of an enemy is what a shot can hit: every enemy and
// boss the game registers, drawn alone as a player's screen draws it,
// covers most of its hit circles with its picture, and so does each of its
// parts with circles of its own.

#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/RuntimeClass.h"
#include "game/bosses/BossVexlingChunk.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Droid.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/FoodBubble.h"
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
// (a droid wears the heads of its kind).
bool isBase(const RuntimeClass& record)
{
    for (const RuntimeClass* base : {&Enemy::classRecord, &EnemyGroup::classRecord, &EnemyDamageStage::classRecord,
                                     &EnemyGroupDamageStage::classRecord, &Droid::classRecord})
        if (&record == base)
            return true;
    return false;
}

// The enemies whose construction takes arguments, made as their waves make
// them; the others construct without any.
const std::map<const RuntimeClass*, std::function<void(Enemy&)>>& constructions()
{
    static const std::map<const RuntimeClass*, std::function<void(Enemy&)>> table{
        {&BossVexlingChunk::classRecord,
         [](Enemy& e) { static_cast<BossVexlingChunk&>(e).rpc_local_construct(int32_t(0)); }},
        {&Eggshell::classRecord, [](Enemy& e) { static_cast<Eggshell&>(e).rpc_local_construct(0.75f, int32_t(0)); }},
        {&EggshellCoin::classRecord,
         [](Enemy& e) { static_cast<EggshellCoin&>(e).rpc_local_construct(0.75f, int32_t(0)); }},
        {&FoodBubble::classRecord, [](Enemy& e) { static_cast<FoodBubble&>(e).rpc_local_construct(int32_t(0)); }},
        {&Bomb::classRecord, [](Enemy& e) { static_cast<Bomb&>(e).rpc_local_construct(300.0f); }},
    };
    return table;
}

class PictureScene {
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
    // it, in the enemy list; null when the registry makes no enemy of it.
    Enemy* spawn(const RuntimeClass& record)
    {
        RoleScope scope(game.host());
        auto* made = dynamic_cast<Enemy*>(record.factory());
        if (!made)
            return nullptr;
        GameController::registerNew(made);
        if (const auto with = constructions().find(&record); with != constructions().end())
            with->second(*made);
        else
            made->rpc_local_construct();
        made->rpc_local_netPostReplicate();
        made->rpc_local_netPostInitialState();
        controllerOf(game.host()).enemies->rpc_local_addChild(made);
        return made;
    }

    // The host's object of the id, when it still lives.
    void remove(int32_t id)
    {
        RoleScope scope(game.host());
        if (OxaBase* object = game.host().findObject(id))
            object->bDead = true;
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
};

TEST(PicturesCoverCirclesTest, EveryEnemyAndBossCoversMostOfItsHitCircles)
{
    // A shot that bursts where nothing is drawn reads as a fault to the
    // player; the edges of round pictures on round circles leave some of
    // each circle empty.
    constexpr double FLOOR = 0.7;
    PictureScene scene;
    std::map<std::string, std::pair<double, double>> shares;  // covered and whole area
    std::vector<const RuntimeClass*> classes;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next)
        if (record->factory && record->isKindOf(Enemy::classRecord) && !isBase(*record))
            classes.push_back(record);
    for (const RuntimeClass* record : classes) {
        const std::set<OxaBase*> extrasBefore = scene.extrasOnClient();
        Enemy* made = scene.spawn(*record);
        if (!made)
            continue;
        const int32_t id = made->objectUID;
        scene.game.step(6);
        // A part that cannot stand alone leaves at once; its boss shows it.
        auto* copy = dynamic_cast<Enemy*>(scene.game.client(0).findObject(id));
        if (!copy)
            continue;
        std::vector<OxaBase*> whole{copy};
        for (OxaBase* extra : scene.extrasOnClient())
            if (!extrasBefore.count(extra))
                whole.insert(whole.begin(), extra);
        std::vector<Enemy*> parts;
        collectParts(*copy, parts);
        for (Enemy* part : parts) {
            const std::vector<Triangle> triangles = scene.drawn(part == copy ? whole : std::vector<OxaBase*>{part});
            const std::u16string wide = part->getClass()->getName();
            const std::string name(wide.begin(), wide.end());
            double area = 0;
            for (BasicLink* link = part->circles.firstChild; link; link = link->next) {
                const float r = static_cast<CollisionCircle*>(static_cast<OxaBase*>(link))->worldRadius;
                area += r * r;
            }
            auto& share = shares[name];
            share.first += coveredShare(*part, triangles) * area;
            share.second += area;
        }
        scene.remove(id);
        scene.game.step(6);
    }
    for (const char* name :
         {"BossEggCannonB", "BossEggCity", "BossMotherDuz4Chip", "BossCrabA", "BossAppleCore", "BossVexlingChunk"})
        EXPECT_TRUE(shares.count(name)) << name << " was not measured";
    std::ostringstream all;
    for (const auto& [name, share] : shares)
        all << name << " " << share.first / share.second << "\n";
    for (const auto& [name, share] : shares)
        EXPECT_GE(share.first / share.second, FLOOR) << name << "\n" << all.str();
}

}  // namespace
