/*
 * Drives the control settings screens with scripted keys, mouse buttons and a joystick, and checks
 * what reaches the game configuration. Bindings go through one shared path: click the item, hold
 * the input for a frame while the capture box is open, release it, and let the screen below store
 * the code. One test carries a binding on into a local game to see that it fires. Others close a
 * screen first, because some settings are only settled or applied at that point.
 */
#include "engine/media/OxaInput.h"
#include "engine/net/NetHost.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/ContextControls.h"
#include "game/frontend/KeyBinding.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameClient.h"

#include <functional>
#include <string>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_A = 30;
constexpr int KEY_SPACE = 57;
constexpr int KEY_F1 = 59;
// Joystick buttons share one number range with the keys, starting at 272, so a binding is a single
// integer whatever the device. Button 3 is stored as 275.
constexpr int FIRST_PAD_BUTTON = 256 + 16;

class ControlsTest : public MenuTest {
protected:
    void SetUp() override
    {
        // The joystick is added before the base fixture sets up, so it is already present by then.
        pad = &script.addJoystick("Scripted pad");
        MenuTest::SetUp();
    }

    template <class Screen>
    Screen* top()
    {
        // Gives null when another type of screen is on top, which is how the tests see that a box
        // has opened or closed.
        return dynamic_cast<Screen*>(screens().getTop());
    }

    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    template <class Item>
    Item* itemAt(ContextMenu& screen, int index)
    {
        // The index counts navigation targets, not children, so it shifts when a screen gains or
        // loses one. An item of another type gives null; an index past the end isn't checked.
        return dynamic_cast<Item*>(screen.navigationTargets[size_t(index)]->target);
    }

    // Clicks the binding, gives the capture box the script's input for a
    // frame and lets the binding screen take the result.
    void capture(MenuKeyBindingItem& item, const std::function<void()>& press, const std::function<void()>& release)
    {
        clickOn(item);
        // A failed assertion leaves only this helper, and the calling test runs on.
        ASSERT_NE(top<ContextKeyCapture>(), nullptr);
        EXPECT_FALSE(top<ContextKeyCapture>()->bShowPointer);
        press();
        // The input must be held while a frame runs, or the box would never see it. The frames
        // after the release let the box close and the screen below take the result.
        step();
        release();
        step(3);
        EXPECT_EQ(top<ContextKeyCapture>(), nullptr);
    }

    void captureKeys(MenuKeyBindingItem& item, std::initializer_list<int> keys)
    {
        // All keys go down before the same frame, so the box sees them together. The lambdas refer
        // to the list by reference, which is fine because capture() runs them before it returns.
        capture(
            item,
            [&] {
                for (const int key : keys)
                    script.holdKey(key);
            },
            [&] {
                for (const int key : keys)
                    script.releaseKey(key);
            });
    }

    GameConfiguration& settings() { return game->configuration; }
    // A reference to the stored code, for setting up and checking alike. Player 0 is the one shown
    // as player 1, and a code of 0 means unbound.
    int32_t& fire(int player) { return settings().keyBindings[GameConfiguration::PRIMARY_FIRE][size_t(player)]; }

    ScriptedJoystick* pad = nullptr;
};

// The action that held the key loses it: no two actions share a key, and
// the one left without shows nothing until it is bound again.
TEST_F(ControlsTest, ACapturedKeyIsTakenFromTheActionThatHeldIt)
{
    // Three actions start with a key each, so every capture below can be traced to the action that
    // loses its key.
    fire(0) = KEY_SPACE;
    fire(1) = KEY_F1;
    settings().chatKey = KEY_A;
    auto& player2 = show(new ContextKeyboardControls(1));
    auto* fireItem = itemAt<MenuKeyBindingItem>(player2, 4);
    ASSERT_NE(fireItem, nullptr);
    captureKeys(*fireItem, {KEY_SPACE});
    EXPECT_EQ(fire(1), KEY_SPACE);
    EXPECT_EQ(fire(0), 0) << "player 1's fire is unbound";

    // A is 30 and F1 is 59, so A is taken, and the chat action that held it falls to 0.
    captureKeys(*fireItem, {KEY_F1, KEY_A});
    EXPECT_EQ(fire(1), KEY_A) << "the lower of two new codes wins";
    EXPECT_EQ(settings().chatKey, 0);
    EXPECT_EQ(fire(0), 0);

    // Taking a key from its holder must not clear the action that is being bound.
    captureKeys(*fireItem, {KEY_A});
    EXPECT_EQ(fire(1), KEY_A) << "its own key again";
}

TEST_F(ControlsTest, EscapeCancelsTheCaptureAndNothingChanges)
{
    fire(1) = KEY_SPACE;
    auto& player2 = show(new ContextKeyboardControls(1));
    captureKeys(*itemAt<MenuKeyBindingItem>(player2, 4), {KEY_ESCAPE});
    EXPECT_EQ(fire(1), KEY_SPACE);
    // Escape closes only the capture box; the controls screen beneath stays open.
    EXPECT_EQ(top<ContextKeyboardControls>(), &player2);
}

TEST_F(ControlsTest, AJoystickButtonBindsAsItsCode)
{
    auto& pads = show(new ContextJoystickControls(0));
    auto* padFire = itemAt<MenuKeyBindingItem>(pads, 1);
    ASSERT_NE(padFire, nullptr);
    capture(*padFire, [&] { pad->pressButton(3); }, [&] { pad->releaseButton(3); });
    EXPECT_EQ(settings().padBindings[GameConfiguration::PAD_PRIMARY_FIRE][0], FIRST_PAD_BUTTON + 3);
    EXPECT_EQ(pads.joystickNames[0], u"(1) Scripted pad");
    // An index without a joystick still gets its number, with dashes in place of a name.
    EXPECT_EQ(pads.joystickNames[1], u"(2) --");
}

TEST_F(ControlsTest, FireBoundToAJoystickButtonFiresInAGame)
{
    auto& pads = show(new ContextJoystickControls(0));
    capture(*itemAt<MenuKeyBindingItem>(pads, 1), [&] { pad->pressButton(5); }, [&] { pad->releaseButton(5); });
    pads.bFinished = true;
    step();

    auto* solo = new ContextNetManager(NetHost::GAME_LOCAL, false, false);
    screens().push(solo);
    GameController* controller = nullptr;
    // Runs until the first wave exists, for at most 3600 frames, so a game that never starts fails
    // the assertion below instead of hanging. The controller is fetched anew on each pass, since
    // the game root may not be there yet.
    for (int frame = 0; frame < 60 * 60 && !(controller && controller->currentWave); ++frame) {
        stepPastStory(solo->client);
        const MyRootObject* root = solo->client->getGameRoot();
        controller = root ? root->gameController : nullptr;
    }
    ASSERT_NE(controller, nullptr);
    // Thirty frames without input show that the list of shots is empty to begin with, so a later
    // shot must come from the button.
    step(30);
    EXPECT_EQ(controller->playerShots->firstChild, nullptr) << "nobody fired yet";
    pad->pressButton(5);
    step(30);
    EXPECT_NE(controller->playerShots->firstChild, nullptr);
    pad->releaseButton(5);
}

TEST_F(ControlsTest, ClosingAJoystickScreenMovesTheOtherPlayerOffASharedJoystick)
{
    struct Case {
        int player;
        int shared;
        int otherAfter;
    };
    // The other player moves to the next of four joysticks, and the last wraps round to the first:
    // 2 gives 3, 3 gives 0, 1 gives 2. The player whose screen closes keeps the choice.
    for (const Case c : {Case{0, 2, 3}, Case{0, 3, 0}, Case{1, 1, 2}}) {
        settings().controllerIndex = {c.shared, c.shared};
        auto& screen = show(new ContextJoystickControls(c.player));
        screen.bFinished = true;
        step();
        EXPECT_EQ(settings().controllerIndex[size_t(c.player)], c.shared);
        EXPECT_EQ(settings().controllerIndex[size_t(1 - c.player)], c.otherAfter);
    }
}

TEST_F(ControlsTest, MouseButtonsStayDistinctBySwapping)
{
    // The second item asks for button 0, which the first one holds. They swap, so the first gets 1
    // and the third keeps 2.
    settings().mouseButtons = {0, 1, 2};
    auto& screen = show(new ContextControlsMouse);
    auto* satellite = itemAt<MenuMouseButtonItem>(screen, 1);
    ASSERT_NE(satellite, nullptr);
    moveToVirtual(satellite->getAnchor(0));
    step();
    // Item anchors are in virtual coordinates, but the scripted mouse works in window pixels, so
    // the point is converted first.
    const Vec3 window = engine->input->virtualToWindow(satellite->getAnchor(0));
    script.mouseDown(int(window.x), int(window.y));
    step();
    script.mouseUp(int(window.x), int(window.y));
    step();
    EXPECT_EQ(settings().mouseButtons, (std::array<int32_t, 3>{1, 0, 2}));
}

TEST_F(ControlsTest, TheTouchDescriptionsFollowTheChoices)
{
    // Starts from method 0, so that choosing the second anchor is a real change.
    settings().touchControlMethod = 0;
    auto& screen = show(new ContextControlsTouch);
    const auto firstLine = [&] {
        // Looks the label up again on each call, so no pointer is kept while the descriptions
        // change. The cast is unchecked and relies on the first row starting with a TextLabel.
        return static_cast<TextLabel*>(screen.descriptions->firstChild->firstChild)->text;
    };
    const std::u16string before = firstLine();
    moveToVirtual(screen.controlMethodItem->getAnchor(1));
    step();
    const Vec3 window = engine->input->virtualToWindow(screen.controlMethodItem->getAnchor(1));
    script.mouseDown(int(window.x), int(window.y));
    step();
    // The choice counts as soon as the button goes down; no release has been scripted.
    EXPECT_EQ(settings().touchControlMethod, 1);
    EXPECT_NE(firstLine(), before);
}

TEST_F(ControlsTest, TheKeyboardHubShowsFixedKeysThatNavigationSkipsAndTheGamepadAppliesOnClosing)
{
    auto& keyboard = show(new ContextControlsKeyboard);
    EXPECT_EQ(keyboard.navigationTargets.size(), 5u) << "sensitivity, chat, two players, back";
    clickOn(*keyboard.player2Button);
    EXPECT_NE(top<ContextKeyboardControls>(), nullptr);
    // Marks both the player screen and the hub below it as finished, and the two frames that
    // follow clear them away.
    screens().getTop()->bFinished = true;
    keyboard.bFinished = true;
    step(2);

    settings().deadZone = 24;
    auto& gamepad = show(new ContextControlsGamepad);
    // The new dead zone isn't in force while the screen is open, so the 0.5 checked below must
    // come from closing it.
    EXPECT_NE(engine->input->joystickDeadZone, 0.5);
    gamepad.bFinished = true;
    step();
    EXPECT_DOUBLE_EQ(engine->input->joystickDeadZone, 0.5);
}

}  // namespace
