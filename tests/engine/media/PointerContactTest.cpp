/*
 * Drives the input system with scripted mouse and touch events and checks the contacts it reports
 * after each frame. Events queued before runFrame take effect in that frame; a contact is then
 * pressed, held, released for one frame and finally dropped, after which later contacts move down
 * an index. Raw positions are in window pixels, while virtual positions, deltas and velocities use
 * units of two pixels with y pointing up. Tests hold on to a contact pointer across frames only
 * while that contact is still listed.
 */
#include "InputFixture.h"

namespace {

// The window point of a virtual-screen point on the fixture's display.
constexpr int windowX(float x)
{
    return int(x * 2);
}
// Window y grows downwards and virtual y upwards from a height of 480, so virtual 400 becomes
// window (480 - 400) * 2 = 160.
constexpr int windowY(float y)
{
    return int((480 - y) * 2);
}

// Gathers the four state flags so that one EXPECT_EQ compares them together; the braced values in
// the tests rely on this field order.
struct Flags {
    bool pressed, down, released, clicked;
    bool operator==(const Flags&) const = default;
};

Flags flagsOf(const PointerContact& contact)
{
    return {contact.pressed, contact.down, contact.released, contact.clicked};
}

class PointerContactTest : public InputTest {
protected:
    void SetUp() override { start().attachWindow(); }
};

// Both events arrive before the same frame, yet the press must not be lost. The release is held
// back, so the first frame shows pressed and down, the second released and clicked, and the third
// has no contact.
TEST_F(PointerContactTest, AClickBetweenTwoFramesIsPressedThenReleasedThenGone)
{
    script.mouseDown(200, 160);
    script.mouseUp(200, 160);
    script.runFrame();
    PointerContact* contact = input->getContact(0);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(flagsOf(*contact), (Flags{true, true, false, false}));
    // The release has already taken the touch id away, although the contact still reports down in
    // this frame; a mouse contact that is held has id 0.
    EXPECT_EQ(contact->touchId, -1);
    EXPECT_EQ(contact->virtualPosition, Vec3(100, 400, 0));
    EXPECT_TRUE(input->isMouseButtonDown(0));
    EXPECT_TRUE(input->isContactPressed(0));
    EXPECT_TRUE(input->anyContactPressed());

    script.runFrame();
    ASSERT_EQ(input->getContact(0), contact);
    EXPECT_EQ(flagsOf(*contact), (Flags{false, false, true, true}));
    EXPECT_FALSE(input->isMouseButtonDown(0));
    EXPECT_TRUE(input->isContactReleased(0));
    EXPECT_TRUE(input->anyContactReleased());

    script.runFrame();
    EXPECT_EQ(input->getContact(0), nullptr);
    EXPECT_FALSE(input->isContactDown(0));
    EXPECT_FALSE(input->anyContactReleased());
}

TEST_F(PointerContactTest, AHeldContactFollowsTheMouseFrameByFrame)
{
    script.mouseMove(200, 160);
    script.mouseDown(200, 160);
    script.runFrame();
    PointerContact* contact = input->getContact(0);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->touchId, 0);
    EXPECT_EQ(contact->delta, Vec3());
    EXPECT_EQ(contact->virtualStartPosition, Vec3(100, 400, 0));
    EXPECT_EQ(input->pointerPosition, Vec3(100, 400, 0));

    script.mouseMove(204, 160);
    script.mouseMove(210, 150);
    script.runFrame();
    EXPECT_EQ(flagsOf(*contact), (Flags{false, true, false, false}));
    // Two moves in one frame count as one step from the last frame's position, so the point at 204
    // doesn't show up here. The step of 10 pixels right and 10 up gives a delta of (5, 5), and its
    // length of about 14 pixels is too short for a drag.
    EXPECT_EQ(contact->previousPosition, Vec3(200, 160, 0));
    EXPECT_TRUE(near(contact->delta, Vec3(5, 5, 0)));
    EXPECT_TRUE(near(input->pointerDelta, Vec3(5, 5, 0)));
    EXPECT_FALSE(contact->dragged);

    script.runFrame();
    // A frame without a move resets the delta instead of repeating the last one.
    EXPECT_EQ(contact->delta, Vec3());
    EXPECT_TRUE(contact->down);

    script.mouseUp(210, 150);
    script.runFrame();
    EXPECT_EQ(flagsOf(*contact), (Flags{false, false, true, true}));
    EXPECT_EQ(contact->virtualStartPosition, Vec3(100, 400, 0));
}

TEST_F(PointerContactTest, MovingMoreThanTwentyPixelsFromThePressIsADragAndNoClick)
{
    struct Case {
        int dx, dy;
        bool dragged;
    };
    // The distance is measured in a straight line in window pixels and must exceed 20: (12, 16) is
    // exactly 20 and no drag, (12, 17) is about 20.8 and is one.
    const Case cases[] = {{20, 0, false}, {21, 0, true}, {12, 16, false}, {12, 17, true}};
    for (const Case& c : cases) {
        script.mouseDown(300, 300);
        script.runFrames(2);
        script.mouseMove(300 + c.dx, 300 + c.dy);
        script.runFrame();
        // Back at the start: a drag, once seen, stays.
        script.mouseMove(300, 300);
        script.mouseUp(300, 300);
        script.runFrame();
        const PointerContact* contact = input->getContact(0);
        ASSERT_NE(contact, nullptr);
        EXPECT_TRUE(contact->released);
        EXPECT_EQ(contact->dragged, c.dragged) << c.dx << "," << c.dy;
        EXPECT_EQ(contact->clicked, !c.dragged) << c.dx << "," << c.dy;
        // Lets the released contact disappear, so the next case finds its own contact at index 0.
        script.runFrame();
    }
}

// A frame of 1/8 s lies between every two samples of these contacts; two
// window pixels are one unit.
TEST_F(PointerContactTest, VelocityCountsMovesOfTenUnitsPerSecondOrMore)
{
    script.frameSeconds = 0.125;
    script.mouseDown(100, 100);
    script.runFrame();
    PointerContact* contact = input->getContact(0);
    ASSERT_NE(contact, nullptr);

    script.mouseMove(102, 100);
    script.runFrame();
    // Two pixels are one unit, and 1 / 0.125 = 8 units per second falls below the threshold of
    // ten.
    EXPECT_EQ(contact->velocity, Vec3());

    script.mouseMove(106, 100);
    script.runFrame();
    const int lastMove = script.frameNumber;
    // Four pixels are two units: 2 / 0.125 = 16 units per second.
    EXPECT_TRUE(near(contact->velocity, Vec3(16, 0, 0)));
    // Kept while the contact rests, up to ten frames after its last move.
    while (script.frameNumber < lastMove + 10) {
        script.runFrame();
        EXPECT_TRUE(near(contact->velocity, Vec3(16, 0, 0))) << script.frameNumber;
    }
    // The eleventh frame after the last move clears the velocity.
    script.runFrame();
    EXPECT_EQ(contact->velocity, Vec3());
}

TEST_F(PointerContactTest, VelocityIsNotTakenInTheFrameOfTheRelease)
{
    script.frameSeconds = 0.125;
    script.mouseDown(100, 100);
    script.runFrame();
    PointerContact* contact = input->getContact(0);
    script.mouseMove(104, 100);
    script.runFrame();
    // This jump of 96 pixels would give 48 / 0.125 = 384 units per second. It comes in the same
    // frame as the release, so the earlier 16 must remain.
    script.mouseMove(200, 100);
    script.mouseUp(200, 100);
    script.runFrame();
    EXPECT_TRUE(contact->released);
    EXPECT_TRUE(near(contact->velocity, Vec3(16, 0, 0)));
}

// The contact isn't tied to the button that began it: letting go of button 1 releases it while
// button 0 is still held.
TEST_F(PointerContactTest, AnyButtonReleaseEndsTheMouseContact)
{
    script.mouseDown(100, 100);
    script.runFrame();
    script.mouseDown(100, 100, 1);
    script.runFrame();
    script.mouseUp(100, 100, 1);
    script.runFrame();
    const PointerContact* contact = input->getContact(0);
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->released);
    EXPECT_TRUE(input->isMouseButtonDown(0));
}

TEST_F(PointerContactTest, ASecondLeftPressReplacesTheContactWithoutARelease)
{
    script.mouseDown(100, 100);
    script.runFrame();
    // The id is copied out because the second press replaces this contact, so the old pointer
    // shouldn't be used afterwards.
    const int firstId = input->getContact(0)->contactId;
    script.mouseDown(300, 100);
    script.runFrame();
    const PointerContact* contact = input->getContact(0);
    EXPECT_EQ(contact->contactId, firstId + 1);
    EXPECT_TRUE(contact->pressed);
    // The old contact is gone at once: it neither stays beside the new one nor passes through a
    // released frame, so code waiting for a release won't see one.
    EXPECT_EQ(input->getContact(1), nullptr);
    EXPECT_FALSE(input->anyContactReleased());
}

TEST_F(PointerContactTest, FingersAreContactsOfTheirOwnAndThePointerFollowsTheFirst)
{
    // Puts the pointer somewhere other than the first finger, so the later position check can only
    // pass if the touch moved it.
    script.mouseMove(0, 0);
    script.runFrame();
    script.touchDown(7, windowX(200), windowY(240));
    script.touchDown(9, windowX(600), windowY(100));
    script.runFrame();
    EXPECT_EQ(input->inputMode, OxaInput::INPUT_TOUCH);
    PointerContact* first = input->findContactByTouchId(7);
    PointerContact* second = input->findContactByTouchId(9);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(input->getContact(0), first);
    EXPECT_TRUE(first->pressed && second->pressed);
    EXPECT_EQ(input->pointerPosition, Vec3(200, 240, 0));
    first->role = 3;
    second->role = 3;
    EXPECT_EQ(input->countRole3Contacts(), 2);

    script.touchMove(9, windowX(610), windowY(100));
    // The lifting point differs from the landing point, which shows that a release also updates
    // the position the pointer follows.
    script.touchUp(7, windowX(210), windowY(240));
    script.runFrame();
    EXPECT_TRUE(first->released);
    EXPECT_EQ(first->touchId, -1);
    EXPECT_TRUE(near(second->delta, Vec3(10, 0, 0)));
    // A released finger can't be found by its touch id any more, though its contact is still first
    // in the list for this frame and still steers the pointer.
    EXPECT_EQ(input->findContactByTouchId(7), nullptr);
    EXPECT_TRUE(near(input->pointerPosition, Vec3(210, 240, 0)));

    script.runFrame();
    EXPECT_EQ(input->getContact(0), second);
    EXPECT_EQ(input->getContact(1), nullptr);
    // With the first contact dropped, the second moves to index 0 and the pointer jumps to it.
    EXPECT_TRUE(near(input->pointerPosition, Vec3(610, 100, 0)));
    EXPECT_EQ(input->countRole3Contacts(), 1);
}

// A second touch-down with an id still in use, with no touch-up between, ends the old contact and
// starts a separate one. The id then finds the new contact, while the old one stays readable for
// its released frame.
TEST_F(PointerContactTest, ATouchDownWithALiveIdReleasesTheOldContact)
{
    script.touchDown(5, 100, 100);
    script.runFrame();
    PointerContact* old = input->getContact(0);
    script.touchDown(5, 400, 400);
    script.runFrame();
    EXPECT_TRUE(old->released);
    PointerContact* fresh = input->findContactByTouchId(5);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->pressed);
}

TEST_F(PointerContactTest, ATapAtThePointerIsPressedThenClicked)
{
    input->setPointerPosition(100.25f, 300, 0);
    input->addTapContact();
    const PointerContact* tap = input->getContact(0);
    ASSERT_NE(tap, nullptr);
    // The virtual point is turned back into window pixels without rounding: 100.25 * 2 = 200.5 and
    // (480 - 300) * 2 = 360.
    EXPECT_TRUE(near(tap->position, Vec3(200.5f, 360, 0)));
    EXPECT_EQ(tap->touchId, -1);
    script.runFrame();
    // The tap is listed before a frame runs, but its pressed state lasts through the first frame;
    // the release follows by itself in the next, without any mouse or touch event.
    EXPECT_EQ(flagsOf(*tap), (Flags{true, true, false, false}));
    EXPECT_EQ(input->getContactOwner(5), nullptr);
    script.runFrame();
    EXPECT_EQ(flagsOf(*tap), (Flags{false, false, true, true}));
    script.runFrame();
    EXPECT_EQ(input->getContact(0), nullptr);
}

// Only one contact exists, yet asking for number 3 returns its owner: the index doesn't select
// among contacts here.
TEST_F(PointerContactTest, TheOwnerOfTheFirstContactAnswersForAnyNumber)
{
    script.mouseDown(100, 100);
    script.runFrame();
    OxaBase owner;
    input->getContact(0)->owner = &owner;
    EXPECT_EQ(input->getContactOwner(3), &owner);
}

}  // namespace
