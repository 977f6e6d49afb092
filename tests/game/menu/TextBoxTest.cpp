/*
 * Builds text boxes from a source label and checks the labels they are made of: where lines break,
 * how print flags place them, and which colour, timings and transform each run ends up with. A box
 * turns its text into child labels, one for each run of a colour on a line, placed relative to the
 * box. The helpers walk those children and gather them back into lines, and the expectations are
 * worked out from measured text widths and the height of the small font, so they hold for whatever
 * font is loaded.
 */
#include "engine/media/FontQuad.h"
#include "game/records/Global.h"
#include "game/effects/TextLabel.h"
#include "game/effects/TextLine.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/TextBox.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PANEL_COLOUR = 0xFFBF80FF;
constexpr int LEFT = 3;
const Vec3 SOURCE_AT(100, 50, 0);

// Returns the children in the order the box added them. The cast is unchecked, so it holds only as
// long as a box has nothing but labels as children.
std::vector<TextLabel*> labels(const TextBox& box)
{
    std::vector<TextLabel*> found;
    for (BasicLink* child = box.firstChild; child; child = child->next)
        found.push_back(static_cast<TextLabel*>(child));
    return found;
}

// The labels of one line as the box laid them out.
struct Line {
    float x = 0;
    float y = 0;
    float width = 0;
    std::u16string text;
};

class TextBoxTest : public MenuTest {
protected:
    FontQuad* font() const { return GLOBAL->fontSmall; }
    float fontHeight() const { return float(font()->fontHeightScaled); }

    // The source label is gone once this returns, so the tests also rely on the box having taken
    // over everything it needs from it. The font comes from GLOBAL, so this can be called only
    // after SetUp has loaded the game.
    std::unique_ptr<TextBox> makeBox(std::u16string text, int flags, int width = 800, int lineHeight = -1)
    {
        TextLabel source(SOURCE_AT.x, SOURCE_AT.y, SOURCE_AT.z, std::move(text), font(), PANEL_COLOUR);
        source.printFlags = flags;
        return std::make_unique<TextBox>(source, width, lineHeight);
    }

    // Runs that share a height make one line, top line first.
    std::vector<Line> lines(const TextBox& box) const
    {
        std::vector<Line> found;
        for (const TextLabel* label : labels(box)) {
            // Only the last line found is compared, so the box must add its labels line by line. x
            // stays that of the line's first run, while the widths and texts of later runs are
            // added on.
            if (found.empty() || found.back().y != label->position.y)
                found.push_back({label->position.x, label->position.y, 0, u""});
            found.back().width += measureTextWidth(font(), label->text);
            found.back().text += label->text;
        }
        return found;
    }
};

TEST_F(TextBoxTest, TheTextWrapsAtTheWidthAndBreaksAtBarsOneLineHeightApart)
{
    const std::u16string words = u"one two three four five six seven eight nine ten";
    const auto box = makeBox(words + u"|eleven", LEFT, 120);
    const std::vector<Line> wrapped = lines(*box);
    ASSERT_GE(wrapped.size(), 3u);
    std::u16string joined;
    float widest = 0;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        EXPECT_LE(wrapped[i].width, 120) << i;
        EXPECT_EQ(wrapped[i].x, 0) << i;
        EXPECT_EQ(wrapped[i].y, -float(i) * fontHeight()) << "a negative line height takes the font's";
        // A wrap swallows the space it breaks at and a bar is swallowed too, so joining the lines
        // with spaces gives the words back, with a space where the bar was.
        joined += (i ? u" " : u"") + wrapped[i].text;
        widest = std::max(widest, wrapped[i].width);
    }
    EXPECT_EQ(joined, words + u" eleven");
    EXPECT_EQ(wrapped.back().text, u"eleven") << "the bar starts a line";
    // The box reports the widest line it really holds, not the 120 it was allowed.
    EXPECT_FLOAT_EQ(box->width, widest);
    EXPECT_FLOAT_EQ(box->height, float(wrapped.size()) * fontHeight());

    const std::vector<Line> spaced = lines(*makeBox(u"one|two", LEFT, 120, 30));
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_EQ(spaced[1].y, -30);
}

TEST_F(TextBoxTest, ThePrintFlagsPlaceTheBlockAndCentreOrRightAlignEveryLine)
{
    enum Align { AT_POINT, CENTRED, RIGHT };
    struct Case {
        int flags;
        Align align;
        // The top line's height in block heights.
        float raise;
    };
    // Adding 0x10 to the centring flag 4 raises the block by half its height, and 0x20 by all of
    // it. With two lines of 10 units the top line then stands at 10 or 20 instead of 0.
    const Case cases[] = {
        {LEFT, AT_POINT, 0},  {5, CENTRED, 0},    {4, CENTRED, 0},
        {8, RIGHT, 0},        {0x14, CENTRED, 0.5f}, {0x24, CENTRED, 1},
    };
    for (const Case& c : cases) {
        // Both lines are an odd number of units wide: centring drops the half.
        const auto box = makeBox(u"one|a much longer line", c.flags);
        const std::vector<Line> placed = lines(*box);
        ASSERT_EQ(placed.size(), 2u) << c.flags;
        const float top = c.raise == 0.5f ? std::trunc(box->height / 2) : c.raise * box->height;
        for (size_t i = 0; i < placed.size(); ++i) {
            const float w = placed[i].width;
            const float x = c.align == CENTRED ? std::trunc(-w / 2) : c.align == RIGHT ? -std::trunc(w) : 0;
            EXPECT_EQ(placed[i].x, x) << c.flags << " line " << i;
            EXPECT_EQ(placed[i].y, top - float(i) * fontHeight()) << c.flags << " line " << i;
        }
    }
}

TEST_F(TextBoxTest, RunsInTheDefaultColourTakeTheLabelsColourAndEveryRunItsTimings)
{
    TextLabel source(0, 0, 0, u"plain \u001E{FF0000}red\u001E{000001} back", font(), PANEL_COLOUR);
    source.bShadow = true;
    source.bDeleteWhenDone = false;
    // The four times all differ, so a value copied into the wrong field fails below.
    source.delay = 0.5;
    source.duration = 3;
    source.fadeIn = 1;
    source.fadeOut = 0.25;
    const TextBox box(source, 800, -1);
    const std::vector<TextLabel*> runs = labels(box);
    ASSERT_EQ(runs.size(), 3u);
    // The code FF0000 comes out opaque, as 0xFFFF0000. The code 000001 stands for the default
    // colour, so the run after it goes back to the label's own colour.
    const uint32_t colours[] = {PANEL_COLOUR, 0xFFFF0000, PANEL_COLOUR};
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextLabel& run = *runs[i];
        EXPECT_EQ(run.color, colours[i]) << i;
        EXPECT_EQ(run.printFlags, 3) << "each run starts at its point";
        EXPECT_TRUE(run.bShadow);
        EXPECT_FALSE(run.bDeleteWhenDone);
        EXPECT_EQ(run.delay, 0.5);
        EXPECT_EQ(run.duration, 3);
        EXPECT_EQ(run.fadeIn, 1);
        EXPECT_EQ(run.fadeOut, 0.25);
    }
    EXPECT_EQ(runs[1]->text, u"red");
    EXPECT_FLOAT_EQ(runs[1]->position.x, runs[0]->position.x + measureTextWidth(font(), runs[0]->text))
        << "a run follows the one before it";
    // A source that stays when it is done makes a box that stays when it is empty.
    EXPECT_FALSE(box.bDeleteWhenEmpty);
}

TEST_F(TextBoxTest, TheLabelsMoveTurnAndScaleWithTheBox)
{
    // Centring gives the second line an x other than 0, and being second a y below 0, so the half
    // turn shows on both axes.
    const auto box = makeBox(u"first line|second", 4);
    const TextLabel& second = *labels(*box).back();
    const Vec3 local = second.position;
    EXPECT_EQ(box->position, SOURCE_AT) << "the box takes the source's place";
    const Vec3 start = labels(*box).back()->local2world(0, 0, 0);
    EXPECT_FLOAT_EQ(start.x, SOURCE_AT.x + local.x);
    EXPECT_FLOAT_EQ(start.y, SOURCE_AT.y + local.y);

    box->position = {-200, 30, 0};
    box->rotation = {0, 0, std::numbers::pi_v<float>};
    box->setScaleXY(2);
    const Vec3 moved = labels(*box).back()->local2world(0, 0, 0);
    // Half a turn flips both local axes and the scale doubles them. A label at (-10, -12) in the
    // block would land at -200 + 20 = -180 and 30 + 24 = 54.
    EXPECT_NEAR(moved.x, -200 - 2 * local.x, 1e-3);
    EXPECT_NEAR(moved.y, 30 - 2 * local.y, 1e-3);
    EXPECT_EQ(second.position, local) << "the label keeps its place in the block";
}

TEST_F(TextBoxTest, TheBoxEndsWithItsLabelsOnlyWhenTheLabelWouldEnd)
{
    for (const bool bDeleteWhenDone : {true, false}) {
        OxaBase holder;
        TextLabel source(0, 0, 0, u"brief|text", font(), PANEL_COLOUR);
        source.duration = 1;
        source.bDeleteWhenDone = bDeleteWhenDone;
        holder.addChild(new TextBox(source, 800, -1));
        // The labels last one second. The first tick covers 0.6 of it, the second goes past the
        // end, and the third leaves the box a tick to go after its labels.
        holder.tick(0, 0.6);
        EXPECT_NE(holder.firstChild, nullptr) << "the labels are still showing";
        holder.tick(0.6, 0.6);
        holder.tick(1.2, 0.6);
        EXPECT_EQ(holder.firstChild == nullptr, bDeleteWhenDone);
    }
}

}  // namespace
