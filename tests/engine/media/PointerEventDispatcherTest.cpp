/*
 * Drives the pointer dispatcher with scripted window input and compares the events reaching the
 * test objects with an expected journal. In a frame the script first updates the input, then the
 * dispatcher ticks over the object tree; the objects answer hit tests from the engine's pointer
 * position and append what they handle to one shared string. The journal grows over frames, so
 * tests clear it before the part they check. In it 3 and 2 stand for focus gained and lost, 7 for
 * a move, 5 for a drag, 4 for a click and 6 for a key.
 */
#include "engine/media/PointerEventDispatcher.h"

#include "engine/media/InputFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An object that covers one half of the virtual screen and writes the events
// it handles into a journal.
class Target : public OxaBase {
public:
    Target(std::string name, bool bLeft, std::string& journal) : name(std::move(name)), bLeft(bLeft), journal(journal)
    {
    }

    bool hitTest() override
    {
        const float x = OXA->input->pointerPosition.x;
        return bLeft ? x < 400 : x >= 400;
    }

    bool handleEvent(const OxaEvent& event) override
    {
        journal += name + std::to_string(event.type);
        // The cast is unchecked, so whatever takes the focus from a target in these tests must be
        // a target too.
        if (event.type == OxaEvent::FOCUS_LOST)
            journal += event.other ? "(" + static_cast<Target*>(event.other)->name + ")" : "(-)";
        journal += " ";
        return true;
    }

    std::string name;
    bool bLeft;
    std::string& journal;
};

// Window pixels map to the virtual screen as (x / 2, 480 - y / 2).
class PointerEventDispatcherTest : public InputTest {
protected:
    void SetUp() override
    {
        start();
        // Hit tests read the pointer through OXA->input, so the engine must hold the input before
        // the first frame.
        engine->input = std::move(input);
        a = new Target("A", true, journal);
        root.addChild(a);
    }

    void frame()
    {
        script.runFrame();
        engine->pointerDispatcher->tick(&root);
    }

    // Targets keep a reference to this string; declared before root, it is destroyed after it.
    std::string journal;
    OxaBase root;
    Target* a = nullptr;
};

TEST_F(PointerEventDispatcherTest, PressMoveAndReleaseNearbyIsAClick)
{
    script.mouseMove(100, 100);
    frame();
    script.mouseDown(100, 100);
    frame();
    script.mouseMove(103, 100);
    frame();
    script.mouseUp(103, 100);
    frame();
    // Three pixels are 1.5 units, near enough for a click. The first press also brings A3; the
    // second press below does not, because A already has the focus.
    EXPECT_EQ(journal, "A3 A7 A5 A4 ");

    journal.clear();
    script.mouseDown(103, 100);
    frame();
    script.mouseMove(109, 100);
    frame();
    script.mouseUp(109, 100);
    frame();
    EXPECT_EQ(journal, "A7 A5 ") << "three units away is no click";
}

TEST_F(PointerEventDispatcherTest, TheFocusFollowsPressesAndLeavesDisabledObjects)
{
    Target* b = new Target("B", false, journal);
    root.addChild(b);
    script.mouseMove(100, 100);
    frame();
    script.mouseDown(100, 100);
    frame();
    script.mouseUp(100, 100);
    frame();
    journal.clear();

    // Window x 1500 is 750 on the virtual screen, in B's half. The move still goes to A, which
    // holds the focus, and the press then hands the focus to B.
    script.mouseMove(1500, 100);
    frame();
    script.mouseDown(1500, 100);
    frame();
    EXPECT_EQ(journal, "A7 A2(B) B3 ");

    journal.clear();
    b->bInactive = true;
    frame();
    EXPECT_EQ(journal, "B2(-) ");
    EXPECT_EQ(engine->pointerDispatcher->focus.target, nullptr);

    journal.clear();
    script.type(u'k');
    frame();
    EXPECT_EQ(journal, "") << "keys without a focus go to the dispatcher";
}

TEST_F(PointerEventDispatcherTest, AMoveComesBeforeAKeyAndTabLooksBehind)
{
    Target* behind = new Target("Z", true, journal);
    root.prependChild(behind);
    script.mouseMove(100, 100);
    script.mouseDown(100, 100);
    frame();
    EXPECT_EQ(engine->pointerDispatcher->hover.target, a) << "the last child is in front";
    journal.clear();
    script.mouseMove(101, 100);
    script.type(u'x');
    frame();
    EXPECT_EQ(journal, "A7 A5 A6 ");

    // Key 15 is Tab; while it is held, the hover goes to the object behind the front one.
    script.holdKey(15);
    frame();
    EXPECT_EQ(engine->pointerDispatcher->hover.target, behind);
}

// A press on A, held: window x 100 is on A, 1500 on B.
class DragTest : public PointerEventDispatcherTest {
protected:
    void SetUp() override
    {
        PointerEventDispatcherTest::SetUp();
        b = new Target("B", false, journal);
        root.addChild(b);
        script.mouseMove(100, 100);
        frame();
        script.mouseDown(100, 100);
        frame();
        journal.clear();
    }

    void dragTo(int x)
    {
        script.mouseMove(x, 100);
        frame();
    }

    Target* b = nullptr;
};

TEST_F(DragTest, DragsGoToThePressedObjectWhereverThePointerGoes)
{
    // 800 maps to 400, the first x that belongs to B.
    dragTo(800);
    dragTo(1500);
    EXPECT_EQ(engine->pointerDispatcher->hover.target, b);
    dragTo(1500);
    script.mouseUp(1500, 100);
    frame();
    EXPECT_EQ(journal, "A7 A5 A7 A5 ") << "no event in a frame without movement, no click far away";
    EXPECT_EQ(engine->pointerDispatcher->focus.target, a) << "a release moves no focus";

    journal.clear();
    dragTo(1400);
    EXPECT_EQ(journal, "A7 ") << "a move after the release is no drag";
}

TEST_F(DragTest, TheWheelMovesThePointerInDepthSoATurnCancelsTheClick)
{
    script.wheel(120);
    frame();
    EXPECT_EQ(journal, "A7 A5 ") << "the wheel moves the held pointer";
    script.mouseUp(100, 100);
    frame();
    EXPECT_EQ(journal, "A7 A5 ") << "a press and a release a notch apart are no click";

    journal.clear();
    script.mouseDown(100, 100);
    frame();
    script.wheel(1);
    frame();
    script.mouseUp(100, 100);
    frame();
    EXPECT_EQ(journal, "A7 A5 A4 ") << "within two units of depth it is still a click";
}

TEST_F(DragTest, AnObjectThatLosesTheFocusMidDragGetsNoMoreOfIt)
{
    dragTo(110);
    // Going inactive costs A the focus on the next tick, and becoming active again does not bring
    // it back while the button stays down.
    a->bInactive = true;
    dragTo(120);
    a->bInactive = false;
    dragTo(130);
    script.mouseUp(130, 100);
    frame();
    EXPECT_EQ(journal, "A7 A5 A2(-) ") << "the rest of the drag and its release go to the dispatcher";
    EXPECT_EQ(engine->pointerDispatcher->focus.target, nullptr);
}

TEST_F(DragTest, AnObjectDestroyedMidDragLeavesNothingBehind)
{
    dragTo(110);
    delete a;
    a = nullptr;
    dragTo(120);
    script.mouseUp(120, 100);
    frame();
    EXPECT_EQ(journal, "A7 A5 ");
    EXPECT_EQ(engine->pointerDispatcher->focus.target, nullptr);
    // The pointer is at x 60, where B is not hit, so there is nothing left to hover over; a
    // pointer still set here would refer to freed memory.
    EXPECT_EQ(engine->pointerDispatcher->hover.target, nullptr);
}

}  // namespace
