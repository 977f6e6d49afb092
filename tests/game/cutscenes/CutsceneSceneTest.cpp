#include "game/cutscenes/CutsceneScene.h"

#include "engine/app/Oxa.h"
#include "engine/media/Camera.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundStream.h"
#include "engine/object/ResourceManager.h"
#include "game/cutscenes/CutsceneFixture.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/SpeechBubble.h"

#include <array>
#include <string>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::string> fired;
};

constexpr std::array<TimedAction<Recorder>, 3> SCRIPT = {{
    {1.0, [](Recorder& r) { r.fired.push_back("a"); }},
    {1.02, [](Recorder& r) { r.fired.push_back("b"); }},
    {2.0, [](Recorder& r) { r.fired.push_back("c"); }},
}};

// The clock summed from the frame times, as a screen's clock is.
std::vector<std::string> runScript(const std::vector<double>& frames)
{
    Recorder recorder;
    double t = 0;
    for (const double dt : frames) {
        const double before = t;
        t += dt;
        runTimeline<Recorder>(recorder, SCRIPT, before, t);
    }
    return recorder.fired;
}

// A first frame, then steady frames to past the last mark.
std::vector<double> framesAfter(double first, double step)
{
    std::vector<double> frames{first};
    for (double t = first; t < 2.5; t += step)
        frames.push_back(step);
    return frames;
}

TEST(CutsceneTimelineTest, EachMarkFiresOnceOnTheFrameThatCrossesItInTableOrder)
{
    EXPECT_EQ(runScript(std::vector<double>(150, 1.0 / 60)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(runScript({0.5, 0.6, 1.0}), (std::vector<std::string>{"a", "b", "c"})) << "a long frame fires both";
    EXPECT_EQ(runScript({1.0, 0.01}), (std::vector<std::string>{"a"})) << "a mark reached exactly fires";
    // Summed clocks whose frames land a rounding step either side of a mark:
    // now less the step is not the frame before's clock.
    for (const auto& [first, step] : {std::pair{0.04, 0.16}, std::pair{0.1, 0.15}, std::pair{0.11, 0.135},
                                      std::pair{0.01, 0.099}, std::pair{0.03, 0.097}, std::pair{0.06, 0.194}})
        EXPECT_EQ(runScript(framesAfter(first, step)), (std::vector<std::string>{"a", "b", "c"}))
            << first << " then " << step;
    EXPECT_FALSE(progressBetween(0.9, 1.0, 2.0));
    EXPECT_FLOAT_EQ(*progressBetween(1.5, 1.0, 2.0), 0.5f);
}

using CutsceneSceneTest = CutsceneTest;

SoundStream* theme()
{
    return static_cast<SoundStream*>(OXA->resourceManager->find(true, u"musicTheme"));
}

TEST_F(CutsceneSceneTest, MusicCarriesOnFromSceneToScene)
{
    CutsceneScene first;
    first.music = theme();
    first.enter(true);
    EXPECT_EQ(engine->audio->currentMusic, theme());
    CutsceneScene silent;
    silent.enter(true);
    EXPECT_EQ(engine->audio->currentMusic, theme()) << "a scene without music keeps it";
    CutsceneScene same;
    same.music = theme();
    same.enter(true);
    EXPECT_EQ(engine->audio->currentMusic, theme());
}

// Bubbles end five units inside the view; one that has no room falls back
// to its own default width.
TEST_F(CutsceneSceneTest, SpeechBubblesStayInsideTheViewAndEmptySlotsSayNothing)
{
    CutsceneScene scene;
    scene.sayFirst(false, u"Nobody is there.", 2.0);
    scene.saySecond(true, u"Nor here.", 2.0);
    EXPECT_EQ(scene.stage->firstChild, nullptr);

    std::u16string speech;
    for (int word = 0; word < 40; ++word)
        speech += u"words ";
    const Camera::ViewRect view = scene.camera->getViewRect(0);
    auto* ship = new CutsceneHeroShip;
    scene.stage->addChild(ship);
    scene.firstActor = ship;
    const struct {
        float x;
        bool bLeft;
    } cases[] = {{view.left + 60, true}, {view.right - 60, false}};
    for (const auto& c : cases) {
        ship->position.x = c.x;
        scene.sayFirst(c.bLeft, speech, 2.0);
        auto& bubble = static_cast<SpeechBubble&>(*ship->bubble.target);
        EXPECT_LT(bubble.frameWidth, 100) << "narrowed to the 35 units left to the edge";
        EXPECT_GT(bubble.frameWidth, 20);
    }
    ship->position.x = view.left - 100;
    scene.sayFirst(true, speech, 2.0);
    EXPECT_GT(static_cast<SpeechBubble&>(*ship->bubble.target).frameWidth, 200) << "the default width";
}

TEST_F(CutsceneSceneTest, ASubtitleReplacesTheOneShowingAndTheLineOutlivesIt)
{
    auto& scene = play(new CutsceneScene);
    scene.showSubtitle(u"First line", 0.5);
    step();
    scene.showSubtitle(u"Second", 0.5);
    step();
    EXPECT_EQ(scene.subtitleLine->countChildren(), 6) << "only the second line's glyphs";
    runTo(scene, 2.0);
    EXPECT_EQ(scene.subtitleLine->firstChild, nullptr);
    EXPECT_EQ(scene.subtitleLine->getParent(), scene.textLayer) << "kept for the next subtitle";
    scene.bFinished = true;
    step();
}

}  // namespace
