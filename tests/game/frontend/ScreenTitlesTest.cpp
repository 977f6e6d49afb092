/*
 * Opens the menu screens in turn and checks that each shows its title in one common style. A table
 * pairs a factory for each screen with the text its title must have. For each entry the loop shows
 * the screen, finds the title by its position among the screen's children, compares text, font,
 * colour and shadow, and closes the screen before the next one is made.
 */
#include "engine/base/Language.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/ContextCareer.h"
#include "game/frontend/ContextControls.h"
#include "game/frontend/ContextHighScores.h"
#include "game/frontend/ContextOptions.h"
#include "game/frontend/ContextSettings.h"
#include "game/frontend/ContextStartGame.h"
#include "game/frontend/KeyBinding.h"
#include "game/menu/MenuFixture.h"
#include "game/records/Global.h"

#include <functional>
#include <string>

namespace {

using ScreenTitlesTest = MenuTest;

// The label at the top of the screen that carries its title, or null.
const TextLabel* titleOf(const ContextMenu& screen)
{
    // Children are searched in list order, so the first label at the title's place wins if several
    // share it.
    for (BasicLink* node = screen.firstChild; node; node = node->next) {
        // The list stores plain links. The static cast relies on each child being an OxaBase; the
        // dynamic cast then passes over children that are not labels.
        const auto* label = dynamic_cast<const TextLabel*>(static_cast<const OxaBase*>(node));
        // The comparison is exact: a title moved even slightly off the centre or the top edge is
        // not found, and the test fails on the null.
        if (label && label->position.x == 0 && label->position.y == float(screen.layoutTop))
            return label;
    }
    return nullptr;
}

// Every menu screen's title is the large white label, centred on the top
// of the screen and drawn over its shadow like the game's other labels.
TEST_F(ScreenTitlesTest, EveryScreenTitleIsALargeWhiteLabelOverItsShadow)
{
    // Factories rather than finished screens, so that a constructor runs only when its turn comes
    // and the screen before it has been closed.
    const struct {
        const char* screen;
        std::function<ContextMenu*()> make;
        TextId title;
    } cases[] = {
        {"start game", [] { return new ContextStartGame; }, TextId::STARTGAME},
        {"game settings", [] { return new ContextGameSettings(2, false); }, TextId::NETOPTIONSTITLE},
        {"options", [] { return new ContextOptions; }, TextId::OPTIONS},
        {"help", [] { return new ContextHelp; }, TextId::HELPTITLE},
        {"high scores", [] { return new ContextHighScores; }, TextId::HIGHSCORES},
        {"high-score options", [] { return new ContextHighScoreOptions; }, TextId::HIGHSCOREOPTIONS},
        {"career", [] { return new ContextCareerMenu; }, TextId::SOLOTITLE},
        {"career medals", [] { return new ContextCareerMedals; }, TextId::CAREERMEDALS},
        {"career statistics", [] { return new ContextCareerStatistics; }, TextId::CAREERSTATISTICS},
        {"career unlockables", [] { return new ContextCareerUnlockables; }, TextId::CAREERUNLOCKABLES},
        {"gameplay", [] { return new ContextGameplayOptions; }, TextId::GAMEPLAY},
        {"controls", [] { return new ContextControlsDevice; }, TextId::CONTROLS},
        {"graphics", [] { return new ContextGraphicsOptions; }, TextId::GRAPHICS},
        {"sound", [] { return new ContextSoundOptions; }, TextId::SOUND},
        {"advanced", [] { return new ContextAdvancedVideoOptions; }, TextId::ADVANCEDOPTIONS},
        {"touch screen", [] { return new ContextControlsTouch; }, TextId::DEVICE_TOUCHSCREEN},
        {"keyboard", [] { return new ContextControlsKeyboard; }, TextId::DEVICE_KEYBOARD},
        {"mouse", [] { return new ContextControlsMouse; }, TextId::DEVICE_MOUSE},
        {"player 2 keys", [] { return new ContextKeyboardControls(1); }, TextId::CONTROLS2},
    };
    for (const auto& c : cases) {
        // Names the screen in a failure message, since all entries share the same checks. A
        // missing title ends the whole test, so later entries are then not tried.
        SCOPED_TRACE(c.screen);
        ContextMenu* screen = c.make();
        screen->bOwned = true;
        show(screen);
        const TextLabel* title = titleOf(*screen);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, OXA->language->getText(c.title));
        EXPECT_EQ(title->font, GLOBAL->fontLarge);
        EXPECT_EQ(title->color, 0xFFFFFFFFu);
        EXPECT_EQ(title->printFlags, 0x15);
        EXPECT_TRUE(title->bShadow);
        // Without closing it, the screens of earlier entries would pile up below the current one.
        screen->bFinished = true;
        step();
    }
}

}  // namespace
