#include "engine/media/PointerContact.h"
#include "game/app/GameGlobal.h"
#include "game/core/ContextHUD.h"
#include "game/core/OverlayPause.h"
#include "game/frontend/SoloGameFixture.h"

#include <cmath>
#include <vector>

namespace {

// A solo game played with fingers: the input device takes touches, which
// make it a touch screen.
class TouchControlsTest : public SoloGameTest {
protected:
    PlayerInfo& owner() { return *HeadlessGame::rootOf(*solo->client)->listPlayers().front(); }
    PlayerInfo& hosted() { return *HeadlessGame::rootOf(*solo->server)->listPlayers().front(); }
    MyRootObject& clientRoot() { return *HeadlessGame::rootOf(*solo->client); }

    // A world point of the virtual screen's default camera in window pixels.
    Vec3 window(float x, float y) { return engine->input->virtualToWindow(Vec3(x + 400, y + 240, 0)); }
    void touchDown(int finger, float x, float y)
    {
        const Vec3 at = window(x, y);
        script.touchDown(finger, int(at.x), int(at.y));
    }
    void touchMove(int finger, float x, float y)
    {
        const Vec3 at = window(x, y);
        script.touchMove(finger, int(at.x), int(at.y));
    }
    void touchUp(int finger, float x, float y)
    {
        const Vec3 at = window(x, y);
        script.touchUp(finger, int(at.x), int(at.y));
    }
    int rolesOf(int role)
    {
        int found = 0;
        for (const BasicLink* link = engine->input->contacts.firstChild; link; link = link->next)
            found += static_cast<const PointerContact*>(link)->role == role ? 1 : 0;
        return found;
    }
};

constexpr int STEER = 3;
constexpr int FIRE = 4;

// The ship follows the finger at no more than 1024 screen units a second
// and stays 50 units above it; the satellites fire with the guns.
TEST_F(TouchControlsTest, AFingerDrawsTheShipAfterItFromAboveAndFiresWhileSteering)
{
    GLOBAL->configuration.touchControlMethod = 0;
    GLOBAL->configuration.touchFiringMode = 0;
    touchDown(1, 0, 0);
    step();
    touchMove(1, 10, 0);
    step();
    touchMove(1, 100, 0);
    EXPECT_EQ(rolesOf(STEER), 1);
    Vec3 before = owner().steeredPosition;
    std::vector<float> moves;
    for (int frame = 0; frame < 90; ++frame) {
        step();
        moves.push_back((owner().steeredPosition - before).length());
        before = owner().steeredPosition;
    }
    // The view's scale turns the finger's point into the ship's.
    const Vec3 target = owner().sampledTarget;
    const float scale = owner().steeredPosition.x / target.x;
    EXPECT_NEAR(owner().steeredPosition.y, (target.y + 50) * scale, 1.0f) << "50 units above the finger";
    // A far finger draws the ship at one speed, 1024 units a second at the
    // view's scale, rather than letting it jump there.
    const float reach = 1024 * float(HeadlessGame::FRAME);
    EXPECT_NEAR(moves[1], moves[0], 0.05f * moves[0]) << ::testing::PrintToString(moves);
    EXPECT_GT(moves[0], 0.5f * reach);
    EXPECT_LT(moves[0], 3.0f * reach);
    EXPECT_NEAR(hosted().getShip()->position.x, owner().steeredPosition.x, 30.0f) << "the ship goes there";
    EXPECT_TRUE(hosted().buttons[BUTTON_FIRE].held);
    EXPECT_TRUE(hosted().buttons[BUTTON_SATELLITE].held);
    touchUp(1, 100, 0);
    step(6);
    EXPECT_FALSE(hosted().buttons[BUTTON_FIRE].held);
}

// With the second-finger mode one finger only steers; a second one fires.
TEST_F(TouchControlsTest, InTheSecondFingerModeTheSecondFingerFires)
{
    GLOBAL->configuration.touchFiringMode = 3;
    touchDown(1, 0, -100);
    step(6);
    EXPECT_FALSE(hosted().buttons[BUTTON_FIRE].held);
    touchDown(2, 200, 0);
    step(6);
    EXPECT_EQ(rolesOf(STEER), 1);
    EXPECT_EQ(rolesOf(FIRE), 1);
    EXPECT_TRUE(hosted().buttons[BUTTON_FIRE].held);
}

// A finger on the HUD's pause button opens the in-game menu.
TEST_F(TouchControlsTest, TheHudsPauseButtonPausesTheGame)
{
    touchDown(1, 0, -100);
    step(2);
    const Vec3 pause = ContextHUD::touchButtons().pause;
    touchDown(2, pause.x, pause.y);
    for (int frame = 0; frame < 30 && !clientRoot().contextOverlay; ++frame)
        step();
    EXPECT_NE(dynamic_cast<OverlayPause*>(clientRoot().contextOverlay), nullptr);
}

}  // namespace
