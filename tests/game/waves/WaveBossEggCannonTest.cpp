#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "engine/media/EngineMedia.h"
#include "game/bosses/BossEggCannon.h"
#include "game/bosses/BossEggCannonB.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/bosses/BossMotherDuz4Chip.h"
#include "game/bosses/BossMotherDuz4Yolk.h"
#include "game/bosses/EggCannonBody.h"
#include "game/core/CollisionCircle.h"
#include "game/core/Wave.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleGift.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int MOTHER_HEN_WAVE = 29;
constexpr int FINAL_WAVE = 119;

// Runs the body as the host, as the host's own tick would.
template <class Body>
void asHost(WaveRun& run, Body body)
{
    RoleScope scope(run.game.host());
    OxaBase* saved = OXA_MEDIA->currentContext;
    OXA_MEDIA->currentContext = run.host().blenderContext;
    body();
    OXA_MEDIA->currentContext = saved;
}

int childrenOf(const OxaBase* list)
{
    int n = 0;
    for (const BasicLink* link = list->firstChild; link; link = link->next)
        ++n;
    return n;
}

template <class T>
int countIn(const OxaBase* list)
{
    int n = 0;
    for (const BasicLink* link = list->firstChild; link; link = link->next)
        n += dynamic_cast<const T*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
    return n;
}

void expectEggCannonStage(WaveRun& run, TextId title)
{
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(title));
    EXPECT_EQ(wave.viewAngle, 0.0f);
    EXPECT_EQ(run.host().zoom, 3.0f);
    EXPECT_EQ(run.host().musicTrack, 6) << "the egg cannon's track";
}

// Four players watch the cannon glide in, taunt them and leave unhurt; the
// mother hen comes in with her yolk and a shell of 102 chips, the field
// opens up, and the wave lasts until the yolk is gone, every peer agreeing.
TEST(WaveBossMotherDuz4Test, TheCannonEscapesUnhurtAndTheMotherHenHoldsTheWaveUntilHerYolkDies)
{
    WaveRun run(MOTHER_HEN_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectEggCannonStage(run, TextId::WAVEBOSSMOTHERHEN4);
    EXPECT_EQ(run.count("BossEggCannonA"), 1);
    EXPECT_EQ(run.count("EggCannonBody"), 1);
    EXPECT_EQ(run.count("BossMotherDuz4A"), 0);

    run.runTo(5.0);
    auto* cannon = objectsOf<BossEggCannonA>(run).at(0);
    EXPECT_NEAR(cannon->position.x, run.host().getPlayRect()[2] - 330, 1) << "at rest by the right edge";
    asHost(run, [&] { EXPECT_EQ(cannon->takeDamage(nullptr, 1000, DAMAGE_GLOP, 0, 0, 0, nullptr), 0); });
    EXPECT_EQ(cannon->health, 0);

    run.runTo(9.4);
    EXPECT_EQ(run.count("BossMotherDuz4A"), 0);
    run.runTo(9.6);
    const std::map<std::string, int> created = {{"BossMotherDuz4A", 1},
                                                {"BossMotherDuz4Yolk", 1},
                                                {"BossMotherDuz4Chip", BossMotherDuz4::NUMCHIPS}};
    for (const auto& [className, count] : created)
        EXPECT_EQ(run.count(className), count) << className;

    run.runTo(12.0);
    EXPECT_EQ(run.count("BossEggCannonA"), 0) << "the cannon has left";
    EXPECT_EQ(run.count("EggCannonBody"), 0) << "and its body with it";
    for (const NetRole* peer : run.game.peers())
        EXPECT_EQ(countIn<EggCannonBody>(run.controllerOf(*peer).lowerEffects), 0) << "on every peer";
    EXPECT_TRUE(run.fighting());
    run.runTo(12.6);
    EXPECT_EQ(run.host().zoom, 2.0f);
    EXPECT_EQ(run.game.runInAgreement(20), "");

    EXPECT_TRUE(run.killEverythingUntilClear(30));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.count("BossMotherDuz4Chip"), 0) << "the ship goes with its yolk";
}

// A yolk laid bare of every chip leaves three satellites; one chip left on
// the shell leaves none. Either way the ship and its last chips go with it.
TEST(WaveBossMotherDuz4Test, OnlyAYolkLaidBareLeavesSatellites)
{
    for (const int chipsLeft : {0, 1}) {
        WaveRun run(MOTHER_HEN_WAVE);
        run.runTo(14.0);
        const std::vector<BossMotherDuz4Chip*> chips = objectsOf<BossMotherDuz4Chip>(run);
        ASSERT_EQ(int(chips.size()), BossMotherDuz4::NUMCHIPS);
        asHost(run, [&] {
            for (size_t i = size_t(chipsLeft); i < chips.size(); ++i)
                chips[i]->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
        });
        run.game.step();
        auto* yolk = objectsOf<BossMotherDuz4Yolk>(run).at(0);
        asHost(run, [&] { yolk->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
        EXPECT_EQ(childrenOf(run.host().freeSatellites), chipsLeft == 0 ? 3 : 0) << chipsLeft << " chips left";
        run.game.step();
        run.game.step();
        EXPECT_EQ(run.count("BossMotherDuz4A"), 0);
        EXPECT_EQ(run.count("BossMotherDuz4Chip"), 0);
        EXPECT_TRUE(run.waitUntilClear(5));
    }
}

// The first child of a kind in the list, or null.
template <class T>
const T* firstChildOf(const OxaBase* list)
{
    for (const BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next) {
        if (const auto* found = dynamic_cast<const T*>(static_cast<const OxaBase*>(link)))
            return found;
    }
    return nullptr;
}

// The shown peer's cannon and its carriage, or nulls before they arrive.
struct ShownCannon {
    const BossEggCannon* cannon = nullptr;
    const EggCannonBody* body = nullptr;
};

ShownCannon shownCannon(WaveRun& run)
{
    const GameController& shown = run.controllerOf(run.game.client(0));
    return {firstChildOf<BossEggCannon>(shown.enemies), firstChildOf<EggCannonBody>(shown.lowerEffects)};
}

// The screen-high carriage is drawn apart from its cannon, which places it.
// From the frame that brings both to the player's screen, through the
// cannon's first second of gliding in from beyond the right edge, every
// frame that draws the carriage draws it where its cannon stands: it never
// shows at the field's middle, where it was made, before the cannon's first
// tick.
TEST(EggCannonArrivalTest, EveryFrameDrawsTheCarriageWhereItsCannonStands)
{
    for (const int wave : {MOTHER_HEN_WAVE, FINAL_WAVE}) {
        SCOPED_TRACE(wave);
        WaveRun run(wave, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true});
        int drawn = 0;
        std::vector<double> away;
        while (run.fightTime() < 1.0) {
            run.game.drawClient(0);
            const ShownCannon shown = shownCannon(run);
            if (shown.body && shown.body->bVisible) {
                ++drawn;
                ASSERT_NE(shown.cannon, nullptr) << "a carriage without its cannon";
                if (!(shown.body->position == shown.cannon->position))
                    away.push_back(run.fightTime());
            }
            run.game.step();
        }
        EXPECT_GT(drawn, 30) << "the carriage shows as the cannon glides in";
        EXPECT_TRUE(away.empty()) << away.size() << " frames drew it apart, the first at " << away.front() << " s";
    }
}

// The shown peer's mother hen ship and its yolk, or nulls before they arrive.
struct ShownMotherHen {
    const BossMotherDuz4* ship = nullptr;
    const BossMotherDuz4Yolk* yolk = nullptr;
};

ShownMotherHen shownMotherHen(WaveRun& run)
{
    const GameController& shown = run.controllerOf(run.game.client(0));
    const auto* ship = firstChildOf<BossMotherDuz4>(shown.enemies);
    return {ship, firstChildOf<BossMotherDuz4Yolk>(ship)};
}

// The yolk draws the ship's frame and egg white, which take the ship's
// place from it. From the frame that brings the ship to the player's screen,
// waiting below the field, through its first second and a half of flying
// in, every frame that draws a layer draws it where the ship stands: none
// shows at the field's middle before the yolk's first tick.
TEST(MotherHenArrivalTest, EveryFrameDrawsTheShipsLayersWhereTheShipStands)
{
    WaveRun run(MOTHER_HEN_WAVE, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true});
    run.runTo(9.0);
    int drawn = 0;
    std::vector<double> away;
    while (run.fightTime() < 12.0) {
        run.game.drawClient(0);
        if (const ShownMotherHen shown = shownMotherHen(run); shown.yolk) {
            const Matrix& ship = shown.ship->xform;
            for (const Renderable* layer :
                 {&shown.yolk->structureBack, &shown.yolk->eggWhite, &shown.yolk->structureFront}) {
                if (!layer->bVisible)
                    continue;
                ++drawn;
                if (!(layer->xform.m[3][0] == ship.m[3][0] && layer->xform.m[3][1] == ship.m[3][1]))
                    away.push_back(run.fightTime());
            }
        }
        run.game.step();
    }
    EXPECT_GT(drawn, 30) << "the layers show as the ship flies in";
    EXPECT_TRUE(away.empty()) << away.size() << " layers drawn apart, the first at " << away.front() << " s";
}

// The final boss: only the cannon until its first launch of four gromlets,
// then six launches half a second apart and four seconds of rest while it
// is unhurt. A hit across two stage borders showers the field once, its
// thick laser never fires twice along one lane, and the wave ends with it;
// four peers agree all along.
TEST(WaveBossEggCannonTest, TheFinalBossFightsByItsScriptAndTheWaveEndsWithIt)
{
    WaveRun run(FINAL_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectEggCannonStage(run, TextId::WAVEBOSSEGGCANNON);
    EXPECT_EQ(run.count("BossEggCannonB"), 1);
    EXPECT_EQ(run.count("EggCannonBody"), 1);
    auto* cannon = objectsOf<BossEggCannonB>(run).at(0);
    EXPECT_EQ(cannon->health, BossEggCannonB::HEALTH);
    EXPECT_EQ(childrenOf(&cannon->circles), 5);

    const struct {
        double time;
        int gromlets;
    } launches[] = {{3.9, 0}, {4.1, 4}, {6.6, 24}, {10.4, 24}, {10.6, 28}};
    for (const auto& at : launches) {
        run.runTo(at.time);
        EXPECT_EQ(run.count("GromletMetalMinion"), at.gromlets) << "at " << at.time << " s";
    }
    EXPECT_EQ(cannon->damageStage, 0);
    EXPECT_EQ(run.game.runInAgreement(20), "");

    const OxaBase* prizes = run.host().collectibles;
    const int atoms = countIn<CollectibleAtom>(prizes);
    const int gifts = countIn<CollectibleGift>(prizes);
    // Damage is shared out among the players: a first hit tells how much a
    // shot does, the second takes the cannon to the middle of stage 2.
    const auto hit = [&](int32_t amount) {
        RoleScope scope(run.game.host());
        auto* circle = static_cast<CollisionCircle*>(cannon->circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, int32_t(DAMAGE_SHOT),
                                     cannon->position.x, cannon->position.y, Unsent(cannon->position.z));
    };
    const int32_t probe = BossEggCannonB::HEALTH / 10;
    hit(probe);
    const int64_t dealt = BossEggCannonB::HEALTH - cannon->health;
    ASSERT_GT(dealt, 0);
    hit(int32_t((cannon->health - BossEggCannonB::HEALTH / 2) * int64_t(probe) / dealt));
    EXPECT_EQ(cannon->damageStage, 2) << cannon->health;
    EXPECT_EQ(countIn<CollectibleAtom>(prizes) - atoms, 3);
    EXPECT_EQ(countIn<CollectibleGift>(prizes) - gifts, 3);

    // A run of thick lasers: each shot counts up until the last, which
    // starts the cycle again.
    asHost(run, [&] { cannon->rpc_local_gotoState(BossEggCannonB::STATE_LASERS, 0); });
    std::vector<int32_t> lanes;
    int32_t shots = cannon->repeatCount;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        ASSERT_EQ(run.game.stepAndCompare(), "");
        if (cannon->repeatCount == 0 && shots > 0)
            break;
        if (cannon->repeatCount != shots)
            lanes.push_back(cannon->lastLaserLane);
        shots = cannon->repeatCount;
    }
    ASSERT_GE(lanes.size(), 10u);
    for (size_t i = 1; i < lanes.size(); ++i)
        EXPECT_NE(lanes[i], lanes[i - 1]) << "shot " << i;
    EXPECT_GT(std::set<int32_t>(lanes.begin(), lanes.end()).size(), 4u);

    EXPECT_TRUE(run.killEverythingUntilClear(30));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.game.runInAgreement(5), "");
    EXPECT_EQ(run.count("BossEggCannonB"), 0);
    EXPECT_EQ(run.count("EggCannonBody"), 0);
    EXPECT_EQ(run.count("GromletMetalMinion"), 0) << "its launches go with it";
}

}  // namespace
