/*
 * Checks how a marked-up string becomes coloured runs, wrapped lines, flying glyphs and fading
 * labels. A line is a linked list of segments and a block is a linked list of lines, and two
 * helpers flatten these lists into vectors that can be compared at a glance. A colour stays in
 * force until the next marker, also across line breaks, so a line depends on the text before it.
 * Expected widths are measured with the loaded font and not written down, so they do not rest on
 * its metrics.
 */
#include "game/effects/AnimatedText.h"
#include "game/effects/TextLabel.h"
#include "game/effects/TextLine.h"

#include "game/effects/LoadedGameFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t RED = 0xFFFF0000;
// A colour marker is the character U+001E and six hexadecimal digits in braces, nine characters in
// all.
const std::u16string RED_MARKER = u"\u001E{ff0000}";
// This code does not mean an almost black colour: it brings back the default text colour.
const std::u16string DEFAULT_MARKER = u"\u001E{000001}";

struct Segment {
    std::u16string text;
    uint32_t colour;
    bool operator==(const Segment&) const = default;
};

std::vector<Segment> runsOf(const TextLine& line)
{
    std::vector<Segment> runs;
    // The links are typed as their base class, so next has to be cast back to a segment.
    for (auto* s = line.firstSegment(); s; s = static_cast<TextLineSegment*>(s->next))
        runs.push_back({s->text, s->colour});
    return runs;
}

std::vector<std::u16string> linesOf(const TextBlock& block)
{
    std::vector<std::u16string> lines;
    for (auto* line = block.firstLine(); line; line = static_cast<TextLine*>(line->next)) {
        std::u16string text;
        // The colours are dropped and the runs joined, so a line reads as one string wherever its
        // markers stood.
        for (const Segment& run : runsOf(*line))
            text += run.text;
        lines.push_back(text);
    }
    return lines;
}

class TextLineTest : public LoadedGameTest {
protected:
    float widthOf(std::u16string_view text) { return measureTextWidth(&font(), text); }
};

TEST_F(TextLineTest, ColourMarkersCutALineIntoRunsAndTheColourCarriesOverToTheNextLine)
{
    const TextLine line(&font(), 0xFF00FF00, u"ab" + RED_MARKER + u"cd");
    EXPECT_EQ(runsOf(line), (std::vector<Segment>{{u"ab", 0xFF00FF00}, {u"cd", RED}}));
    // The end colour is what the next line starts in, as the block below shows with its run of red
    // after the break.
    EXPECT_EQ(line.endColour, RED);
    EXPECT_FLOAT_EQ(line.width, widthOf(u"ab") + widthOf(u"cd"));

    const TextBlock block(&font(), 1000, -1, u"ab" + RED_MARKER + u"cd|ef" + DEFAULT_MARKER + u"gh");
    const TextLine& second = *static_cast<TextLine*>(block.firstLine()->next);
    EXPECT_EQ(runsOf(second), (std::vector<Segment>{{u"ef", RED}, {u"gh", DEFAULT_TEXT_COLOUR}}));
}

// A broken code in a text is drawn as it stands instead of colouring or
// stopping the game.
TEST_F(TextLineTest, ABrokenCodeStaysText)
{
    // The four cases are a digit that is not hexadecimal, a missing brace, a code cut short and a
    // marker at the very end. The marker itself stays in the run, and the colour does not change.
    for (const std::u16string text : {u"ab\u001E{ff00zz}cd", u"ab\u001E{ff0000cd", u"ab\u001E{ff", u"ab\u001E"}) {
        const TextLine line(&font(), 0xFF123456, text);
        EXPECT_EQ(runsOf(line), (std::vector<Segment>{{text, 0xFF123456}}));
        EXPECT_EQ(line.endColour, 0xFF123456u);
    }
}

// Text from elsewhere keeps its markup and icons; only a marker that starts
// no colour and the control characters that no font draws go.
TEST(DrawableTextTest, KeepsMarkupAndIconsAndDropsWhatNoFontDraws)
{
    // In the doubled marker the first one starts no colour and goes, while the second is kept with
    // its code. The string with the zero character is built with an explicit length, since it
    // would otherwise end there.
    const struct {
        std::u16string text;
        std::u16string drawable;
    } cases[] = {
        {u"Red " + RED_MARKER + u"Baron|" + DEFAULT_MARKER + u"back", u"Red " + RED_MARKER + u"Baron|" + DEFAULT_MARKER + u"back"},
        {u"\u0001ok \u0002 Cancel \u0010", u"\u0001ok \u0002 Cancel \u0010"},
        {u"ab\u001E{ff00zz}cd", u"ab{ff00zz}cd"},
        {u"ab\u001E{ff", u"ab{ff"},
        {u"ab\u001E", u"ab"},
        {u"\u001E\u001E{ff0000}x", u"\u001E{ff0000}x"},
        {std::u16string(u"n\u0000u", 3) + u"\u0011l\u001B\u001F\u007F\u0080\u009F!", u"nul!"},
        {u"Zo\u00EB \u05D0 \u202Eab\u00A0", u"Zo\u00EB \u05D0 \u202Eab\u00A0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawableText(c.text), c.drawable);
}

TEST_F(TextLineTest, WrappingBreaksAtSpacesForcedBreaksAndLeavesLongWordsWhole)
{
    // Exactly this width must still hold both words, and one unit less must part them. A word
    // wider than the block gets a line to itself and is not cut.
    const float twoWords = widthOf(u"one two");
    struct Case {
        std::u16string text;
        float width;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"one|two", 1000, {u"one", u"two"}},
        {u"one two three", twoWords, {u"one two", u"three"}},
        {u"one two three", twoWords - 1, {u"one", u"two", u"three"}},
        {u"a overlongword b", widthOf(u"a b"), {u"a", u"overlongword", u"b"}},
        {u"", 100, {u""}},
    };
    for (const Case& c : cases) {
        const TextBlock block(&font(), c.width, 20, c.text);
        EXPECT_EQ(linesOf(block), c.lines);
        const float lines = float(c.lines.size());
        EXPECT_FLOAT_EQ(block.height, lines * 20 - (20 - float(font().fontHeightScaled)));
    }
}

TEST_F(TextLineTest, RightToLeftTextsTakeTheirLinesFromTheEnd)
{
    // The part after the forced break comes first, and the part before it is filled from its end:
    // "two three" fits, and "one" is left for the last line.
    const TextBlock block(&font(), widthOf(u"two three"), -1, u"one two three|four",
                          TextDirection::RIGHT_TO_LEFT);
    EXPECT_EQ(linesOf(block), (std::vector<std::u16string>{u"four", u"two three", u"one"}));

    // A line starts in the colour its place in the string has, although the
    // lines after it in the string are laid out first: a highlight that wraps
    // keeps its colour on both lines, and the text before it stays plain.
    const float twoWords = std::max(widthOf(u"ab cd"), widthOf(u"ef gh"));
    // The red part runs from "cd" to "ef", right across the wrap. The space at the wrap is
    // dropped, while those beside the markers stay in their runs.
    const TextBlock wrapped(&font(), twoWords, -1, u"ab " + RED_MARKER + u"cd ef" + DEFAULT_MARKER + u" gh",
                            TextDirection::RIGHT_TO_LEFT);
    ASSERT_EQ(linesOf(wrapped), (std::vector<std::u16string>{u"ef gh", u"ab cd"}));
    const TextLine& top = *wrapped.firstLine();
    const TextLine& bottom = *static_cast<TextLine*>(top.next);
    EXPECT_EQ(runsOf(top), (std::vector<Segment>{{u"ef", RED}, {u" gh", DEFAULT_TEXT_COLOUR}}));
    EXPECT_EQ(runsOf(bottom), (std::vector<Segment>{{u"ab ", DEFAULT_TEXT_COLOUR}, {u"cd", RED}}));
}

TEST_F(TextLineTest, AnimatedTextLaysOutGlyphsThatArriveOneAfterAnotherWithinASecond)
{
    AnimatedText text(&font(), 100, 50, 0, true, AnimatedText::LAYOUT_CENTRE);
    text.setText(u"ab" + RED_MARKER + u"cd" + DEFAULT_MARKER, 3);
    std::vector<AnimatedGlyph*> glyphs;
    for (BasicLink* node = text.firstChild; node; node = node->next)
        glyphs.push_back(dynamic_cast<AnimatedGlyph*>(node));
    ASSERT_EQ(glyphs.size(), 4u);
    const std::u16string whole = u"ab" + RED_MARKER + u"cd" + DEFAULT_MARKER;
    // The divisor is the length of the whole string with its markers, 2 + 9 + 2 + 9 = 22, while
    // the glyph's index leaves them out: "c" is number 2 and waits 2 / 22, about 0.09 seconds. The
    // last delay thus stays below one second.
    EXPECT_DOUBLE_EQ(glyphs[2]->delay, 2.0 / double(whole.size()));
    EXPECT_EQ(glyphs[0]->color & 0xFFFFFF, 0xFFFFFFu) << "the default colour is white";
    EXPECT_EQ(glyphs[3]->color & 0xFFFFFF, RED & 0xFFFFFF);
    // Half the width is cut to a whole number, so centred text starts at a whole unit.
    EXPECT_FLOAT_EQ(glyphs[0]->endPosition.x, 100 - std::trunc(TextLine(&font(), 1, whole).width / 2));

    // Invisible before its delay, stretched and far to the right as it
    // starts, in place once it has arrived.
    AnimatedGlyph& c = *glyphs[2];
    text.tick(0, c.delay - 0.01);
    EXPECT_EQ(c.color >> 24, 0u);
    text.tick(0, 0.01);
    // Exactly at its delay the glyph starts at 8 times its width and 64 units to the right. The
    // tolerances allow for the rounding in the two ticks that lead here.
    EXPECT_NEAR(c.scale.x, 8, 1e-3);
    EXPECT_NEAR(c.position.x, c.endPosition.x + 64, 1e-2);
    text.tick(0, 0.3);
    EXPECT_FLOAT_EQ(c.scale.x, 1);
    EXPECT_EQ(c.position, c.endPosition);
    EXPECT_EQ(c.color >> 24, 255u);

    // Once the time to show is over the glyphs are gone from the text, so the pointers collected
    // above must not be used after this tick.
    text.tick(0, 3);
    EXPECT_EQ(text.firstChild, nullptr);
    EXPECT_TRUE(text.bDead);
}

TEST_F(TextLineTest, ALabelFadesInHoldsFadesOutAndEnds)
{
    TextLabel label(0, 0, 0, u"text", &font(), 0xFFFFFFFF);
    label.duration = 2;
    label.fadeIn = 0.5;
    label.fadeOut = 0.5;
    const struct {
        double at;
        uint32_t alpha;
    } steps[] = {{0.25, 127}, {0.5, 255}, {1.0, 255}, {1.5, 255}, {1.75, 127}};
    double now = 0;
    for (const auto& step : steps) {
        // The table holds points in time, while tick wants the span since the last one.
        label.tick(0, step.at - now);
        now = step.at;
        EXPECT_EQ(label.color >> 24, step.alpha) << step.at;
        EXPECT_FALSE(label.bDead);
    }
    // The fade-out is part of the duration and not added to it: at 1.75 seconds half of it is
    // left, giving 127, and at 2 the label ends.
    label.tick(0, 0.25);
    EXPECT_TRUE(label.bDead);

    TextLabel kept(0, 0, 0, u"text", &font(), 0xFFFFFFFF);
    kept.duration = 1;
    kept.bDeleteWhenDone = false;
    kept.delay = 0.5;
    kept.tick(0, 0.5);
    // The delay is used up first and does not count as age.
    EXPECT_EQ(kept.age, 0);
    kept.tick(0, 2);
    // Without deletion a label past its duration just stops showing and stays alive for its owner.
    EXPECT_FALSE(kept.bDead);
    EXPECT_FALSE(kept.isShowing());
}

TEST_F(TextLineTest, FitWidthSqueezesOnlyWhatIsTooWide)
{
    TextLabel label(0, 0, 0, u"a rather long line", &font(), 0xFFFFFFFF);
    const float natural = widthOf(u"a rather long line");
    label.fitWidth(natural + 10, true);
    // A label that already fits is left alone and not stretched to the given width.
    EXPECT_EQ(label.scale, Vec3(1, 1, 1));
    label.fitWidth(natural / 2, false);
    EXPECT_NEAR(label.scale.x, 0.5f, 0.02f);
    EXPECT_EQ(label.scale.y, 1);
    // The flag decides whether the height is squeezed together with the width, which keeps the
    // letters in proportion.
    label.fitWidth(natural / 2, true);
    EXPECT_EQ(label.scale.y, label.scale.x);
}

}  // namespace
