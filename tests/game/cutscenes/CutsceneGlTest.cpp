#include "engine/base/Language.h"
#include "engine/media/Camera.h"
#include "engine/media/Skin.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/net/NetHost.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/OverlayPause.h"
#include "game/cutscenes/CutsceneBurgerHQ.h"
#include "game/cutscenes/CutsceneEggCity.h"
#include "game/cutscenes/CutsceneEnterBlackHole.h"
#include "game/cutscenes/CutsceneExitBlackHole.h"
#include "game/cutscenes/CutsceneFixture.h"
#include "game/cutscenes/CutsceneIntro1.h"
#include "game/cutscenes/CutsceneIntro2.h"
#include "game/cutscenes/CutsceneIntro3.h"
#include "game/cutscenes/CutsceneIntro4.h"
#include "game/cutscenes/CutsceneIntro5.h"
#include "game/cutscenes/CutsceneIntro6.h"
#include "game/cutscenes/CutsceneMilkyWay.h"
#include "game/cutscenes/CutscenePortalRun.h"
#include "game/cutscenes/CutsceneReturnToGromletGalaxy.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneSolarSystem.h"
#include "game/cutscenes/CutsceneSpaceBurger.h"
#include "game/cutscenes/CutsceneSplitUp.h"
#include "game/cutscenes/CutsceneSupernova.h"
#include "game/cutscenes/CutsceneWingman.h"
#include "game/cutscenes/CutsceneWorldMap.h"
#include "game/cutscenes/CutsceneZadIzavLeaves.h"
#include "game/cutscenes/OverlayStack.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/TextLabel.h"
#include "game/effects/TextLine.h"
#include "game/menu/MenuPanel.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int KEY_PAUSE = 197;

using pixel::blue;
using pixel::green;
using pixel::red;

// The story and the pause menu drawn onto the OpenGL device in an 800 x 480
// window. With KESTROV_SCREENSHOTS set to a folder, each picture is also
// written there for a person to look at.
class CutsceneGlTest : public GlScreenTest<CutsceneTest> {
protected:
    std::vector<uint32_t> drawScreens(const char* name)
    {
        std::vector<uint32_t> pixels = draw(screens());
        save(name, pixels);
        return pixels;
    }

    struct SceneMoments {
        std::function<CutsceneScene*()> make;
        std::vector<std::pair<double, const char*>> moments;
    };

    // Whatever the camera shows at each moment, the picture is lit and is
    // more than one flat colour.
    void expectDrawnAtTheirMoments(std::initializer_list<SceneMoments> scenes)
    {
        for (const SceneMoments& entry : scenes) {
            auto& scene = play(entry.make());
            for (const auto& [at, picture] : entry.moments) {
                SCOPED_TRACE(picture);
                runTo(scene, at);
                const std::vector<uint32_t> pixels = drawScreens(picture);
                int lit = 0;
                for (const uint32_t p : pixels)
                    lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
                EXPECT_GT(lit, int(pixels.size()) / 4) << "a drawn scene, not a black screen";
                int differing = 0;
                for (const uint32_t p : pixels)
                    differing += (p & 0xFFFFFF) != (pixels[0] & 0xFFFFFF) ? 1 : 0;
                EXPECT_GT(differing, int(pixels.size()) / 10) << "more than one colour";
            }
            scene.bFinished = true;
            step(2);
        }
    }

    static void save(const char* name, const std::vector<uint32_t>& pixels)
    {
        const char* folder = std::getenv("KESTROV_SCREENSHOTS");
        if (!folder)
            return;
        FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "P6\n%d %d\n255\n", GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
        for (const uint32_t p : pixels) {
            const unsigned char rgb[3] = {uint8_t(red(p)), uint8_t(green(p)), uint8_t(blue(p))};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }

    // Pixels of a colour: strong red and green over little blue.
    static int countYellow(const std::vector<uint32_t>& pixels)
    {
        int count = 0;
        for (const uint32_t p : pixels)
            count += red(p) > 200 && green(p) > 150 && blue(p) < 90 ? 1 : 0;
        return count;
    }
};

// Halfway through a flight the yellow stops and names and the route drawn so
// far are on the screen, and the galaxy fills it wherever the camera stands,
// out to the ends of the route.
TEST_F(CutsceneGlTest, TheMapShowsTheGalaxyTheStopsAndTheRoute)
{
    struct Leg {
        int stop;
        double at;
        const char* picture;
    };
    for (const Leg& leg : {Leg{3, 8.0, "worldmap"}, Leg{9, 13.0, "worldmap-end"}}) {
        SCOPED_TRACE(leg.stop);
        auto& map = play(new CutsceneWorldMap(leg.stop, false, nullptr));
        runTo(map, leg.at);
        const std::vector<uint32_t> pixels = drawScreens(leg.picture);
        EXPECT_GT(countYellow(pixels), 50) << "markers and names";
        int black = 0;
        for (const uint32_t p : pixels)
            black += (p & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_LT(black, int(pixels.size()) / 100) << "the galaxy covers the screen";
        map.bFinished = true;
        step();
    }
}

// Each name on the map hangs from 10 units above its stop, centred on it,
// over the stop's marker.
TEST_F(CutsceneGlTest, TheMapsNamesHangFromJustAboveTheirStops)
{
    auto& map = play(new CutsceneWorldMap(3, false, nullptr));
    runTo(map, 1.0);
    std::vector<TextLabel*> names;
    for (OxaBase* child : map.listChildren())
        if (auto* label = dynamic_cast<TextLabel*>(child))
            names.push_back(label);
    ASSERT_FALSE(names.empty());
    for (TextLabel* name : names)
        name->bHidden = true;
    const std::vector<uint32_t> bare = draw(screens());
    for (TextLabel* name : names)
        name->bHidden = false;
    const std::vector<uint32_t> named = drawScreens("worldmap-names");

    const Camera::ViewRect view = map.camera->getViewRect(0);
    const auto pixelOf = [&](float x, float y) {
        const int column = int(std::lround((x - view.left) / (view.right - view.left) * GlTestDisplay::WIDTH));
        const int row = int(std::lround((view.top - y) / (view.top - view.bottom) * GlTestDisplay::HEIGHT));
        return std::pair{column, row};
    };
    const auto isName = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= GlTestDisplay::WIDTH || row >= GlTestDisplay::HEIGHT)
            return false;
        const size_t i = size_t(row) * GlTestDisplay::WIDTH + size_t(column);
        const uint32_t a = bare[i];
        const uint32_t b = named[i];
        return std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b)) > 60;
    };
    int checked = 0;
    for (BasicLink* link = map.stage->firstChild; link; link = link->next) {
        const auto* marker = dynamic_cast<const Renderable*>(static_cast<OxaBase*>(link));
        if (!marker || marker->color != 0xFFFFCC00 || !marker->pSkin)
            continue;
        // The destination's marker has no name yet.
        const bool bNamed = std::any_of(names.begin(), names.end(), [marker](const TextLabel* name) {
            return std::abs(name->position.x - marker->position.x) < 0.5f;
        });
        if (!bNamed)
            continue;
        const auto [column, row] = pixelOf(marker->position.x, marker->position.y);
        if (column < 40 || column >= GlTestDisplay::WIDTH - 40 || row < 60 || row >= GlTestDisplay::HEIGHT - 20)
            continue;
        SCOPED_TRACE(testing::Message() << "the marker at " << marker->position.x << ", " << marker->position.y);
        // The name's pixels within a line's height of its stop.
        int top = GlTestDisplay::HEIGHT;
        int left = GlTestDisplay::WIDTH;
        int right = 0;
        int count = 0;
        for (int dy = -30; dy <= 30; ++dy) {
            for (int dx = -120; dx <= 120; ++dx) {
                if (!isName(column + dx, row + dy))
                    continue;
                ++count;
                top = std::min(top, row + dy);
                left = std::min(left, column + dx);
                right = std::max(right, column + dx);
            }
        }
        ASSERT_GT(count, 50) << "the name is drawn";
        EXPECT_NEAR(top, row - 10, 3) << "hanging from 10 units above the stop";
        EXPECT_NEAR((left + right) / 2, column, 3) << "centred on it";
        ++checked;
    }
    EXPECT_GT(checked, 0) << "a named stop in view";
    map.bFinished = true;
    step();
}

// Each scene of the prologue at its telling moments.
TEST_F(CutsceneGlTest, ThePrologueScenesAreDrawnAtTheirMoments)
{
    expectDrawnAtTheirMoments({
        {[] { return new CutsceneIntro1; }, {{5.0, "intro1-galaxy"}, {10.5, "intro1-solar-system"}}},
        {[] { return new CutsceneIntro2; }, {{25.0, "intro2-earth"}, {46.0, "intro2-ordering"}, {92.0, "intro2-stranger"}}},
        {[] { return new CutsceneIntro3; }, {{8.0, "intro3-flight"}, {15.0, "intro3-far"}}},
        {[] { return new CutsceneIntro4; }, {{10.0, "intro4-station"}, {27.0, "intro4-portal"}}},
        {[] { return new CutsceneIntro5; }, {{3.5, "intro5-tumbling"}, {16.0, "intro5-echo"}, {24.0, "intro5-charge"}}},
        {[] { return new CutsceneIntro6; }, {{2.0, "intro6-egg"}, {9.6, "intro6-blast"}, {29.0, "intro6-swarms"}}},
    });
}

// The scenes between the star systems at their telling moments, drawn as
// the prologue's are.
TEST_F(CutsceneGlTest, TheStoryScenesBetweenTheSystemsAreDrawnAtTheirMoments)
{
    expectDrawnAtTheirMoments({
        {[] { return new CutsceneWingman; }, {{7.5, "wingman-arrives"}, {135.0, "wingman-farewell"}}},
        {[] { return new CutsceneSplitUp; }, {{22.5, "splitup-wreck"}, {72.0, "splitup-parting"}}},
        {[] { return new CutsceneZadIzavLeaves; }, {{5.0, "leaves-approach"}, {95.0, "leaves-directions"}}},
        {[] { return new CutsceneSpaceBurger; }, {{18.8, "burger-glory"}, {26.5, "burger-subtitle"}}},
        {[] { return new CutsceneEggCity; }, {{20.5, "eggcity-arrival"}, {55.5, "eggcity-swarm"}}},
        {[] { return new CutsceneEnterBlackHole; }, {{62.5, "enterhole-look"}, {114.0, "enterhole-sucked"}}},
        {[] { return new CutsceneExitBlackHole; }, {{5.5, "exithole-tumble"}, {36.5, "exithole-satellite"}}},
    });
}

// The scenes of the way home, from the vexlings' end to the Solar System.
TEST_F(CutsceneGlTest, TheScenesOfTheWayHomeAreDrawnAtTheirMoments)
{
    expectDrawnAtTheirMoments({
        {[] { return new CutsceneVexlingEnd; }, {{5.0, "vexlingend-race"}, {8.0, "vexlingend-portal"}}},
        {[] { return new CutsceneSupernova; },
         {{4.5, "supernova-arrival"}, {30.0, "supernova-star"}, {112.6, "supernova-explosion"}}},
        {[] { return new CutsceneSupernovaEnd; }, {{2.5, "supernovaend-yell"}, {8.0, "supernovaend-pull"}}},
        {[] { return new CutsceneReturnToGromletGalaxy; }, {{9.0, "return-planet"}, {46.0, "return-swarm"}}},
        {[] { return new CutsceneBurgerHQIntro; }, {{7.5, "burgerhqintro-portal"}}},
        {[] { return new CutsceneBurgerHQ; }, {{19.2, "burgerhq-stores"}, {118.0, "burgerhq-droid"}}},
        {[] { return new CutsceneMilkyWayIntro; }, {{2.0, "milkywayintro-race"}}},
        {[] { return new CutsceneMilkyWay; }, {{8.6, "milkyway-lookback"}, {20.0, "milkyway-sun"}}},
        {[] { return new CutsceneSolarSystem; }, {{7.5, "solar-arrival"}, {30.0, "solar-cannon"}}},
    });
}

// A bubble of every offered language holds its whole text inside its frame
// and the view, with the highlighted words in yellow: the translations are
// longer than English, and their accents, no-break spaces and ligatures are
// glyphs of the same fonts.
TEST_F(CutsceneGlTest, EachLanguagesBubbleHoldsItsTextInsideItsFrame)
{
    struct Line {
        int language;
        TextId id;
        const char* picture;
    };
    const Line lines[] = {
        {0, TextId::BUBBLECRABA, "bubble-en"},
        {1, TextId::BUBBLECRABA, "bubble-fr"},
        {2, TextId::BUBBLECRABA, "bubble-de"},
        {1, TextId::CUTSCENESUPERNOVA11, "bubble-fr-story"},
        {2, TextId::CUTSCENESUPERNOVA11, "bubble-de-story"},
        {2, TextId::CUTSCENESUPERNOVA4, "bubble-de-story2"},
    };
    Language& language = *OXA->language;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.picture);
        language.setLanguage(line.language);
        ASSERT_EQ(language.getCurrentLanguage(), line.language);
        auto& scene = play(new CutsceneScene);
        auto* ship = new CutsceneHeroShip;
        scene.stage->addChild(ship);
        scene.firstActor = ship;
        ship->position.x = scene.camera->getViewRect(0).left + 150;
        scene.sayFirst(false, language.getText(line.id), 10.0);
        step(30);
        const auto& bubble = static_cast<const SpeechBubble&>(*ship->bubble.target);
        const std::vector<uint32_t> pixels = drawScreens(line.picture);
        EXPECT_LE(bubble.textBlock->width, bubble.frameWidth) << "no word runs out of the frame";
        EXPECT_LE(ship->position.x + bubble.position.x + bubble.frameWidth,
                  scene.camera->getViewRect(0).right - CutsceneScene::BUBBLE_MARGIN + 1);
        EXPECT_GT(countYellow(pixels), 20) << "the highlighted words";
        scene.bFinished = true;
        step();
    }
    language.setLanguage(0);
}

// The prologue watched to its end, with no key pressed, gives way to the
// first wave on the screen: the last scene fades the screen to black, and the
// story's close lifts that. Alone and two on one keyboard; the story closes
// once on every peer, though the client asks on every tick until it has.
TEST_F(CutsceneGlTest, ThePrologueWatchedToItsEndGivesWayToTheFirstWave)
{
    for (const int gameType : {NetHost::GAME_LOCAL, NetHost::GAME_TWO_PLAYERS}) {
        SCOPED_TRACE(gameType);
        const size_t logStart = logText().size();
        auto& game = show(new ContextNetManager(gameType, false, false));
        const auto story = [&game] {
            const MyRootObject* root = game.client ? game.client->getGameRoot() : nullptr;
            return root ? dynamic_cast<const OverlayStack*>(root->contextOverlay) : nullptr;
        };
        bool bStoryShown = false;
        for (int frame = 0; frame < 60 * 60 * 15 && !(bStoryShown && !story()); ++frame) {
            bStoryShown = bStoryShown || story();
            step();
        }
        ASSERT_TRUE(bStoryShown);
        ASSERT_EQ(story(), nullptr) << "the story ended of itself";
        step(120);
        const std::vector<uint32_t> pixels = drawScreens(gameType == NetHost::GAME_LOCAL ? "first-wave" : "first-wave-two");
        int lit = 0;
        for (const uint32_t p : pixels)
            lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_GT(lit, int(pixels.size()) / 50) << "the game, not a black screen";
        EXPECT_EQ(logText().find("Dropped a call", logStart), std::string::npos);
        game.bFinished = true;
        step(2);
    }
}

// The paused game stays visible behind the menu's panel, and the panel's
// title reads on it.
TEST_F(CutsceneGlTest, ThePauseMenuLiesOverThePausedGame)
{
    auto& game = show(new ContextNetManager(NetHost::GAME_LOCAL, false, false));
    const auto paused = [&game] {
        const MyRootObject* root = game.client ? game.client->getGameRoot() : nullptr;
        return root ? dynamic_cast<OverlayPause*>(root->contextOverlay) : nullptr;
    };
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const MyRootObject* root = game.client ? game.client->getGameRoot() : nullptr;
        if (root && root->gameController->state > GameController::STATE_CHAPTER_INTRO && !root->contextOverlay)
            break;
        stepPastStory(game.client);
    }
    pressKey(KEY_PAUSE);
    for (int frame = 0; frame < 30 && !paused(); ++frame)
        step();
    ASSERT_NE(paused(), nullptr);
    step(30);
    const std::vector<uint32_t> pixels = drawScreens("pause");
    const uint32_t centre = pixels[size_t(240) * GlTestDisplay::WIDTH + 400];
    const uint32_t outside = pixels[size_t(20) * GlTestDisplay::WIDTH + 20];
    EXPECT_NE(centre & 0xFFFFFF, outside & 0xFFFFFF) << "the panel covers the middle";
    // The title's letters, 30 units below the panel's top edge, are violet
    // on the panel's dark face, which keeps that violet at 3 to 1.
    const MenuPanel* panel = nullptr;
    for (OxaBase* child : paused()->listChildren())
        panel = panel ? panel : dynamic_cast<const MenuPanel*>(child);
    ASSERT_NE(panel, nullptr);
    const int titleY = int(panel->position.y + panel->pSkin->height / 2 - 30);
    int violet = 0;
    for (int y = titleY - 10; y <= titleY + 10; ++y)
        for (int x = -60; x <= 60; ++x) {
            const uint32_t p = pixels[size_t(240 - y) * GlTestDisplay::WIDTH + size_t(400 + x)];
            violet += red(p) > 0x60 && red(p) < 0xA0 && green(p) < 0x30 && blue(p) > 0xC0 ? 1 : 0;
        }
    EXPECT_GT(violet, 50) << "the title";
    game.bFinished = true;
    step(2);
}

}  // namespace
