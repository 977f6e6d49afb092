#include "game/cutscenes/OverlayStack.h"

#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/cutscenes/CutsceneBurgerHQ.h"
#include "game/cutscenes/CutsceneEggCity.h"
#include "game/cutscenes/CutsceneEnterBlackHole.h"
#include "game/cutscenes/CutsceneExitBlackHole.h"
#include "game/cutscenes/CutsceneIntro1.h"
#include "game/cutscenes/CutsceneIntro2.h"
#include "game/cutscenes/CutsceneIntro3.h"
#include "game/cutscenes/CutsceneIntro4.h"
#include "game/cutscenes/CutsceneIntro5.h"
#include "game/cutscenes/CutsceneIntro6.h"
#include "game/cutscenes/CutsceneMilkyWay.h"
#include "game/cutscenes/CutscenePortalRun.h"
#include "game/cutscenes/CutsceneReturnToGromletGalaxy.h"
#include "game/cutscenes/CutsceneSolarSystem.h"
#include "game/cutscenes/CutsceneSpaceBurger.h"
#include "game/cutscenes/CutsceneSplitUp.h"
#include "game/cutscenes/CutsceneSupernova.h"
#include "game/cutscenes/CutsceneWingman.h"
#include "game/cutscenes/CutsceneWorldMap.h"
#include "game/cutscenes/CutsceneZadIzavLeaves.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/Pilot.h"
#include "harness/ShootDown.h"
#include "harness/SoloGame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_SPACE = 57;
// The first wave of the second star system: its chapter opens with the map
// from the first system to the second.
constexpr int SECOND_SYSTEM = 10;

// Null before the peer holds the game.
OverlayStack* storyOf(const NetRole& role)
{
    const MyRootObject* root = HeadlessGame::rootOf(role);
    return root ? dynamic_cast<OverlayStack*>(root->contextOverlay) : nullptr;
}

template <class Scene>
bool isA(const CutsceneScene& scene)
{
    return dynamic_cast<const Scene*>(&scene) != nullptr;
}

std::string describe(const CutsceneScene& scene)
{
    const std::pair<bool, const char*> stories[] = {
        {isA<CutsceneIntro1>(scene), "CutsceneIntro1"},
        {isA<CutsceneIntro2>(scene), "CutsceneIntro2"},
        {isA<CutsceneIntro3>(scene), "CutsceneIntro3"},
        {isA<CutsceneIntro4>(scene), "CutsceneIntro4"},
        {isA<CutsceneIntro5>(scene), "CutsceneIntro5"},
        {isA<CutsceneIntro6>(scene), "CutsceneIntro6"},
        {isA<CutsceneWingman>(scene), "CutsceneWingman"},
        {isA<CutsceneSplitUp>(scene), "CutsceneSplitUp"},
        {isA<CutsceneZadIzavLeaves>(scene), "CutsceneZadIzavLeaves"},
        {isA<CutsceneSpaceBurger>(scene), "CutsceneSpaceBurger"},
        {isA<CutsceneEggCity>(scene), "CutsceneEggCity"},
        {isA<CutsceneEnterBlackHole>(scene), "CutsceneEnterBlackHole"},
        {isA<CutsceneExitBlackHole>(scene), "CutsceneExitBlackHole"},
        {isA<CutsceneVexlingEnd>(scene), "CutsceneVexlingEnd"},
        {isA<CutsceneSupernova>(scene), "CutsceneSupernova"},
        {isA<CutsceneSupernovaEnd>(scene), "CutsceneSupernovaEnd"},
        {isA<CutsceneReturnToGromletGalaxy>(scene), "CutsceneReturnToGromletGalaxy"},
        {isA<CutsceneBurgerHQIntro>(scene), "CutsceneBurgerHQIntro"},
        {isA<CutsceneBurgerHQ>(scene), "CutsceneBurgerHQ"},
        {isA<CutsceneMilkyWayIntro>(scene), "CutsceneMilkyWayIntro"},
        {isA<CutsceneMilkyWay>(scene), "CutsceneMilkyWay"},
        {isA<CutsceneSolarSystem>(scene), "CutsceneSolarSystem"},
    };
    for (const auto& [bIs, name] : stories) {
        if (bIs)
            return name;
    }
    const auto& map = dynamic_cast<const CutsceneWorldMap&>(scene);
    return "map " + std::to_string(map.stop) + (map.bTumbling ? " tumbling" : "");
}

std::vector<std::string> describeScenes(const OverlayStack& stack)
{
    std::vector<std::string> names;
    for (BasicLink* link = stack.scenes.firstChild; link; link = link->next)
        names.push_back(describe(*static_cast<const CutsceneScene*>(link)));
    return names;
}

// Runs until the story overlay has come and gone; false when it is still
// open at the time limit.
// Until every peer has played the frame that closes the overlay.
bool runUntilStoryEnds(HeadlessGame& game, double seconds)
{
    const auto open = [&game] {
        for (const NetRole* peer : game.peers()) {
            if (HeadlessGame::rootOf(*peer)->contextOverlay)
                return true;
        }
        return false;
    };
    for (double waited = 0; waited < seconds; waited += HeadlessGame::FRAME) {
        if (!open())
            return true;
        game.step();
    }
    return false;
}

// A solo game that starts in the second star system, with the map playing:
// joining would wait for its end.
class SecondSystemStory : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int frame = 0; frame < 600 && !storyOf(game.client(0)); ++frame)
            game.step();
        ASSERT_NE(storyOf(game.client(0)), nullptr);
        game.step(2);
    }

    OverlayStack& story() { return *storyOf(game.client(0)); }

    // Skips the scene that plays.
    void tapFire()
    {
        game.input(0).holdKey(KEY_SPACE);
        game.step();
        game.input(0).releaseKey(KEY_SPACE);
        game.step();
    }

    HeadlessGame game{{.kind = GameSetup::Kind::SOLO, .startWave = SECOND_SYSTEM}};
};

TEST(OverlayStackTest, EachStackBuildsItsScenesInPlayingOrderOnClientsOnly)
{
    const std::vector<std::vector<std::string>> expected = {
        {"CutsceneIntro1", "CutsceneIntro2", "CutsceneIntro3", "CutsceneIntro4", "CutsceneIntro5", "CutsceneIntro6"},
        {"map 0", "CutsceneWingman"},
        {"map 1", "CutsceneSplitUp"},
        {"CutsceneZadIzavLeaves", "map 2"},
        {"map 3", "CutsceneSpaceBurger"},
        {"map 4", "CutsceneEggCity"},
        {"CutsceneEnterBlackHole", "map 5 tumbling", "CutsceneExitBlackHole"},
        {"CutsceneVexlingEnd", "map 6 tumbling", "CutsceneSupernova"},
        {"CutsceneSupernovaEnd", "map 7 tumbling", "CutsceneReturnToGromletGalaxy"},
        {"CutsceneBurgerHQIntro", "map 8 tumbling", "CutsceneBurgerHQ"},
        {"CutsceneMilkyWayIntro", "map 9 tumbling", "CutsceneMilkyWay"},
        {"map 10", "CutsceneSolarSystem"},
    };
    HeadlessGame game({});
    for (int32_t id = OverlayStack::FIRST_STACK; id <= OverlayStack::LAST_STACK; ++id) {
        SCOPED_TRACE(id);
        for (NetRole* peer : {static_cast<NetRole*>(&game.host()), static_cast<NetRole*>(&game.client(0))}) {
            RoleScope scope(*peer);
            OverlayStack stack;
            stack.local_setStackId(id);
            stack.netPostReplicate();
            if (peer->isServer())
                EXPECT_EQ(stack.scenes.firstChild, nullptr) << "the host plays no scene";
            else
                EXPECT_EQ(describeScenes(stack), expected[size_t(id - 1)]);
        }
    }
}

// The headless games run without the game's data: every scene of the
// prologue and of the way home still plays its whole timeline to its own
// end on a client, leaving out what it cannot show.
TEST(OverlayStackTest, TheStoryScenesPlayToTheirEndInAGameWithoutItsData)
{
    constexpr double STEP = 1.0 / 60;
    constexpr double LONGEST_SCENE = 200;
    HeadlessGame game({});
    RoleScope scope(game.client(0));
    for (const int32_t id : {1, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(id);
        OverlayStack stack;
        stack.local_setStackId(id);
        stack.netPostReplicate();
        while (auto* scene = stack.headScene()) {
            SCOPED_TRACE(describe(*scene));
            scene->enter(true);
            // The headless frames take no time of their own.
            scene->bGameClock = true;
            // The clock runs as a screen's does, a step added each frame.
            for (double t = STEP; t < LONGEST_SCENE && !scene->bFinished; t += STEP)
                scene->tick(t, STEP);
            EXPECT_TRUE(scene->bFinished) << "ended by its own timeline";
            scene->leave(true);
            stack.scenes.removeChild(scene);
            delete scene;
        }
    }
}

// The host's controller stands still while the first story plays on the
// client, and goes on once the client has asked the host to close it.
TEST(OverlayStackTest, ANewGameOpensTheFirstStoryAndGoesOnWhenItEnds)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    for (int frame = 0; frame < 600 && !(storyOf(game.host()) && storyOf(game.client(0))); ++frame)
        game.step();
    for (NetRole* peer : {static_cast<NetRole*>(&game.host()), static_cast<NetRole*>(&game.client(0))}) {
        ASSERT_NE(storyOf(*peer), nullptr);
        EXPECT_EQ(storyOf(*peer)->stackId, 1);
    }
    const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
    EXPECT_EQ(host.state, GameController::STATE_CHAPTER_INTRO);
    const double frozenAt = host.timeInState;
    game.step(3);
    EXPECT_EQ(host.timeInState, frozenAt);

    ASSERT_TRUE(game.join());
    for (NetRole* peer : game.peers())
        EXPECT_EQ(HeadlessGame::rootOf(*peer)->contextOverlay, nullptr);
    EXPECT_EQ(game.runInAgreement(60), "");
    EXPECT_GT(host.state, GameController::STATE_CHAPTER_INTRO);
}

// A new solo game, as the menus start it, plays the six scenes of the
// prologue in order, each until fire is released, and then the first wave.
TEST(OverlayStackTest, ANewSoloGamePlaysThePrologueSceneBySceneThenTheFirstWave)
{
    HeadlessGame game(menuSoloGame());
    for (int frame = 0; frame < 600 && !storyOf(game.client(0)); ++frame)
        game.step();
    ASSERT_NE(storyOf(game.client(0)), nullptr);
    std::vector<std::string> played;
    for (int frame = 0; frame < 600 && storyOf(game.client(0)) && storyOf(game.client(0))->headScene(); ++frame) {
        game.step(30);
        ASSERT_NE(storyOf(game.client(0))->headScene(), nullptr) << "no scene ends by itself in half a second";
        played.push_back(describe(*storyOf(game.client(0))->headScene()));
        game.input(0).holdKey(HeadlessGame::KEY_FIRE);
        game.step();
        game.input(0).releaseKey(HeadlessGame::KEY_FIRE);
        game.step();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"CutsceneIntro1", "CutsceneIntro2", "CutsceneIntro3", "CutsceneIntro4",
                                                "CutsceneIntro5", "CutsceneIntro6"}));
    ASSERT_TRUE(runUntilStoryEnds(game, 1.0));
    const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
    for (int frame = 0; frame < 60 * 20 && !host.currentWave; ++frame)
        game.step();
    ASSERT_NE(host.currentWave, nullptr);
    EXPECT_EQ(host.waveIndex, 0);
    EXPECT_EQ(game.compareAll(), "");
}

// A stack id that no stack has, from the host's call or its packet: the
// clients play nothing and close the overlay; nothing ends the program.
// An unknown id is refused; the ending has no scene, as the game ends
// behind it.
TEST(OverlayStackTest, AStackWithoutScenesClosesTheOverlayOnEveryPeer)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilStoryEnds(game, 2.0));
    for (const auto& [id, expected] : {std::pair{0, 0}, {14, 0}, {-1, 0}, {13, 13}}) {
        SCOPED_TRACE(id);
        {
            RoleScope scope(game.host());
            auto* story = new OverlayStack;
            GameController::registerNew(story);
            story->rpc_local_setStackId(id);
            story->rpc_local_netPostReplicate();
            story->rpc_local_netPostInitialState();
            HeadlessGame::rootOf(game.host())->rpc_local_setContextOverlay(story);
        }
        for (int frame = 0; frame < 30 && !storyOf(game.client(game.clientCount() - 1)); ++frame)
            game.step();
        for (int client = 0; client < game.clientCount(); ++client) {
            ASSERT_NE(storyOf(game.client(client)), nullptr);
            EXPECT_EQ(storyOf(game.client(client))->stackId, expected);
            EXPECT_EQ(storyOf(game.client(client))->scenes.firstChild, nullptr);
        }
        ASSERT_TRUE(runUntilStoryEnds(game, 1.0));
        for (NetRole* peer : game.peers())
            EXPECT_EQ(HeadlessGame::rootOf(*peer)->contextOverlay, nullptr);
    }
}

TEST_F(SecondSystemStory, AHeldFireSkipsNothingAndEachReleaseSkipsOnlyThePlayingScene)
{
    ASSERT_EQ(describeScenes(story()), (std::vector<std::string>{"map 0", "CutsceneWingman"}));
    game.input(0).holdKey(KEY_SPACE);
    game.step(30);
    EXPECT_EQ(describeScenes(story()), (std::vector<std::string>{"map 0", "CutsceneWingman"}));
    game.input(0).releaseKey(KEY_SPACE);
    game.step();
    EXPECT_EQ(describeScenes(story()), (std::vector<std::string>{"CutsceneWingman"}));
    game.step(30);
    tapFire();
    ASSERT_TRUE(runUntilStoryEnds(game, 1.0));
    EXPECT_EQ(game.compareAll(), "");
}

TEST_F(SecondSystemStory, EscapeEndsTheWholeStackOnEveryPeer)
{
    game.step(10);
    game.input(0).holdKey(KEY_ESCAPE);
    game.step();
    game.input(0).releaseKey(KEY_ESCAPE);
    EXPECT_EQ(describeScenes(story()).front(), "map 0") << "the map was playing";
    ASSERT_TRUE(runUntilStoryEnds(game, 0.2));
    for (NetRole* peer : game.peers())
        EXPECT_EQ(HeadlessGame::rootOf(*peer)->contextOverlay, nullptr);
}

// The map between the first two star systems plays its 16 s through, the
// ship flying from the first stop to the second, and the game goes on.
TEST_F(SecondSystemStory, TheMapFromTheFirstSystemToTheSecondPlaysThrough)
{
    auto& map = dynamic_cast<CutsceneWorldMap&>(*story().headScene());
    const float start = map.stopDistances[0];
    const float destination = map.stopDistances[1];
    const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
    std::vector<float> travelAt;
    while (game.time < 30) {
        game.step();
        if (!storyOf(game.client(0)) || story().headScene() != &map)
            break;
        const int second = int(map.time);
        if (second >= int(travelAt.size()))
            travelAt.push_back(map.travel.value);
    }
    ASSERT_GE(travelAt.size(), 16u);
    EXPECT_EQ(travelAt[3], start) << "looking at the map";
    EXPECT_GT(travelAt[8], start);
    EXPECT_LT(travelAt[8], destination);
    EXPECT_FLOAT_EQ(travelAt[13], destination);
    EXPECT_FLOAT_EQ(travelAt[15], destination);
    EXPECT_EQ(host.state, GameController::STATE_CHAPTER_INTRO);
    ASSERT_EQ(describeScenes(story()), (std::vector<std::string>{"CutsceneWingman"}));
    tapFire();
    ASSERT_TRUE(runUntilStoryEnds(game, 1.0));
    game.step(300);
    EXPECT_EQ(game.compareAll(), "");
    EXPECT_GE(host.state, GameController::STATE_CHAPTER_BANNER);
    EXPECT_EQ(host.planet, 1);
}

// A game that flies the last wave of a star system crosses into the next,
// whose story plays its leg of the map and then its scene, each to its own
// end, before the next system's chapter begins; every peer agrees
// throughout.
TEST(OverlayStackTest, CrossingIntoTheNextStarSystemPlaysItsStoryThrough)
{
    struct Crossing {
        int lastWave;
        int32_t stack;
        std::vector<std::string> scenes;
        std::vector<double> seconds;
    };
    const Crossing crossings[] = {
        {9, 2, {"map 0", "CutsceneWingman"}, {16, 142}},
        {39, 5, {"map 3", "CutsceneSpaceBurger"}, {16, 57.1}},
    };
    for (const Crossing& crossing : crossings) {
        SCOPED_TRACE(crossing.lastWave);
        HeadlessGame game({.kind = GameSetup::Kind::SOLO, .startWave = crossing.lastWave});
        ASSERT_TRUE(game.join());
        const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
        for (int frame = 0; frame < 60 * 600 && !storyOf(game.client(0)); ++frame) {
            shootDownTargets(game.host());
            game.step();
        }
        ASSERT_NE(storyOf(game.client(0)), nullptr) << "the last wave was not flown";
        EXPECT_EQ(storyOf(game.client(0))->stackId, crossing.stack);
        EXPECT_EQ(host.planet, crossing.lastWave / 10 + 1);
        std::vector<std::string> played;
        std::vector<double> lasted;
        const CutsceneScene* playing = nullptr;
        for (int frame = 0; frame < 60 * 300 && storyOf(game.client(0)); ++frame) {
            if (const CutsceneScene* head = storyOf(game.client(0))->headScene()) {
                if (head != playing) {
                    played.push_back(describe(*head));
                    lasted.push_back(0);
                    playing = head;
                }
                lasted.back() = head->time;
            }
            EXPECT_EQ(host.state, GameController::STATE_CHAPTER_INTRO) << "the game stands still";
            game.step();
        }
        EXPECT_EQ(storyOf(game.client(0)), nullptr);
        EXPECT_EQ(played, crossing.scenes);
        ASSERT_EQ(lasted.size(), crossing.seconds.size());
        for (size_t i = 0; i < lasted.size(); ++i)
            EXPECT_NEAR(lasted[i], crossing.seconds[i], 0.05) << played[i] << " plays to its end";
        game.step(300);
        EXPECT_EQ(game.compareAll(), "");
        EXPECT_GE(host.state, GameController::STATE_CHAPTER_BANNER);
    }
}

// From the second-last wave the pilot flies to the end of the campaign: the
// last system's story plays its map leg and the Solar System scene, each to
// its own end, and after the last wave the campaign is complete and the
// ending opens.
TEST(OverlayStackTest, FromTheSecondLastWaveThePilotFliesThroughTheFinaleToTheEndOfTheCampaign)
{
    HeadlessGame game({.kind = GameSetup::Kind::SOLO, .startWave = 118});
    Pilot pilot(game, 0);
    const GameController* host = nullptr;
    std::vector<int32_t> stacks;
    std::vector<int32_t> waves;
    std::vector<std::string> played;
    std::vector<double> lasted;
    const OverlayStack* story = nullptr;
    const CutsceneScene* playing = nullptr;
    for (int frame = 0; frame < 60 * 900; ++frame) {
        if (!host && HeadlessGame::rootOf(game.host()))
            host = HeadlessGame::rootOf(game.host())->gameController;
        if (host && host->state == GameController::STATE_END && !storyOf(game.client(0)))
            break;
        const bool bFlying = host && host->state == GameController::STATE_WAVE_RUNNING;
        if (bFlying && (waves.empty() || waves.back() != host->waveIndex))
            waves.push_back(host->waveIndex);
        // The final boss's million points of health outlast a pilot fresh
        // from one wave of pick-ups: it is shot down once it arrives.
        if (bFlying && host->waveIndex == 119)
            shootDownTargets(game.host());
        const OverlayStack* now = storyOf(game.client(0));
        if (now && now != story)
            stacks.push_back(now->stackId);
        story = now;
        if (const CutsceneScene* head = now ? now->headScene() : nullptr) {
            if (head != playing) {
                played.push_back(describe(*head));
                lasted.push_back(0);
                playing = head;
            }
            lasted.back() = head->time;
        }
        if (HeadlessGame::rootOf(game.client(0)))
            pilot.fly();
        game.step();
    }
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->state, GameController::STATE_END) << "at wave " << host->waveIndex;
    EXPECT_EQ(waves, (std::vector<int32_t>{118, 119}));
    EXPECT_EQ(stacks, (std::vector<int32_t>{12, OverlayStack::ENDING_STACK}));
    EXPECT_EQ(played, (std::vector<std::string>{"map 10", "CutsceneSolarSystem"}));
    ASSERT_EQ(lasted.size(), 2u);
    EXPECT_NEAR(lasted[0], 16, 0.1) << "the leg plays to its end";
    EXPECT_NEAR(lasted[1], 56.1, 0.1) << "so does the scene";
    EXPECT_EQ(game.compareAll(), "");
}

}  // namespace
