/*
 * Checks the career screens and their helpers: number formatting, the statistics, the medal
 * ribbons, the unlockables and the career menu. The screen tests write straight into the current
 * profile, show a screen through the menu fixture and read the result by walking the screen's
 * linked list of children. A screen is closed by setting bFinished and stepping a frame, which
 * must happen before the next one is shown. The engine colour rule needs no screen and is tested
 * on plain arrays.
 */
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"
#include "game/frontend/CareerWidgets.h"
#include "game/frontend/ContextCareer.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/MenuValueItems.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class CareerTest : public MenuTest {
protected:
    // Returns a reference, so a test's writes land in the live profile, even while a screen is
    // open.
    ProfileData& profile() { return game->profileManager.getCurrentProfile(); }

    template <class Screen>
    Screen* top()
    {
        return dynamic_cast<Screen*>(screens().getTop());
    }

    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    // The value column of the statistics screen, top row first.
    std::vector<std::u16string> statisticsValues()
    {
        auto& screen = show(new ContextCareerStatistics);
        std::vector<std::u16string> values;
        for (BasicLink* node = screen.firstChild; node; node = node->next) {
            const auto* label = dynamic_cast<const MenuLabel*>(node);
            // White text tells a value from its caption, which has another colour. The position
            // test drops white labels at x of zero or less, so that they don't count as values.
            if (label && label->textColour == 0xFFFFFFFF && label->position.x > 0)
                values.push_back(label->text);
        }
        // The texts are copied out before the screen closes. Closing it lets a second call build a
        // new screen from the profile as it is by then.
        screen.bFinished = true;
        step();
        return values;
    }
};

TEST_F(CareerTest, ScoresTimesAndRatiosAreFormattedForTheCareer)
{
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    // The second score argument counts thousand millions: 5 and 1 give 1,000,000,005. The first is
    // held to nine digits and never carried over, so 2,000,000,000 and 1 give 1,999,999,999. Times
    // drop the fraction (3723.9 is 1 h, 2 min, 3 s) and let the hours grow past two digits. A
    // ratio with a zero divisor shows as 0.00%.
    const std::vector<Case> cases = {
        {formatCareerScore(0, 0), u"0"},
        {formatCareerScore(123456, 0), u"123,456"},
        {formatCareerScore(5, 1), u"1,000,000,005"},
        {formatCareerScore(5000, 2), u"2,000,005,000"},
        {formatCareerScore(2000000000, 1), u"1,999,999,999"},
        {formatFlightTime(0), u"00:00:00"},
        {formatFlightTime(3723.9), u"01:02:03"},
        {formatFlightTime(360000), u"100:00:00"},
        {formatPercentage(7, 8), u"87.50%"},
        {formatPercentage(5, 0), u"0.00%"},
        {formatPercentage(1, 3), u"33.33%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(CareerTest, TheStatisticsShowTheTwelveCareerValues)
{
    EXPECT_EQ(statisticsValues(),
              (std::vector<std::u16string>{u"0", u"00:00:00", u"0", u"0", u"0", u"0", u"0", u"0.00%", u"0.00%",
                                           u"0.00%", u"0.00%", u"0.00%"}))
        << "a new profile";
    Stats& s = profile().careerStats;
    s.score = 250;
    s.scoreThousandMillions = 3;
    // 100 hours, one minute and one second, so the hours need three digits on the screen as well.
    s.time = 100 * 3600 + 61;
    s.missionsFlown = 1234;
    s.missionsCompleted = 12;
    s.missilesUsed = 7;
    s.livesLost = 3;
    s.keysCollected = 45;
    // From here on the fields come in pairs, each pair giving one percentage: 7 hits of 8 shots
    // show 87.50%, 1 power-up of 4 shows 25.00%, and 999 enemies of 1000 show 99.90%.
    s.shotsFired = 8;
    s.shotsImpacted = 7;
    s.powerupsSpawned = 4;
    s.powerupsCollected = 1;
    // None spawned but three collected: the zero divisor must give 0.00%, not a division error.
    s.foodSpawned = 0;
    s.foodCollected = 3;
    s.coinsSpawned = 3;
    s.coinsCollected = 3;
    s.enemiesSpawned = 1000;
    s.enemiesKilled = 999;
    EXPECT_EQ(statisticsValues(),
              (std::vector<std::u16string>{u"3,000,000,250", u"100:01:01", u"1,234", u"12", u"7", u"3", u"45",
                                           u"87.50%", u"25.00%", u"0.00%", u"100.00%", u"99.90%"}));
}

TEST_F(CareerTest, MedalRibbonsShowUpToThreeCopiesAndFadeWhenUnearned)
{
    struct Case {
        int count;
        int copies;
    };
    // Each count also serves as the medal's index, so medal 7 is earned seven times and medal 0
    // not at all. The checks below can then look a ribbon up by its count.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{7, 3}})
        profile().medals[size_t(c.count)] = c.count;
    auto& screen = show(new ContextCareerMedals);
    step(40);
    std::vector<MedalRibbon*> ribbons;
    for (BasicLink* node = screen.firstChild; node; node = node->next)
        if (auto* ribbon = dynamic_cast<MedalRibbon*>(node))
            ribbons.push_back(ribbon);
    // Each medal has a ribbon, earned or not.
    ASSERT_EQ(ribbons.size(), size_t(Career::MEDALS));
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{7, 3}}) {
        // Searches by medal number, so the test doesn't depend on the order of the ribbons in the
        // list.
        const auto found = std::find_if(ribbons.begin(), ribbons.end(),
                                        [&](const MedalRibbon* r) { return r->medal == c.count; });
        ASSERT_NE(found, ribbons.end());
        const MedalRibbon& ribbon = **found;
        // The number of children runs from one to three: no award still shows one copy, and seven
        // awards show three.
        EXPECT_EQ(ribbon.countChildren(), c.copies) << c.count;
        // Children are drawn in list order, so the last one lies on top. Its tint tells an
        // unearned medal from an earned one.
        const auto* onTop = static_cast<const Renderable*>(ribbon.lastChild);
        EXPECT_EQ(onTop->color, c.count == 0 ? 0x80000000u : 0xFFFFFFFFu) << "copy 0 is drawn last";
        // With three copies the bottom one, first in the list, is darkened to grey.
        if (c.copies == 3) {
            EXPECT_EQ(static_cast<const Renderable*>(ribbon.firstChild)->color, 0xFF666666u);
        }
    }
}

// The captions are drawn flat; the values and the prices keep the label's
// shadow, which lifts the white figures off the bright panels.
TEST_F(CareerTest, TheValuesAndThePricesAreShadowedAndTheCaptionsAreNot)
{
    auto& statistics = show(new ContextCareerStatistics);
    int values = 0;
    int captions = 0;
    for (BasicLink* node = statistics.firstChild; node; node = node->next) {
        const auto* label = dynamic_cast<const MenuLabel*>(node);
        // Only shadowed white labels add to the count, so a value that lost its shadow makes the
        // total fall short of 12. Children that aren't labels are skipped here too.
        if (!label || label->textColour == 0xFFFFFFFF) {
            values += label && label->bShadow;
            continue;
        }
        captions += 1;
        EXPECT_FALSE(label->bShadow) << "a caption";
    }
    EXPECT_EQ(values, 12);
    EXPECT_EQ(captions, 12);
    statistics.bFinished = true;
    step();

    auto& unlockables = show(new ContextCareerUnlockables);
    const MenuLabel* price = nullptr;
    for (BasicLink* node = unlockables.strip->firstChild->firstChild; node && !price; node = node->next) {
        const auto* label = dynamic_cast<const MenuLabel*>(node);
        if (label && label->text.starts_with(u"\u000F"))
            price = label;
    }
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->bShadow);
}

TEST_F(CareerTest, AnUnlockableIsLockedUntilItsKeysAreThereAndThenBoughtOnce)
{
    // One key short of the first panel's cost, which is 10.
    profile().keysCollected = 9;
    auto& screen = show(new ContextCareerUnlockables);
    auto* orange = dynamic_cast<UnlockablePanel*>(screen.strip->firstChild);
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ(orange->unlockable, 18);
    EXPECT_EQ(orange->state, UnlockablePanel::NOT_AFFORDABLE);
    // The button exists only once the panel can be bought, so it must be checked for null before
    // use.
    EXPECT_EQ(orange->actionButton, nullptr);

    profile().keysCollected = 10;
    // The open panel follows the balance frame by frame; the screen isn't built again.
    step();
    EXPECT_EQ(orange->state, UnlockablePanel::AFFORDABLE) << "a cost equal to the balance is affordable";
    ASSERT_NE(orange->actionButton, nullptr);
    orange->actionButton->activate();
    step(2);
    EXPECT_EQ(orange->state, UnlockablePanel::BOUGHT);
    // The whole cost is taken once: 10 keys less 10 leave 0.
    EXPECT_EQ(profile().keysCollected, 0);
    EXPECT_TRUE(profile().unlocked[18]);
    // A purchase also switches the unlockable on, without a separate step by the player.
    EXPECT_EQ(profile().switchedOn[18], 1);
    auto* blue = dynamic_cast<UnlockablePanel*>(orange->next);
    ASSERT_NE(blue, nullptr);
    // The panels share one balance, so spending it leaves the next one out of reach.
    EXPECT_EQ(blue->state, UnlockablePanel::NOT_AFFORDABLE);
}

TEST(CareerEngines, OnlyOneEngineColourIsOn)
{
    struct Case {
        std::array<int, 3> before;
        std::array<int, 3> switched;
        std::array<int, 3> after;
    };
    // The colours sit in slots 17 to 19. A colour that was just switched on beats the one that was
    // on before: with 17 on, adding 18 leaves only 18. If two are new, the lower slot wins. Having
    // none on is allowed and stays so.
    const Case cases[] = {
        {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 1, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::array<int32_t, Career::UNLOCKABLES> before{};
        std::array<int32_t, Career::UNLOCKABLES> on{};
        // Slot 3 lies outside the engine colours and is on in both arrays, to show that the rule
        // leaves it alone.
        on[3] = before[3] = 1;
        for (size_t i = 0; i < 3; ++i) {
            before[17 + i] = c.before[i];
            on[17 + i] = c.switched[i];
        }
        ContextCareerUnlockables::keepOneEngine(on, before);
        EXPECT_EQ((std::array<int, 3>{on[17], on[18], on[19]}), c.after);
        EXPECT_EQ(on[3], 1) << "other unlockables stay as they are";
    }
}

TEST_F(CareerTest, TheCareerMenuFollowsTheSavegamesAndTheLockedDifficulty)
{
    // Asks for difficulty 2 while switchedOn[0] is off, which keeps that difficulty locked.
    profile().lastDifficulty = 2;
    profile().switchedOn[0] = 0;
    auto& fresh = show(new ContextCareerMenu);
    // Without a savegame there is nothing to continue, so the menu starts on a new mission.
    EXPECT_TRUE(fresh.continueButton->bDisabled);
    EXPECT_EQ(fresh.choice, ContextCareerMenu::NEW_MISSION);
    EXPECT_FALSE(fresh.difficultyButtons[0]->bDisabled);
    EXPECT_TRUE(fresh.difficultyButtons[2]->bDisabled);
    // Showing the menu writes the lowered difficulty back to the profile, from 2 to 1.
    EXPECT_EQ(profile().lastDifficulty, 1) << "the hardest difficulty is locked";
    fresh.bFinished = true;
    step();

    // A savegame in the second slot alone is enough to make the menu start on continuing.
    profile().savegamePresent = {false, true};
    auto& saved = show(new ContextCareerMenu);
    EXPECT_EQ(saved.choice, ContextCareerMenu::CONTINUE);
    EXPECT_TRUE(saved.difficultyButtons[0]->bDisabled) << "a saved mission keeps its own difficulty";
    bool bPlanetHint = false;
    for (BasicLink* node = saved.firstChild; node; node = node->next)
        if (const auto* label = dynamic_cast<const MenuLabel*>(node))
            bPlanetHint |= label->text == u"Start at last visited star system.";
    EXPECT_TRUE(bPlanetHint);
}

}  // namespace
