#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/bosses/BossMotherDuz4Chip.h"
#include "game/bosses/BossMotherDuz4Yolk.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MOTHER_SHIP_WAVE = 29;
constexpr int FRAMES_PER_SECOND = 60;
// From the start of the game through the star system's arrival to the shell.
constexpr int SECONDS_TO_SHELL = 60;
// Light enough that every piece of the shell survives it.
constexpr int32_t LIGHT_HIT = 100;
// A tenth of the yolk's health.
constexpr int32_t YOLK_HIT = 4000;

template <class T>
std::vector<T*> hostParts(HeadlessGame& game)
{
    std::vector<T*> parts;
    for (const auto& [id, object] : game.host().registeredObjects()) {
        if (auto* part = dynamic_cast<T*>(object))
            parts.push_back(part);
    }
    return parts;
}

std::vector<BossMotherDuz4Chip*> hostChips(HeadlessGame& game)
{
    return hostParts<BossMotherDuz4Chip>(game);
}

// The host's script hits each part once through its circle, as a shot
// would; the shell hangs on its ship, outside the wave's enemy list.
template <class T>
void hitEach(HeadlessGame& game, int32_t amount)
{
    RoleScope scope(game.host());
    for (T* part : hostParts<T>(game)) {
        auto* circle = static_cast<CollisionCircle*>(part->circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, DAMAGE_SHOT, circle->centre.x,
                                     circle->centre.y, Unsent(circle->centre.z));
    }
}

// Every peer shows the game, as on the players' own computers. The chips
// grey and the yolk reddens as they are hit, only on the peers that show
// the fight: the host's stay white and the peers agree all the same, yet a
// split in the shell's health shows.
TEST(MotherShipShownTest, EveryPeerAgreesOnTheHitShellWhileEveryPeerShowsIt)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK,
                       .players = 4,
                       .startWave = MOTHER_SHIP_WAVE,
                       .bEveryPeerShows = true});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    for (int frame = 0; frame < SECONDS_TO_SHELL * FRAMES_PER_SECOND && hostChips(game).empty(); ++frame)
        game.step();
    ASSERT_FALSE(hostChips(game).empty());
    ASSERT_EQ(hostParts<BossMotherDuz4Yolk>(game).size(), 1u);
    hitEach<BossMotherDuz4Chip>(game, LIGHT_HIT);
    hitEach<BossMotherDuz4Yolk>(game, YOLK_HIT);
    for (int frame = 0; frame < FRAMES_PER_SECOND; ++frame)
        ASSERT_EQ(game.stepAndCompare(), "") << frame << " frames after the hits";
    BossMotherDuz4Chip& chip = *hostChips(game).front();
    const BossMotherDuz4Yolk& yolk = *hostParts<BossMotherDuz4Yolk>(game).front();
    EXPECT_LT(chip.health, chip.startHealth) << "the chips were hit";
    EXPECT_LT(yolk.health, BossMotherDuz4Yolk::FULL_HEALTH) << "the yolk was hit";
    const auto* shownChip = dynamic_cast<const BossMotherDuz4Chip*>(game.client(0).findObject(chip.objectUID));
    const auto* shownYolk = dynamic_cast<const BossMotherDuz4Yolk*>(game.client(0).findObject(yolk.objectUID));
    ASSERT_TRUE(shownChip && shownYolk);
    EXPECT_EQ(chip.color, 0xFFFFFFFFu);
    EXPECT_EQ(yolk.color, 0xFFFFFFFFu);
    EXPECT_NE(shownChip->color, 0xFFFFFFFFu) << "greyed";
    EXPECT_NE(shownYolk->color, 0xFFFFFFFFu) << "reddened";

    chip.startHealth += 1;
    const std::string split = game.runInAgreement(3);
    EXPECT_NE(split.find("BossMotherDuz4Chip"), std::string::npos) << split;
}

// Two players, every peer showing the fight.
const GameSetup YOLK_SETUP{
    .kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = MOTHER_SHIP_WAVE, .bEveryPeerShows = true};

// Flies to the shell and hits the yolk once on the host: it jiggles.
void hitTheYolkAtTheShell(HeadlessGame& game)
{
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    for (int frame = 0; frame < SECONDS_TO_SHELL * FRAMES_PER_SECOND && hostChips(game).empty(); ++frame)
        game.step();
    ASSERT_EQ(hostParts<BossMotherDuz4Yolk>(game).size(), 1u);
    hitEach<BossMotherDuz4Yolk>(game, YOLK_HIT);
}

// The jiggle of a hit never travels: a player who joins while the yolk
// still jiggles squashes it from rest, and every peer agrees all the same.
TEST(MotherShipShownTest, APlayerWhoJoinsWhileTheYolkJigglesAgrees)
{
    HeadlessGame game(YOLK_SETUP);
    ASSERT_NO_FATAL_FAILURE(hitTheYolkAtTheShell(game));
    ASSERT_EQ(game.joinLatePlayerInAgreement(), "");
    const BossMotherDuz4Yolk& yolk = *hostParts<BossMotherDuz4Yolk>(game).front();
    const auto* joined = dynamic_cast<const BossMotherDuz4Yolk*>(
        game.client(game.clientCount() - 1).findObject(yolk.objectUID));
    ASSERT_NE(joined, nullptr);
    EXPECT_GT(yolk.jiggle.value, 0) << "the host's yolk still jiggles";
    EXPECT_EQ(joined->jiggle.value, 0) << "the newcomer's yolk rests";
    EXPECT_EQ(game.runInAgreement(FRAMES_PER_SECOND), "");
}

// Every peer restarts the jiggle with each hit and squashes the yolk by it:
// among the peers that saw the yolk begin, a jiggle that one of them alone
// runs shows.
TEST(MotherShipShownTest, AJiggleThatOnePeerAloneRunsShows)
{
    HeadlessGame game(YOLK_SETUP);
    ASSERT_NO_FATAL_FAILURE(hitTheYolkAtTheShell(game));
    ASSERT_EQ(game.runInAgreement(3), "");
    const BossMotherDuz4Yolk& yolk = *hostParts<BossMotherDuz4Yolk>(game).front();
    EXPECT_GT(yolk.jiggle.value, 0) << "the yolk still jiggles";
    auto* shown = dynamic_cast<BossMotherDuz4Yolk*>(game.client(0).findObject(yolk.objectUID));
    ASSERT_NE(shown, nullptr);

    shown->jiggle.setValue(1.0f);
    shown->jiggle.setTarget(0.0f, 0.0f);
    const std::string split = game.runInAgreement(3);
    EXPECT_NE(split.find("BossMotherDuz4Yolk"), std::string::npos) << split;
}

// The host's state hash once a second from the start, and a second after
// the shell is built.
std::vector<uint64_t> hostHashesThroughTheShell(const GameSetup& setup)
{
    HeadlessGame game(setup);
    EXPECT_TRUE(game.join());
    game.shipsOnlyWatch();
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < SECONDS_TO_SHELL * FRAMES_PER_SECOND && hostChips(game).empty(); ++frame) {
        game.step();
        if (frame % FRAMES_PER_SECOND == 0)
            hashes.push_back(game.hashes().front());
    }
    EXPECT_FALSE(hostChips(game).empty());
    game.step(FRAMES_PER_SECOND);
    hashes.push_back(game.hashes().front());
    return hashes;
}

// The shell is laid out from the chip pictures' sizes and origins, which a
// host that shows nothing reads from the game's data as well: it plays the
// game exactly as a host that shows it.
TEST(MotherShipShownTest, AHostThatShowsNothingPlaysAsOneThatShowsTheGame)
{
    const GameSetup headless{.kind = GameSetup::Kind::NETWORK, .players = 1, .startWave = MOTHER_SHIP_WAVE};
    GameSetup shown = headless;
    shown.bEveryPeerShows = true;
    const std::vector<uint64_t> fromHeadless = hostHashesThroughTheShell(headless);
    EXPECT_EQ(fromHeadless, hostHashesThroughTheShell(shown));
}

// A change of language restarts the engine within the program, and the
// loader reads the chip sheet anew: the ships after it centre the chips of
// the sheet they find, as the first ship did, and sit them where the first
// sheet put them.
TEST(MotherShipShownTest, TheChipsOfASheetLoadedAgainAreCentredOnTheirPlaces)
{
    std::array<Vec3, BossMotherDuz4::NUMCHIPS> firstOffsets{};
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        HeadlessGame game({});
        const auto* sheet =
            dynamic_cast<const Texture*>(OXA_OBJECTS->resourceManager->find(true, u"bossMotherDuz4Chips"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->skins.size(), size_t(BossMotherDuz4::NUMCHIPS));
        const auto ship = std::make_unique<BossMotherDuz4A>();
        float farthest = 0;
        for (const Skin* chip : sheet->skins)
            farthest = std::max(farthest, (chip->origin - chip->centerOffset).length());
        EXPECT_EQ(farthest, 0.0f) << "units the farthest chip stands off its place";
        if (load == 0)
            firstOffsets = BossMotherDuz4::chipOffsets();
        EXPECT_EQ(BossMotherDuz4::chipOffsets(), firstOffsets);
    }
}

}  // namespace
