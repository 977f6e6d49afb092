/*
 * Checks the rolling credits: how lines fade by height, how many labels each kind of entry makes,
 * and how the whole screen runs when opened from the main menu. The first two tests use the roll
 * directly, without a screen; the last one steps the game at 60 steps a second and follows the
 * labels as they rise and are dropped.
 */
#include "engine/media/Camera.h"
#include "game/records/Global.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/ContextCredits.h"
#include "game/frontend/ContextMain.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"

#include <string>
#include <vector>

namespace {

class CreditsTest : public MenuTest {
protected:
    std::vector<TextLabel*> entries(const ContextTextRoll& roll)
    {
        std::vector<TextLabel*> labels;
        for (BasicLink* node = roll.entries->firstChild; node; node = node->next)
            labels.push_back(static_cast<TextLabel*>(node));
        return labels;
    }
};

// The values fit a linear fade over 128 units: from -448 to -320 at the bottom and from -128 to 0
// at the top. At -384 half of 255 is 127.5, cut to 127. Heights outside the view stay at 0.
TEST_F(CreditsTest, LinesFadeInAtTheBottomAndOutAtTheTop)
{
    struct Case {
        float y;
        int alpha;
    };
    // The roll's view at depth 0 spans y = 0 (top) to -480 (bottom).
    for (const Case c : {Case{-470, 0}, Case{-448, 0}, Case{-384, 127}, Case{-320, 255}, Case{-200, 255},
                         Case{-128, 255}, Case{-64, 127}, Case{0, 0}, Case{30, 0}}) {
        EXPECT_EQ(ContextTextRoll::alphaAt(c.y, 0, -480), c.alpha) << c.y;
    }
}

// A line is one label, or two with detail on; a title adds three in both cases, itself and two
// copies. So the totals are 1 then 4, or 2 then 5.
TEST_F(CreditsTest, DetailAddsAGreyCopyBehindEachLineAndUnusedRowsAreLeftOut)
{
    for (const int detail : {0, 1}) {
        game->configuration.detail = detail;
        ContextTextRoll roll;
        roll.addLine(u"left", u"right");
        EXPECT_EQ(entries(roll).size(), size_t(1 + detail)) << detail;
        roll.addTitle(u"Title");
        EXPECT_EQ(entries(roll).size(), size_t(4 + detail)) << "titles always have two copies";
    }
    game->configuration.detail = 0;
    ContextTextRoll roll;
    roll.addCredits();
    size_t translators = 0;
    for (const TextLabel* label : entries(roll))
        translators += label->text.find(u"--") != std::u16string::npos;
    EXPECT_EQ(translators, 0u);
}

TEST_F(CreditsTest, TheRollRisesDropsLinesThatLeftTheTopAndTheScreenKeepsItsTime)
{
    auto* menu = new ContextMainGame;
    menu->bOwned = true;
    show(menu);
    clickAt(menu->creditsButton->position.x, menu->creditsButton->position.y);
    auto* credits = dynamic_cast<ContextCredits*>(screens().getTop());
    ASSERT_NE(credits, nullptr);
    const size_t before = entries(*credits->roll).size();
    const float firstY = entries(*credits->roll).front()->position.y;
    step(60);
    EXPECT_NEAR(entries(*credits->roll).front()->position.y - firstY, 20, 1) << "20 units a second";
    // The first lines start at the bottom: 208 units up to the top and 64
    // beyond it take about 14 s.
    step(15 * 60);
    EXPECT_LT(entries(*credits->roll).size(), before);
    // The screen keeps its whole time, past the end of the roll, and then
    // ends by itself.
    while (screens().getTop() == credits && credits->time < ContextCredits::LIFETIME - 1)
        step(60);
    // The loop looks at the stack before it reads credits->time, so a screen that ended early
    // stops the loop without being touched, and this check then reports it.
    EXPECT_EQ(screens().getTop(), credits) << "the credits end only after their time";
    step(2 * 60);
    EXPECT_NE(screens().getTop(), credits) << "the credits end by themselves";
}

}  // namespace
