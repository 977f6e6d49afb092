#include "game/cutscenes/CutsceneScene.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/Camera.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundStream.h"
#include "engine/object/ResourceManager.h"
#include "game/cutscenes/CutsceneFixture.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/TextLine.h"
#include "support/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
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

// An actor that flies towards a corner after speaking takes its bubble
// along only as far as the view's sides go while it is in view, and as far
// as it likes upwards and downwards; one that leaves the view takes its
// bubble along, and a bubble that nobody speaks stays where it was put.
TEST_F(CutsceneSceneTest, ABubbleStaysInsideTheViewsSidesWhileItsActorIsInView)
{
    auto& scene = play(new CutsceneScene);
    auto* ship = new CutsceneHeroShip;
    scene.stage->addChild(ship);
    scene.firstActor = ship;
    const Camera::ViewRect view = scene.camera->getViewRect(0);
    const auto followsTheShip = [&](const SpeechBubble& bubble) {
        EXPECT_FLOAT_EQ(bubble.position.y, std::trunc(ship->position.y) + ship->bubbleOffset.y);
    };
    const struct {
        bool bLeft;
        float x;
        float y;
    } inView[] = {{false, view.right - 10, view.top - 10}, {true, view.left + 10, view.bottom + 10}};
    for (const auto& c : inView) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ship->position = {0, 0, 0};
        scene.sayFirst(c.bLeft, u"Two words.", 5.0);
        step();
        ship->position = {c.x, c.y, 0};
        step();
        const auto& bubble = static_cast<const SpeechBubble&>(*ship->bubble.target);
        const float left = c.bLeft ? bubble.position.x - bubble.frameWidth : bubble.position.x;
        EXPECT_GE(left, view.left + CutsceneScene::BUBBLE_MARGIN);
        EXPECT_LE(left + bubble.frameWidth, view.right - CutsceneScene::BUBBLE_MARGIN);
        followsTheShip(bubble);
    }
    ship->position = {0, 0, 0};
    scene.sayFirst(false, u"Two words.", 5.0);
    step();
    ship->position = {view.left + 10, view.bottom - 40, 0};
    step();
    const auto& bubble = static_cast<const SpeechBubble&>(*ship->bubble.target);
    EXPECT_FLOAT_EQ(bubble.position.x, std::trunc(ship->position.x) + ship->bubbleOffset.x);
    followsTheShip(bubble);

    const Vec3 beyond{view.right - 20, view.top - 10, 0};
    const SpeechBubble* free = cutscene::addFreeBubble(*scene.stage, nullptr, beyond, false, u"Two words.", 5.0, false);
    ASSERT_NE(free, nullptr);
    step();
    EXPECT_FLOAT_EQ(free->position.x, beyond.x);
    EXPECT_FLOAT_EQ(free->position.y, beyond.y);
    scene.bFinished = true;
    step();
}

// The brightest texel of a frame's face, inside the borders that hold its
// edge and tail, taken over black where it is see-through.
double brightestFace(const MemoryImageFile& image, const Rect& frame)
{
    double brightest = 0;
    for (int y = frame.top + SpeechBubble::BORDER_TOP; y < frame.bottom - SpeechBubble::BORDER_BOTTOM; ++y)
        for (int x = frame.left + SpeechBubble::BORDER_LEFT; x < frame.right - SpeechBubble::BORDER_RIGHT; ++x) {
            const uint32_t p = image.pixel(x, y);
            const double a = (p >> 24) / 255.0;
            const auto over = [&](int shift) { return uint32_t(std::lround((p >> shift & 0xFF) * a)); };
            brightest = std::max(brightest, contrast::luminance(over(16) << 16 | over(8) << 8 | over(0)));
        }
    return brightest;
}

// Each speaker's words and the highlighted ones read on every style of
// bubble, with or without a tail, at the contrast body text asks for.
TEST_F(CutsceneSceneTest, EverySpeakersWordsAndTheHighlightedOnesReadOnTheirBubble)
{
    constexpr double BODY_TEXT_CONTRAST = 4.5;
    auto& frames = *static_cast<Texture*>(OXA->resourceManager->find(true, u"gui-game-speechBubble"));
    MemoryImageFile image(MemoryFile::FLAG_DELAYED, frames.fileName);
    image.unpurge();
    OxaBase owner;
    for (const bool bAlternate : {false, true})
        for (OxaBase* const carrier : {static_cast<OxaBase*>(nullptr), &owner}) {
            SCOPED_TRACE(testing::Message() << (bAlternate ? "alternate" : "normal") << (carrier ? " with tail" : ""));
            SpeechBubble bubble(carrier, bAlternate);
            bubble.setText(0, OXA->language->getText(TextId::CUTSCENEBURGERHQ14), 0);
            std::set<uint32_t> colours;
            for (auto* line = bubble.textBlock->firstLine(); line; line = static_cast<TextLine*>(line->next))
                for (auto* run = line->firstSegment(); run; run = static_cast<TextLineSegment*>(run->next))
                    colours.insert(bubble.runColour(run->colour));
            ASSERT_EQ(colours.size(), 2u) << "the speaker's colour and the highlight";
            const size_t index = (bAlternate ? 2 : 0) + (carrier ? 1 : 0);
            const double face = brightestFace(image, static_cast<const Quad&>(*frames.skins.at(index)).region);
            for (const uint32_t colour : colours)
                EXPECT_GE(contrast::ratio(contrast::luminance(colour), face), BODY_TEXT_CONTRAST)
                    << std::hex << colour;
        }
}

// How far above a frame picture's lower edge its body ends: the lowest row
// its middle column covers, the tail standing off to the side.
int bodyBottom(const MemoryImageFile& image, const Rect& frame)
{
    const int middle = (frame.left + frame.right) / 2;
    int y = frame.bottom - 1;
    while (y > frame.top && image.pixel(middle, y) >> 24 < 0x80)
        --y;
    return frame.bottom - 1 - y;
}

// One line or three, with a tail or without: the frame is the text block
// and 10 units on each side (40 at the least), the text stands 5 units
// higher than centred on the body, and it stays inside the body: a tail adds
// to the frame, it takes no room from it.
TEST_F(CutsceneSceneTest, ABubblesTextStandsInsideItsBodyAboveTheTail)
{
    auto& frames = *static_cast<Texture*>(OXA->resourceManager->find(true, u"gui-game-speechBubble"));
    MemoryImageFile image(MemoryFile::FLAG_DELAYED, frames.fileName);
    image.unpurge();
    const std::u16string_view texts[] = {u"The Solar System",
                                         u"Those destination tags had better be right, or we are all in trouble."};
    OxaBase owner;
    for (OxaBase* const carrier : {static_cast<OxaBase*>(nullptr), &owner})
        for (const std::u16string_view words : texts) {
            SCOPED_TRACE(testing::Message() << (carrier ? "with tail, " : "") << words.size() << " characters");
            SpeechBubble bubble(carrier, false);
            bubble.setText(0, words, 0);
            const TextBlock& block = *bubble.textBlock;
            const float tail = carrier ? SpeechBubble::TAIL_HEIGHT : 0;
            EXPECT_EQ(bubble.frameWidth, std::max(std::trunc(block.width + 20), 40.0f));
            EXPECT_EQ(bubble.frameHeight - tail, std::max(std::trunc(block.height + 20), 40.0f));
            const float bodyMiddle = tail + (bubble.frameHeight - tail) / 2;
            EXPECT_EQ(bubble.textTop(), bodyMiddle + std::trunc(block.height / 2 + 5));
            const auto& region = static_cast<const Quad&>(*frames.skins.at(carrier ? 1 : 0)).region;
            const float body = float(bodyBottom(image, region));
            EXPECT_GE(bubble.textTop() - block.height, body + 2) << "clear of the body's lower edge";
            EXPECT_LE(bubble.textTop(), bubble.frameHeight - 4) << "clear of its upper edge";
        }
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
