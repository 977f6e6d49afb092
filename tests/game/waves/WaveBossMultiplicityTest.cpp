#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "engine/media/EngineMedia.h"
#include "game/bosses/BossChick.h"
#include "game/bosses/BossInfiniChickB.h"
#include "game/bosses/BossSuperChickB.h"
#include "game/core/GroupMultiplicity.h"
#include "game/core/MyRootObject.h"
#include "game/core/Wave.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Egg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace {

constexpr int MULTIPLICITY_WAVE = 109;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;

// The host kills one enemy as a player's shot would.
void killOnHost(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    OxaBase* saved = OXA_MEDIA->currentContext;
    OXA_MEDIA->currentContext = run.host().blenderContext;
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    OXA_MEDIA->currentContext = saved;
}

template <class T>
std::vector<T*> alive(WaveRun& run)
{
    std::vector<T*> found;
    for (T* object : objectsOf<T>(run)) {
        if (!object->bDead)
            found.push_back(object);
    }
    return found;
}

// Steps, comparing every peer, until the time has passed; the shots of the
// class the host launched meanwhile, by id, with the time they appeared.
template <class T>
std::map<int, double> watchShots(WaveRun& run, double seconds, std::map<int, float>* angles = nullptr)
{
    std::map<int, double> seen;
    const double end = run.fightTime() + seconds;
    while (run.fightTime() < end) {
        EXPECT_EQ(run.game.stepAndCompare(), "") << "at " << run.fightTime();
        for (const BasicLink* link = run.host().enemyShots->firstChild; link; link = link->next) {
            auto* shot = dynamic_cast<const T*>(static_cast<const OxaBase*>(link));
            if (shot && seen.emplace(shot->objectUID, run.fightTime()).second && angles)
                (*angles)[shot->objectUID] = shot->angle;
        }
    }
    return seen;
}

// The shots' launch times, grouped into bursts that lie closer than the
// gap.
std::vector<int> burstSizes(const std::map<int, double>& shots, double gap)
{
    std::vector<double> times;
    for (const auto& [id, time] : shots)
        times.push_back(time);
    std::sort(times.begin(), times.end());
    std::vector<int> sizes;
    for (size_t i = 0; i < times.size(); ++i) {
        if (i == 0 || times[i] - times[i - 1] > gap)
            sizes.push_back(0);
        ++sizes.back();
    }
    return sizes;
}

TEST(BossChickATest, TheOverlayTakesItsColourFromTheNumberModuloFour)
{
    const struct {
        int32_t index;
        bool bTinted;
        uint32_t tint;
    } cases[] = {{0, true, 0xFF00C0FF}, {1, true, 0xFFFF4000}, {3, true, 0xFF8000FF},
                 {5, true, 0xFFFF4000}, {-1, false, 0},         {-4, true, 0xFF00C0FF}};
    for (const auto& c : cases) {
        uint32_t tint = 0;
        EXPECT_EQ(BossChickA::tintOf(c.index, tint), c.bTinted) << c.index;
        if (c.bTinted) {
            EXPECT_EQ(tint, c.tint) << c.index;
        }
    }
}

// The chick bodies are kinds apart, so each dying boss splits once.
TEST(BossChickATest, EachChickBossIsAKindOfItsOwn)
{
    const RuntimeClass* bodies[] = {&BossSuperChick::classRecord, &BossInfiniChick::classRecord,
                                    &BossChick::classRecord};
    for (const RuntimeClass* a : bodies) {
        for (const RuntimeClass* b : bodies)
            EXPECT_EQ(a->isKindOf(*b), a == b) << ::testing::PrintToString(a->name) << " of "
                                                 << ::testing::PrintToString(b->name);
    }
    EXPECT_TRUE(BossSuperChickB::classRecord.isKindOf(BossSuperChick::classRecord));
    EXPECT_TRUE(BossInfiniChickB::classRecord.isKindOf(BossInfiniChick::classRecord));
    EXPECT_TRUE(BossChickA::classRecord.isKindOf(BossChick::classRecord));
}

// Four players: the giant chick alone in its group, warning along four
// lines and sweeping four beams a quarter turn apart; its death brings two
// infini chicks firing three volleys of four bolts, each of whose deaths
// brings two numbered small chicks laying eggs; and so on down to the
// chicks, 175 enemies in all, every peer agreeing.
TEST(WaveBossMultiplicityTest, TheChickMultipliesDownToTheLastChick)
{
    WaveRun run(MULTIPLICITY_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    EXPECT_EQ(run.count("GroupMultiplicity"), 1);
    EXPECT_EQ(run.count("BossSuperChickB"), 1);
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSMULTIPLICITY));
    EXPECT_EQ(wave.zoom, 2.0f);
    BossSuperChickB& boss = *objectsOf<BossSuperChickB>(run).at(0);
    GroupMultiplicity& group = *objectsOf<GroupMultiplicity>(run).at(0);
    EXPECT_EQ(group.getParent(), run.host().enemies);
    EXPECT_NE(boss.getParent(), run.host().enemies) << "the boss is the group's";

    // Entry, warning, beams: four at a time, a quarter turn apart.
    std::map<int, float> angles;
    const std::map<int, double> beams = watchShots<BulletElectricityArc2Beam>(run, 20, &angles);
    const std::vector<int> attacks = burstSizes(beams, 0.5);
    ASSERT_GE(attacks.size(), 1u);
    EXPECT_EQ(attacks, std::vector<int>(attacks.size(), 4));
    auto angle = angles.begin();
    const float first = angle->second;
    for (int i = 1; i < 4; ++i) {
        ++angle;
        EXPECT_NEAR(std::remainder(angle->second - first - float(i) * HALF_PI, 4 * HALF_PI), 0, 0.02) << i;
    }

    const Vec3 at = boss.position;
    killOnHost(run, boss);
    run.game.step(1);
    const std::vector<BossInfiniChickB*> infinis = alive<BossInfiniChickB>(run);
    ASSERT_EQ(infinis.size(), 2u);
    for (const BossInfiniChickB* infini : infinis) {
        EXPECT_NEAR(infini->navigator->position.x, at.x, 30);
        EXPECT_NEAR(infini->navigator->position.y, at.y, 30);
        EXPECT_EQ(infini->health, BossInfiniChick::HEALTH);
    }
    EXPECT_GT(infinis[0]->navigator->position.x, infinis[1]->navigator->position.x) << "+x first, then -x";

    // Each run of an infini chick: three volleys of four plain bolts.
    const std::map<int, double> bolts = watchShots<BulletBolt2>(run, 20);
    const std::vector<int> volleys = burstSizes(bolts, 0.05);
    ASSERT_GE(volleys.size(), 6u);
    for (int volley : volleys)
        EXPECT_TRUE(volley == 4 || volley == 8) << "four bolts from each of the pair";

    killOnHost(run, *infinis[1]);
    run.game.step(3);
    killOnHost(run, *infinis[0]);
    run.game.step(3);
    const std::vector<BossChickA*> chicks = alive<BossChickA>(run);
    ASSERT_EQ(chicks.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chicks[size_t(i)]->colourIndex, i) << "numbered in the order made";

    // The small chicks lay eggs straight down.
    const std::map<int, double> eggs = watchShots<Egg>(run, 8);
    EXPECT_GT(eggs.size(), 0u);
    for (const auto& [id, time] : eggs) {
        if (auto* egg = dynamic_cast<Egg*>(run.game.host().findObject(id))) {
            EXPECT_NEAR(std::atan2(egg->velocity.y, egg->velocity.x), -HALF_PI, 1e-3);
            EXPECT_GE(egg->velocity.length(), 99.0f);
        }
    }

    run.kills = 3;
    EXPECT_TRUE(run.killEverythingUntilClear(120));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.kills, 175);
    EXPECT_EQ(run.game.runInAgreement(20), "");
}

}  // namespace
