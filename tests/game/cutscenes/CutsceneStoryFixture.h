#pragma once

#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/Language.h"
#include "engine/media/BlendingCamera.h"
#include "game/records/Global.h"
#include "game/cutscenes/CutsceneFixture.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/SpeechBubble.h"

#include <string>
#include <vector>

// What the tests of the story scenes look at: the props on a stage, what a
// bubble or the subtitle line says, the camera and the end of a scene.
namespace storytest {

inline std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

template <class Prop>
inline std::vector<Prop*> propsOf(const OxaBase& parent)
{
    std::vector<Prop*> props;
    for (BasicLink* link = parent.firstChild; link; link = link->next) {
        if (auto* prop = dynamic_cast<Prop*>(static_cast<OxaBase*>(link)))
            props.push_back(prop);
    }
    return props;
}

inline OxaBase* after(const OxaBase* node)
{
    return static_cast<OxaBase*>(node->next);
}

// Where a child stands among its parent's children; -1 elsewhere.
inline int indexOf(const OxaBase& parent, const BasicLink* child)
{
    int index = 0;
    for (BasicLink* link = parent.firstChild; link; link = link->next, ++index) {
        if (link == child)
            return index;
    }
    return -1;
}

// The words a bubble starts with: its first run of one colour.
inline std::u16string firstWords(const SpeechBubble& bubble)
{
    const auto* line = bubble.textBlock ? bubble.textBlock->firstLine() : nullptr;
    const auto* segment = line ? dynamic_cast<const TextLineSegment*>(static_cast<OxaBase*>(line->firstChild)) : nullptr;
    return segment ? segment->text : std::u16string();
}

// The text as it reads, without its colour marks.
inline std::u16string plainText(TextId id)
{
    constexpr size_t MARK = 9;
    std::u16string plain = text(id);
    for (size_t at = plain.find(u'\u001E'); at != std::u16string::npos; at = plain.find(u'\u001E', at))
        plain.erase(at, MARK);
    return plain;
}

inline ::testing::AssertionResult says(const SpeechBubble* bubble, TextId id)
{
    if (!bubble)
        return ::testing::AssertionFailure() << "no bubble";
    const std::u16string words = firstWords(*bubble);
    if (words.empty() || !plainText(id).starts_with(words))
        return ::testing::AssertionFailure() << "the bubble says something else";
    return ::testing::AssertionSuccess();
}

inline SpeechBubble* lastBubble(const CutsceneScene& scene)
{
    const std::vector<SpeechBubble*> bubbles = propsOf<SpeechBubble>(*scene.stage);
    return bubbles.empty() ? nullptr : bubbles.back();
}

inline SpeechBubble* bubbleOf(const CutsceneShip* actor)
{
    return actor ? dynamic_cast<SpeechBubble*>(actor->bubble.target) : nullptr;
}

class CutsceneStoryTest : public CutsceneTest {
protected:
    // The subtitle line shows the glyphs of that text, laid out as a line of
    // its own would lay them out.
    static ::testing::AssertionResult showsSubtitle(const CutsceneScene& scene, TextId id)
    {
        AnimatedText expected(GLOBAL->fontLarge, 0, 0, 0, true, scene.subtitleLine->layoutFlags);
        expected.wrapWidth = scene.subtitleLine->wrapWidth;
        expected.setText(text(id), 3.0);
        std::vector<Skin*> want;
        std::vector<Skin*> shown;
        for (const Renderable* glyph : propsOf<Renderable>(expected))
            want.push_back(glyph->pSkin);
        for (const Renderable* glyph : propsOf<Renderable>(*scene.subtitleLine))
            shown.push_back(glyph->pSkin);
        if (want.empty() || want != shown)
            return ::testing::AssertionFailure() << shown.size() << " glyphs shown, " << want.size() << " wanted";
        return ::testing::AssertionSuccess();
    }

    static Vec3 cameraOf(CutsceneScene& scene) { return scene.blendingCamera()->position; }

    float fadeTarget() { return screens().screenFader->fadeTarget; }

    // Still playing just before the mark, gone within two frames after it.
    void expectFinishesAt(CutsceneScene& scene, double mark)
    {
        runTo(scene, mark - 0.03);
        EXPECT_EQ(screens().getTop(), &scene) << "still playing before " << mark;
        EXPECT_EQ(fadeTarget(), 1) << "faded to black";
        step(4);
        EXPECT_NE(screens().getTop(), &scene) << "finished at " << mark;
    }
};

}  // namespace storytest
