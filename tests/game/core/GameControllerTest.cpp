#include "game/core/GameController.h"
#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/net/NetRecorder.h"
#include "engine/object/SavegamePacket.h"
#include "game/app/GameGlobal.h"
#include "game/core/MyRootObject.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerInput.h"
#include "game/records/Global.h"
#include "game/core/PlayerObject.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaInput.h"
#include "engine/media/SoundStream.h"
#include "game/effects/PlanetData.h"
#include "game/records/GameConfiguration.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/core/WaveSchedule.h"
#include "game/core/Wave.h"
#include "game/enemies/Enemy.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/HostileFiles.h"
#include "harness/ShootDown.h"
#include "harness/StateHash.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using State = GameController::State;

// Game seconds enough for the first star system's ten waves with its boss,
// and the story on the way to the second system: the map's 16 s and the
// wingman's 142 s.
constexpr double FIRST_SYSTEM_LIMIT = 460;

GameController& controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

std::string playedClass(const Wave& wave)
{
    return className(wave);
}

// One state of the host's controller and how long it lasted.
struct Visit {
    int state;
    double seconds;
    int waveIndex;
    // Of the seconds, those in which a story stood the game still.
    double storySeconds = 0;
};

// Steps the game, noting each state the host's controller enters, until
// the condition holds or the time runs out.
template <class Done>
std::vector<Visit> runUntil(HeadlessGame& game, Done done, double limit = FIRST_SYSTEM_LIMIT)
{
    std::vector<Visit> visits;
    const GameController& host = controllerOf(game.host());
    double entered = game.time;
    int last = -1;
    const double end = game.time + limit;
    while (game.time < end && !done()) {
        game.step();
        if (!visits.empty() && HeadlessGame::rootOf(game.host())->contextOverlay)
            visits.back().storySeconds += HeadlessGame::FRAME;
        if (host.state != last) {
            if (!visits.empty())
                visits.back().seconds = game.time - entered;
            visits.push_back({host.state, 0, host.waveIndex});
            entered = game.time;
            last = host.state;
        }
    }
    return visits;
}

TEST(GameControllerTest, SetWaveClampsToTheCampaignAndSplitsTheIndex)
{
    HeadlessGame game({});
    RoleScope scope(game.host());
    GameController& controller = controllerOf(game.host());
    const struct {
        int index, waveIndex, planet, waveInPlanet;
    } cases[] = {{-5, 0, 0, 0}, {9, 9, 0, 9}, {10, 10, 1, 0}, {119, 119, 11, 9}, {500, 120, 12, 0}};
    for (const auto& c : cases) {
        controller.local_setWave(c.index);
        EXPECT_EQ(controller.waveIndex, c.waveIndex) << c.index;
        EXPECT_EQ(controller.planet, c.planet) << c.index;
        EXPECT_EQ(controller.waveInPlanet, c.waveInPlanet) << c.index;
    }
}

// The flow of the first star system: chapter intro, ten waves, the system
// clear, hyperspace and the chapter of the next system, with the delays of
// every state. A wave's fight lasts until its last enemy is shot down.
TEST(GameControllerTest, SoloGameFliesTheFirstStarSystemIntoTheNext)
{
    HeadlessGame game({});
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    const GameController& client = controllerOf(game.client(0));
    std::vector<std::string> banners;
    std::vector<std::string> playedClasses;
    std::vector<Visit> visits = runUntil(game, [&] {
        if (host.state == State::STATE_WAVE_START && host.timeInState == 0 && client.currentWave) {
            banners.push_back(narrow(client.messageLines[0].text));
            playedClasses.push_back(playedClass(*client.currentWave));
        }
        shootDownTargets(game.host());
        return host.planet == 1 && host.state == State::STATE_CHAPTER_BANNER;
    });
    ASSERT_FALSE(visits.empty());
    ASSERT_EQ(host.state, State::STATE_CHAPTER_BANNER);

    // A fight lasts until its last enemy is shot down, which may be its
    // first frame: fights are not timed.
    std::erase_if(visits, [&](const Visit& visit) { return visit.state == State::STATE_WAVE_RUNNING; });
    // The chapter intro began while the player joined.
    std::vector<Visit> expected = {{2, 1.0, 0}, {3, 3.0, 0}, {4, 4.0, 0}};
    for (int wave = 0; wave < 10; ++wave) {
        const double clearSeconds = wave == 8 || wave == 9 ? 3.0 : 1.5;
        expected.insert(expected.end(), {{5, 3.0, wave}, {6, 0.1, wave}});
        expected.push_back({8, clearSeconds, wave + 1});
        if (wave == 9)
            expected.push_back({10, 3.0, 10});
        expected.push_back({9, 1.0, wave + 1});
    }
    expected.insert(expected.end(), {{11, 7.0, 10}, {12, 2.0, 10}, {2, 1.0, 10}, {3, 3.0, 10}, {4, 0, 10}});
    std::string seen;
    for (const Visit& visit : visits)
        seen += std::to_string(visit.state) + " ";
    ASSERT_EQ(visits.size(), expected.size()) << seen;
    for (size_t i = 0; i + 1 < visits.size(); ++i) {
        EXPECT_EQ(visits[i].state, expected[i].state) << "visit " << i;
        EXPECT_EQ(visits[i].waveIndex, expected[i].waveIndex) << "visit " << i;
        // A delay ends on the first frame that reaches it.
        if (i > 0) {
            EXPECT_NEAR(visits[i].seconds - visits[i].storySeconds, expected[i].seconds, 2.5 * HeadlessGame::FRAME)
                << "visit " << i << ", state " << visits[i].state;
        }
    }

    EXPECT_GT(visits[visits.size() - 3].storySeconds, 16.0) << "the map to the second system played";
    ASSERT_EQ(banners.size(), 10u);
    EXPECT_EQ(banners.front(), "Wave 1");
    EXPECT_EQ(banners.back(), "Wave 10");
    EXPECT_EQ(playedClasses.front(), "WaveClassicFlag");
    EXPECT_EQ(playedClasses.back(), "WaveBossSuperChickA");
    EXPECT_EQ(narrow(client.messageLines[0].text), "Chapter 2");
    EXPECT_EQ(host.gameStats.wavesFlown, 10);
    EXPECT_EQ(host.chapterStats.wavesFlown, 0);
    EXPECT_FLOAT_EQ(host.gameProgress, 10.0f / 119);
    for (const OxaBase* list : {&host.enemyHitList, &host.playerHitList}) {
        for (const BasicLink* link = list->firstChild; link; link = link->next)
            EXPECT_NE(static_cast<const ObjectRefNode*>(link)->target(), nullptr) << "the dead leave the hit lists";
    }
}

// Every client holds the host's state after every network tick, from the
// chapter intro through the boss and the story on to the next system.
TEST(GameControllerTest, FourPeersAgreeThroughTheFirstStarSystem)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 4});
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    int savedWaves = 0;
    while (!(host.planet == 1 && host.state == State::STATE_CHAPTER_BANNER) && game.time < FIRST_SYSTEM_LIMIT) {
        shootDownTargets(game.host());
        ASSERT_EQ(game.stepAndCompare(), "") << "wave " << host.waveIndex << ", state " << host.state;
        savedWaves += host.state == State::STATE_SAVING && host.timeInState == 0 ? 1 : 0;
    }
    EXPECT_EQ(savedWaves, 10);
    EXPECT_EQ(host.state, State::STATE_CHAPTER_BANNER);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(controllerOf(*peer).waveIndex, 10);
}

// The pilots play the campaign without the application: the jump out of
// the second star system shows its tip with the default settings' missile
// key, and the game goes on into the third.
TEST(GameControllerTest, AGameWithoutTheApplicationJumpsIntoTheThirdStarSystem)
{
    HeadlessGame game({.startWave = 19});
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    const int32_t missileKey = playerSettings().keyBindings[GameConfigurationFields::MISSILE][0];
    const std::u16string tip =
        formatString(OXA->language->getText(TextId::TIPMISSILES), OXA->language->getKeyName(missileKey));
    bool bTipShown = false;
    while (!(host.planet == 2 && host.state == State::STATE_CHAPTER_BANNER) && game.time < FIRST_SYSTEM_LIMIT) {
        shootDownTargets(game.host());
        ASSERT_EQ(game.stepAndCompare(), "") << "wave " << host.waveIndex << ", state " << host.state;
        bTipShown = bTipShown || controllerOf(game.client(0)).messageLines[3].text == tip;
    }
    EXPECT_EQ(host.state, State::STATE_CHAPTER_BANNER);
    EXPECT_EQ(host.waveIndex, 20);
    EXPECT_TRUE(bTipShown);
}

// The savegame that the player's profile keeps after wave 3.
std::vector<uint8_t> savegameAfterWave3(Stats& chapter, Stats& total)
{
    HeadlessGame game({.startWave = 3});
    GameGlobal application;
    ProfileManager& profiles = application.profileManager;
    profiles.createProfile(u"Pilot");
    EXPECT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    runUntil(game, [&] {
        if (host.state == State::STATE_WAVE_RUNNING)
            game.strikeAllEnemies();
        return host.state == State::STATE_SAVING && host.waveIndex == 4;
    });
    chapter = host.chapterStats;
    total = host.gameStats;
    const std::unique_ptr<SavegamePacket> packet =
        profiles.getCurrentProfile().loadSavegamePacket(GameController::SAVEGAME_WAVE, profiles.keys.savegameSalt);
    if (!packet)
        return {};
    return std::vector<uint8_t>(packet->data(), packet->data() + packet->getLength());
}

bool resume(HeadlessGame& game, const std::vector<uint8_t>& bytes)
{
    RoleScope scope(game.host());
    SavegamePacket packet;
    std::vector<uint8_t> copy = bytes;
    packet.doBytes(copy.data(), int(copy.size()));
    packet.rewindToRead();
    return controllerOf(game.host()).resumeFrom(packet, GameController::SAVEGAME_WAVE);
}

TEST(GameControllerTest, ASavegameAfterWave3ResumesAtWave4WithItsStatistics)
{
    Stats chapter, total;
    const std::vector<uint8_t> bytes = savegameAfterWave3(chapter, total);
    ASSERT_FALSE(bytes.empty());
    ASSERT_GT(total.time, 0);

    HeadlessGame game({});
    ASSERT_TRUE(resume(game, bytes));
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    std::vector<Visit> visits = runUntil(game, [&] { return host.state == State::STATE_WAVE_START; });
    ASSERT_EQ(visits.size(), 4u);
    EXPECT_EQ(visits[0].state, State::STATE_RESUMING);
    EXPECT_EQ(visits[1].state, State::STATE_CHAPTER_BANNER);
    EXPECT_EQ(visits[2].state, State::STATE_WAVE_SETUP);
    EXPECT_TRUE(host.bResumed);
    for (NetRole* peer : game.peers()) {
        EXPECT_EQ(controllerOf(*peer).waveIndex, 4);
        EXPECT_EQ(playedClass(*controllerOf(*peer).currentWave), "WaveOnslaught360");
    }
    EXPECT_EQ(host.chapterStats, chapter);
    EXPECT_EQ(host.gameStats, total);
}

TEST(GameControllerTest, RefusesASavegameThatIsCutShortOrOutOfTheCampaign)
{
    Stats chapter, total;
    std::vector<uint8_t> bytes = savegameAfterWave3(chapter, total);
    ASSERT_GT(bytes.size(), 8u);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 8);
    std::vector<uint8_t> outside = bytes;
    outside[0] = 120;
    for (const auto& broken : {cut, outside}) {
        HeadlessGame game({});
        EXPECT_FALSE(resume(game, broken));
        const GameController& host = controllerOf(game.host());
        EXPECT_EQ(host.waveIndex, 0);
        EXPECT_FALSE(host.bResumed);
    }
}

// A peer's message names a line and a text of the tables, or it is dropped.
TEST(GameControllerTest, DropsMessagesOutsideTheLinesAndTexts)
{
    HeadlessGame game({});
    ASSERT_TRUE(game.join());
    RoleScope scope(game.client(0));
    GameController& controller = controllerOf(game.client(0));
    const struct {
        int messenger, textId;
        bool bShown;
    } cases[] = {{1, 0, true},
                 {9, 0, true},
                 {4, 0, false},
                 {0, 0, false},
                 {2, -1, false},
                 {2, TEXT_ID_COUNT, false},
                 {3, TEXT_ID_COUNT - 1, true}};
    for (const auto& c : cases) {
        controller.messageLines = {};
        controller.local_setMessage(c.messenger, c.textId, u"x", 1.0f);
        bool bShown = false;
        for (const auto& line : controller.messageLines)
            bShown = bShown || line.seconds > 0;
        EXPECT_EQ(bShown, c.bShown) << c.messenger << " " << c.textId;
        EXPECT_EQ(controller.isValidMessage(c.messenger, c.textId, u"x", 1.0f), c.bShown);
    }
    EXPECT_FALSE(controller.isValidMessage(1, 0, std::u16string(GameController::MAX_MESSAGE + 1, u'x'), 1.0f));
}

TEST(GameControllerTest, AwardsMedalsOnIntegerShares)
{
    const auto medalsOf = [](auto setWave, auto setChapter, bool bDone) {
        Stats wave, chapter;
        chapter.livesLost = chapter.missilesUsed = chapter.satelliteShotsFired = 1;
        setWave(wave);
        setChapter(chapter);
        return GameController::careerMedals(wave, chapter, bDone);
    };
    const auto none = [](Stats&) {};
    EXPECT_EQ(medalsOf([](Stats& w) { w.coinsSpawned = 9, w.coinsCollected = 9; }, none, false), 0u);
    EXPECT_EQ(medalsOf([](Stats& w) { w.coinsSpawned = 10, w.coinsCollected = 9; }, none, false), 1u << 1);
    EXPECT_EQ(medalsOf([](Stats& w) { w.shotsFired = 1000, w.shotsImpacted = 899; }, none, false), 0u);
    EXPECT_EQ(
        medalsOf([](Stats& w) { w.largestMultikill = 30, w.foodSpawned = w.foodCollected = 10; }, none, false),
        1u << 0 | 1u << 3);
    const auto killAll = [](Stats& c) { c.enemiesSpawned = c.enemiesKilled = 20; };
    EXPECT_EQ(medalsOf(none, killAll, false), 0u);
    EXPECT_EQ(medalsOf(none, killAll, true), 1u << 4);
    EXPECT_EQ(medalsOf(
                  none, [](Stats& c) { c.powerupsSpawned = 0; }, true),
              0u);
    EXPECT_EQ(medalsOf(
                  none, [](Stats& c) { c.powerupsSpawned = 1; }, true),
              1u << 8);
}

// What a peer sends names a bonus, a weapon and a message line of the
// tables, or the receiver drops it before it runs.
TEST(GameControllerTest, RefusesBonusesWeaponsAndMessagesOutsideTheirTables)
{
    HeadlessGame game({});
    ASSERT_TRUE(game.join());
    RoleScope scope(game.host());
    PlayerInfo* player = HeadlessGame::rootOf(game.host())->listPlayers().front();
    const struct {
        int32_t type;
        bool bAccepted;
    } bonuses[] = {{-1, false}, {0, true}, {PlayerInfo::BONUS_COUNT - 1, true}, {PlayerInfo::BONUS_COUNT, false},
                   {1000, false}};
    for (const auto& c : bonuses) {
        PlayerInfo::RPC_local_giveBonus call;
        call.target = player;
        call.arguments = {c.type, 0};
        EXPECT_EQ(call.isAcceptable(), c.bAccepted) << "bonus " << c.type;
    }
    const struct {
        int32_t type, level;
        bool bAccepted;
    } weapons[] = {{-1, 0, false}, {0, 0, true}, {9, 3, true}, {10, 0, false}, {7, -1, false}};
    for (const auto& c : weapons) {
        PlayerObject::RPC_local_installWeapon call;
        call.target = player->getShip();
        call.arguments = {c.type, c.level};
        EXPECT_EQ(call.isAcceptable(), c.bAccepted) << "weapon " << c.type << " at " << c.level;
    }
    for (int32_t messenger : {0, 4, 10}) {
        GameController::RPC_local_setPeerMessage call;
        call.target = &controllerOf(game.host());
        call.arguments = {0u, messenger, 0, u"x", 1.0f};
        EXPECT_FALSE(call.isAcceptable()) << "line " << messenger;
    }
}

// The wave expects a power level of its star system, three more on a boss;
// a weaker player finds the missing levels falling in, atoms that only that
// player may catch.
TEST(GameControllerTest, WeakPlayersFindTheMissingPowerUpsAtAWavesStart)
{
    const struct {
        int32_t planet;
        bool bBoss;
        int32_t expected;
    } levels[] = {{0, false, 0}, {0, true, 3}, {1, false, 1}, {3, false, 2}, {11, true, 9}};
    for (const auto& c : levels)
        EXPECT_EQ(GameController::expectedPower(c.planet, c.bBoss), c.expected) << c.planet << " " << c.bBoss;

    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = 9});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    {
        RoleScope scope(game.host());
        const std::vector<PlayerInfo*> players = HeadlessGame::rootOf(game.host())->listPlayers();
        players[0]->getShip()->rpc_local_installWeapon(7, 1);
        players[1]->getShip()->rpc_local_installWeapon(7, 3);
    }
    const GameController& host = controllerOf(game.host());
    while (host.state != State::STATE_WAVE_START && game.time < 60)
        ASSERT_EQ(game.stepAndCompare(), "");
    for (NetRole* peer : game.peers()) {
        const GameController& controller = controllerOf(*peer);
        const std::vector<PlayerInfo*> players = HeadlessGame::rootOf(*peer)->listPlayers();
        const auto rect = controller.getPlayRect();
        int atoms = 0;
        for (OxaBase* child : controller.collectibles->listChildren()) {
            const auto* atom = dynamic_cast<const CollectibleAtom*>(child);
            if (!atom)
                continue;
            ++atoms;
            EXPECT_EQ(atom->getRestrictedPlayer(), players[0]);
            EXPECT_GE(atom->position.x, 0.8f * rect[0]);
            EXPECT_LT(atom->position.x, 0.8f * rect[2]);
        }
        EXPECT_EQ(atoms, 2) << "levels 1 and 2 of the boss's 3";
    }
}

// A wave whose every enemy was shot down pays each player 150 points an
// enemy as it clears.
TEST(GameControllerTest, ACleanSweepPaysEveryPlayerForEachEnemy)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = 1});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    const GameController& host = controllerOf(game.host());
    // The host's shots credit no player; the groups shot down front to back
    // pay their pecking order as they empty, so what the wave's clear adds
    // is the clean sweep alone.
    const auto scores = [&] {
        std::vector<int32_t> all;
        for (const PlayerInfo* player : HeadlessGame::rootOf(game.host())->listPlayers())
            all.push_back(player->score);
        return all;
    };
    std::vector<int32_t> beforeClear;
    while (host.state != State::STATE_WAVE_CLEAR && game.time < 120) {
        beforeClear = scores();
        shootDownTargets(game.host());
        game.step();
    }
    ASSERT_EQ(host.state, State::STATE_WAVE_CLEAR);
    ASSERT_TRUE(host.currentWave->bCleanSweepEligible);
    const int32_t killed = host.waveStats.enemiesKilled;
    ASSERT_GT(killed, 0);
    const std::vector<int32_t> afterClear = scores();
    ASSERT_EQ(afterClear.size(), 2u);
    for (size_t i = 0; i < afterClear.size(); ++i)
        EXPECT_EQ(afterClear[i] - beforeClear[i], 150 * killed) << "player " << i;
    ASSERT_EQ(game.runInAgreement(2), "");
}

// The first star system opens with the tip for the chat key in a network
// game, naming the key bound to chat (T unless changed).
TEST(GameControllerTest, ANetworkGameOpensWithTheChatTip)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    while (host.state != State::STATE_CHAPTER_BANNER && game.time < 30)
        game.step();
    game.step(2);
    const std::u16string expected = u"Press \u001E{ffff00}T\u001E{000001} to chat with other players.";
    for (int i = 0; i < game.clientCount(); ++i)
        EXPECT_EQ(controllerOf(game.client(i)).messageLines[3].text, expected) << "client " << i;
}

// The statistics bit of the debug level adds the circles, the field's
// rectangles and its bottom strip to what a client draws; without it only
// the game's layers are drawn.
TEST(GameControllerTest, TheDebugViewDrawsOnlyWithItsBit)
{
    HeadlessGame game({.bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    while (host.state != State::STATE_WAVE_RUNNING && game.time < 30)
        game.step();
    game.step(30);
    ASSERT_FALSE(controllerOf(game.client(0)).enemyHitList.firstChild == nullptr);
    const int layers = game.drawClient(0);
    OXA_CORE->debugLevel |= GameController::DEBUG_STATISTICS;
    const int debugged = game.drawClient(0);
    OXA_CORE->debugLevel &= ~GameController::DEBUG_STATISTICS;
    EXPECT_GE(debugged, layers + 6) << "five outlines and the strip, and the circles";
    EXPECT_EQ(game.drawClient(0), layers);
}

// The showing client plays the system's music from the game's start and
// fades it out when told; with in-game music off it leaves the menu's music
// alone. The host plays nothing of its own.
TEST(GameControllerTest, TheShowingClientPlaysTheSystemsMusic)
{
    for (const bool bInGameMusic : {true, false}) {
        SCOPED_TRACE(bInGameMusic);
        HeadlessGame game({.bFirstClientShows = true});
        OxaAudio* audio = engineAudio();
        ASSERT_NE(audio, nullptr);
        audio->setMusic(nullptr);
        GLOBAL->configuration.bInGameMusic = bInGameMusic;
        ASSERT_TRUE(game.join());
        const GameController& host = controllerOf(game.host());
        runUntil(game, [&] { return host.state == State::STATE_WAVE_RUNNING; });
        ASSERT_EQ(controllerOf(game.client(0)).musicTrack, PlanetData::getPlanetMusic(0));
        SoundStream* expected = PlanetData::musicEnum2SoundStream(PlanetData::getPlanetMusic(0));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(audio->currentMusic, bInGameMusic ? expected : nullptr);
        {
            RoleScope scope(game.host());
            controllerOf(game.host()).rpc_local_fadeOutMusic(1.0f);
        }
        game.step(8);
        EXPECT_EQ(audio->currentMusic, nullptr);
        EXPECT_EQ(controllerOf(game.client(0)).musicTrack, 0);
    }
}

// A track outside the music table, sent in a call, is refused where it
// arrives, before it reaches the showing client's music.
TEST(GameControllerTest, TheShowingClientRefusesMusicOutsideTheTable)
{
    HeadlessGame game({.bFirstClientShows = true});
    GameController& host = controllerOf(game.host());
    const struct {
        int32_t track;
        bool bAccepted;
    } cases[] = {{-1, false},
                 {PlanetData::MUSIC_NONE, true},
                 {PlanetData::MUSIC_COUNT - 1, true},
                 {PlanetData::MUSIC_COUNT, false},
                 {1000, false}};
    for (const auto& c : cases) {
        GameController::RPC_local_setMusic call;
        call.target = &host;
        call.arguments = {c.track};
        EXPECT_EQ(call.isAcceptable(), c.bAccepted) << c.track;
    }
}

// A recording may create a controller that no copy ever fills and then
// change its state: the entry actions would reach for the starfield and the
// other parts it lacks, so the playback refuses them, without a sound, and
// plays on.
TEST(GameControllerTest, APlaybackRefusesStateChangesOfAControllerWithoutItsParts)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1});
    ASSERT_TRUE(game.join());
    HostileFiles::HollowRecording recording(game, testUserFolder() + "hollow-controller.traffic");
    auto* hollow = recording.name<GameController>(900000);
    OxaBase::RPC_local_setState arrive;
    arrive.target = hollow;
    arrive.arguments = {int32_t(GameController::STATE_ARRIVAL)};
    recording.call(arrive);
    GameController::RPC_local_onStateChange enter;
    enter.target = hollow;
    recording.call(enter);
    EXPECT_GT(recording.playBack(120), 0);
}

// The first win of a game opens the schedule; later wins wait for their
// window, 30 s and more after the previous one.
TEST(GameControllerTest, KeyGlowNeverFiresOnTheFirstWinOfAGame)
{
    HeadlessGame game({});
    RoleScope scope(game.host());
    GameController& controller = controllerOf(game.host());
    controller.difficulty = 2;
    int rolls = 0;
    while (controller.nextKeyGlowTime == 0 && rolls < 100000) {
        EXPECT_FALSE(controller.server_rollKeyGlow());
        ++rolls;
    }
    ASSERT_GT(controller.nextKeyGlowTime, controller.time + 30);
    ASSERT_LT(controller.nextKeyGlowTime, controller.time + 45);
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(controller.server_rollKeyGlow());
    controller.time = controller.nextKeyGlowTime;
    bool bFired = false;
    for (int i = 0; i < 100000 && !bFired; ++i)
        bFired = controller.server_rollKeyGlow();
    EXPECT_TRUE(bFired);
}

TEST(GameControllerTest, CreatesTheScheduledClassAndVariantOnEveryPeer)
{
    const int32_t slot = 84;
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = slot});
    ASSERT_TRUE(game.join());
    const GameController& host = controllerOf(game.host());
    runUntil(game, [&] { return host.state == State::STATE_WAVE_START; });
    for (NetRole* peer : game.peers()) {
        const Wave* wave = controllerOf(*peer).currentWave;
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(playedClass(*wave), narrow(WaveSchedule::slotOf(slot)->waveClass));
        EXPECT_EQ(wave->variant, 1);
        EXPECT_EQ(wave->objectUID, host.currentWave->objectUID);
    }
    EXPECT_EQ(WaveSchedule::slotOf(84)->variant, 1);
    EXPECT_EQ(WaveSchedule::slotOf(120), nullptr);
    EXPECT_EQ(WaveSchedule::slotOf(-1), nullptr);
}

// Every slot of the campaign names a wave class the program has.
TEST(GameControllerTest, EverySlotPlaysAWaveOfTheProgram)
{
    for (int32_t i = 0; i < WaveSchedule::SLOTS; ++i)
        EXPECT_TRUE(WaveSchedule::hasWaveClass(WaveSchedule::slotOf(i)->waveClass)) << "slot " << i;
}

}  // namespace
