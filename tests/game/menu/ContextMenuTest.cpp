/*
 * Drives menus through scripted keys and mouse and reads the outcome from where the pointer ends
 * up, which button was activated and the static navigation mode. One test scores anchors directly,
 * without a game; the others share a column of three buttons that is built afresh for each test. A
 * key pressed through pressKey gets a frame for the press and one for the release, so its effect
 * can be checked as soon as the call returns.
 */
#include "game/menu/ContextMenu.h"

#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"

#include <gmock/gmock.h>

namespace {

constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_RETURN = 28;

TEST(ContextMenuScoreTest, AnchorsAheadAndNearScoreHighestAndNeverCloserThanFourUnits)
{
    const Vec3 from(400, 240, 0);
    // The expected scores fit 256 divided by the distance, signed by the direction: ten units
    // ahead gives 25.6, ten behind -25.6, ten sideways 0. At three units a direction gets -1,
    // while NEAREST still scores 256 / 3; at half a unit NEAREST gives 256, not 512.
    const struct {
        Vec3 to;
        int direction;
        float score;
    } cases[] = {
        {{400, 250, 0}, ContextMenu::UP, 25.6f},
        {{400, 230, 0}, ContextMenu::UP, -25.6f},
        {{410, 240, 0}, ContextMenu::UP, 0},
        {{400, 243, 0}, ContextMenu::UP, -1},
        {{400, 243, 0}, ContextMenu::NEAREST, 256.0f / 3},
        {{400.5f, 240, 0}, ContextMenu::NEAREST, 256},
        {{390, 240, 0}, ContextMenu::LEFT, 25.6f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContextMenu::scoreAnchor(from, c.to, c.direction), c.score, 1e-4f) << c.to.x << "," << c.to.y;
}

// Three buttons in a column on a menu of their own.
class ColumnMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = new ContextMenu;
        menu->bOwned = true;
        for (int row = 0; row < 3; ++row) {
            // The rows sit at y 50, 0 and -50, so a click at (0, -50) lands on row 2.
            buttons[row] = new MenuButton({0, 50.0f - 50.0f * float(row), 0}, u"Row", u"");
            menu->addItem(buttons[row], row == 0);
        }
        show(menu);
    }

    // Whether the pointer stands on the anchor of the button, to the pixel
    // the window system reports it at.
    ::testing::AssertionResult pointerOn(int row)
    {
        const Vec3 anchor = buttons[row]->getAnchor(0);
        if (pointer().distance(anchor) < 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pointer at " << pointer().x << "," << pointer().y << ", row " << row
                                             << " at " << anchor.x << "," << anchor.y;
    }

    ContextMenu* menu = nullptr;
    MenuButton* buttons[3] = {};
};

TEST_F(ColumnMenuTest, ArrowsStepFromItemToItemSkipHiddenOnesAndStopAtTheEnd)
{
    // The arrows start from where the pointer stands, and a scripted move is delivered only by the
    // next frame, hence the step before the first key.
    moveToVirtual(buttons[0]->getAnchor(0));
    step();
    pressKey(KEY_DOWN);
    EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::KEY_NAVIGATION);
    EXPECT_TRUE(pointerOn(1));
    pressKey(KEY_DOWN);
    EXPECT_TRUE(pointerOn(2));
    pressKey(KEY_DOWN);
    EXPECT_TRUE(pointerOn(2)) << "the column does not wrap";
    pressKey(KEY_UP);
    pressKey(KEY_UP);
    ASSERT_TRUE(pointerOn(0));

    buttons[1]->bHidden = true;
    pressKey(KEY_DOWN);
    EXPECT_TRUE(pointerOn(2)) << "the hidden row is passed over";
    pressKey(KEY_DOWN);
    EXPECT_TRUE(pointerOn(2));
    pressKey(KEY_RIGHT);
    EXPECT_TRUE(pointerOn(2)) << "nothing lies to the right";
}

TEST_F(ColumnMenuTest, AClickAndTheConfirmKeyActivateTheSameItem)
{
    clickAt(0, -50);
    EXPECT_TRUE(buttons[2]->wasActivated());
    EXPECT_FALSE(buttons[0]->wasActivated() || buttons[1]->wasActivated());

    // The keys start from where the mouse left the pointer.
    pressKey(KEY_UP);
    pressKey(KEY_DOWN);
    ASSERT_TRUE(pointerOn(2));
    pressKey(KEY_RETURN);
    step(2);
    EXPECT_TRUE(buttons[2]->wasActivated());
    EXPECT_FALSE(buttons[0]->wasActivated() || buttons[1]->wasActivated());
}

TEST_F(ColumnMenuTest, AConfirmKeyPressedOnAnotherScreenDoesNotTapHere)
{
    auto* other = new ContextMenu;
    other->bOwned = true;
    show(other);
    // The key goes down while the other screen is on top and comes up once that screen has
    // finished, so the column gets a release without its press.
    script.holdKey(KEY_RETURN);
    step();
    other->bFinished = true;
    step();
    script.releaseKey(KEY_RETURN);
    step(3);
    for (MenuButton* button : buttons)
        EXPECT_FALSE(button->wasActivated());
    EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::KEY_NAVIGATION) << "the release still switches";
}

TEST_F(ColumnMenuTest, APointerMovingMoreThanTwoUnitsTakesOverFromTheKeys)
{
    pressKey(KEY_DOWN);
    // The fixture starts in POINTER_NAVIGATION, so without this check the last expectation could
    // hold even if the mouse changed nothing.
    ASSERT_EQ(ContextMenu::menuNavigationMode, ContextMenu::KEY_NAVIGATION);
    moveTo(100, 100);
    step(3);
    EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::POINTER_NAVIGATION);
}

}  // namespace
