/*
 * Covers the behaviour of engine objects in a tree: delayed state changes, ticking and drawing,
 * destruction, mode broadcasts, picking, event delivery and lookup by class. A probe object
 * overrides the hooks and writes each call with its own name into a shared string, so a test
 * compares one line of text to check both what ran and in what order. An engine must exist while
 * most of these tests run, as live objects are listed in it. Tests clear the string after their
 * setup so that only the step under test is recorded.
 */
#include "engine/object/OxaBase.h"

#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An engine object that writes what happens to it into a shared journal.
class Probe : public OxaBase {
public:
    Probe(std::string name, std::string& journal) : name(std::move(name)), journal(journal) {}
    // Noted before the base destructor deletes the children, so a parent precedes its subtree in
    // the journal.
    ~Probe() override { note("~"); }

    void tick(double time, double dt) override
    {
        note("tick:");
        // Set before the base tick, which still runs to its end. The parent's walk removes the
        // object afterwards.
        if (bDieInTick)
            bDead = true;
        OxaBase::tick(time, dt);
    }
    void render() override
    {
        note("render:");
        OxaBase::render();
    }
    // Reads state inside the hook, so "5@R" also proves that the new state was in place before the
    // hook was called.
    void onStateChange() override { note(std::to_string(state) + "@"); }
    void onOXAmodeChange(int oldMode, int newMode) override
    {
        note(std::to_string(oldMode) + ">" + std::to_string(newMode) + ":");
    }

    bool hitTest() override { return bHit; }
    bool onFilterEvent(const OxaEvent& event) override { return answer("filter:", event); }
    bool handleEvent(const OxaEvent& event) override { return answer("handle:", event); }
    bool onBubbleEvent(const OxaEvent& event) override { return answer("bubble:", event); }

    // The parent owns the new child. The returned pointer is only for reaching it and dangles once
    // the child is destroyed.
    Probe* add(const std::string& childName)
    {
        return static_cast<Probe*>(addChild(new Probe(childName, journal)));
    }

    std::string name;
    std::string& journal;
    bool bDieInTick = false;
    bool bHit = false;
    std::string takes;  // the hooks ("filter:", ...) that take an event

private:
    void note(const std::string& what) { journal += what + name + " "; }
    // Shared by the three event hooks. Events other than clicks are declined without a note, so
    // they cannot disturb the expected journals. An empty takes declines clicks too, but still
    // notes them.
    bool answer(const std::string& hook, const OxaEvent& event)
    {
        if (event.type != OxaEvent::CLICK)
            return false;
        note(hook);
        return takes.find(hook) != std::string::npos;
    }
};

class OxaBaseTest : public ::testing::Test {
protected:
    FakeClock clock;
    Oxa engine{clock};
    std::string journal;
    // Members are destroyed in reverse order, so root goes first, while the journal its destructor
    // writes to and the engine still exist.
    Probe root{"R", journal};
};

TEST_F(OxaBaseTest, GotoStateAtOnceIgnoresRepeatsOfTheLastRequest)
{
    // A new object is in state 0, so asking for 0 counts as a repeat and the hook stays silent.
    root.gotoState(0, 0);
    EXPECT_EQ(journal, "");

    root.timeInState = 7;
    root.gotoState(5, 0);
    EXPECT_EQ(journal, "5@R ");
    EXPECT_EQ(root.timeInState, 0);
    // State 5 was the last request, so the delay of 2 is dropped too and no countdown starts.
    root.gotoState(5, 2);
    EXPECT_EQ(root.stateLeft, 0);

    // A negative delay is no delay.
    root.gotoState(3, -1);
    EXPECT_EQ(root.state, 3);
    EXPECT_EQ(journal, "5@R 3@R ");
}

TEST_F(OxaBaseTest, ADelayedChangeHappensInTheTickThatUsesUpTheDelay)
{
    const struct {
        double delay;
        double step;
        // The first tick whose summed steps reach the delay. For 1.0 in steps of 0.4 the sums are
        // 0.4, 0.8 and 1.2, so it is tick 3. In steps of 0.5 the delay is used up exactly at tick
        // 2.
        int changeTick;
    } cases[] = {{1.0, 0.4, 3}, {1.0, 0.5, 2}, {0.25, 0.1, 3}, {0.016, 0.02, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s in steps of " << c.step);
        journal.clear();
        Probe object("A", journal);
        object.gotoState(3, c.delay);
        EXPECT_EQ(object.state, 0);
        EXPECT_EQ(object.stateGoto, 3);
        // Runs one tick past the change to show that the time in the new state starts from zero
        // and that the change happens once.
        for (int tick = 1; tick <= c.changeTick + 1; ++tick) {
            object.tick(0, c.step);
            if (tick < c.changeTick) {
                EXPECT_EQ(object.state, 0) << "tick " << tick;
                EXPECT_DOUBLE_EQ(object.timeInState, tick * c.step);
            } else if (tick == c.changeTick) {
                EXPECT_EQ(object.state, 3) << "tick " << tick;
                EXPECT_EQ(object.timeInState, 0);
            }
        }
        // The step of the change does not count into the new state.
        EXPECT_DOUBLE_EQ(object.timeInState, c.step);
        std::string expected;
        for (int tick = 1; tick <= c.changeTick + 1; ++tick)
            expected += tick == c.changeTick ? "tick:A 3@A " : "tick:A ";
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(OxaBaseTest, APendingChangeIsReplacedByANewTargetButNotRestartedByItsOwn)
{
    root.gotoState(4, 1.0);
    // Calling the base tick directly skips the probe's own note, which leaves only state changes
    // in the journal.
    root.StateBase::tick(0, 0.6);
    root.gotoState(4, 1.0);
    // The repeated request did not restart the delay: 0.6 and 0.6 make 1.2, past 1.0. A restart
    // would leave 0.4 to go and the state still 0.
    root.StateBase::tick(0, 0.6);
    EXPECT_EQ(root.state, 4);

    root.gotoState(6, 1.0);
    root.StateBase::tick(0, 0.5);
    root.gotoState(7, 1.0);
    // A new target starts its own full delay, so 0.4 remains after this tick and the state is
    // still 4. The next 0.6 completes it, and state 6 is never entered.
    root.StateBase::tick(0, 0.6);
    EXPECT_EQ(root.state, 4);
    root.StateBase::tick(0, 0.6);
    EXPECT_EQ(root.state, 7);
    EXPECT_EQ(journal, "4@R 7@R ");
}

TEST_F(OxaBaseTest, TickRunsTheStateMachineThenTheSubtreeInChildOrder)
{
    Probe* a = root.add("A");
    a->add("A1");
    a->add("A2");
    root.add("B")->bInactive = true;
    root.add("C");
    // The delay equals the step of the tick below, so the change falls inside that tick, and "1@R"
    // must come before the first child's note.
    root.gotoState(1, 0.5);
    journal.clear();

    root.tick(10.0, 0.5);
    EXPECT_EQ(journal, "tick:R 1@R tick:A tick:A1 tick:A2 tick:C ");
    journal.clear();
    root.render();
    EXPECT_EQ(journal, "render:R render:A render:A1 render:A2 render:C ");
}

TEST_F(OxaBaseTest, FinishedObjectsAreDestroyedByTheirParentsTickAndOnlySkippedByRender)
{
    Probe* a = root.add("A");
    root.add("B")->bDieInTick = true;
    root.add("C");
    Probe* inactive = root.add("D");
    inactive->bInactive = true;
    // Dead before the tick starts, so it is destroyed without being ticked. D is inactive but
    // alive, so it is passed over and kept, which leaves A, C and D.
    a->add("A1")->bDead = true;

    root.tick(0, 0.1);
    // B dies in its tick and goes right after it, with its subtree.
    EXPECT_EQ(journal, "tick:R tick:A ~A1 tick:B ~B tick:C ");
    EXPECT_EQ(root.countChildren(), 3);

    journal.clear();
    a->bDead = true;
    inactive->bDead = true;
    root.render();
    EXPECT_EQ(journal, "render:R render:C ");
    EXPECT_EQ(root.countChildren(), 3) << "drawing changes no child list";
    journal.clear();
    root.tick(0, 0.1);
    // D is destroyed although it is inactive: being inactive spares an object from ticking, not
    // from removal once it is dead. Only C remains.
    EXPECT_EQ(journal, "tick:R ~A tick:C ~D ");
    EXPECT_EQ(root.countChildren(), 1);
}

TEST_F(OxaBaseTest, TickAndRenderSeeTheChildrenAsTheyAreNow)
{
    root.add("A");
    Probe* b = root.add("B");
    root.add("C");
    // A full round before the changes, so the second one starts from children that have already
    // been ticked and drawn. A list remembered from this round would name B and miss D and 0.
    root.tick(0, 0.1);
    root.render();

    journal.clear();
    delete b;
    root.add("D");
    root.prependChild(new Probe("0", journal));
    root.tick(0, 0.1);
    root.render();
    EXPECT_EQ(journal, "~B tick:R tick:0 tick:A tick:C tick:D render:R render:0 render:A render:C render:D ");
}

TEST_F(OxaBaseTest, DestroyingAnObjectDestroysItsChildrenLastFirstAndUnlinksIt)
{
    Probe* a = root.add("A");
    a->add("A1");
    a->add("A2");
    root.add("B");
    // Counts objects across the whole engine. Destroying A must take exactly three out: A itself,
    // A1 and A2.
    const int objectsBefore = engine.engineObjects.countChildren();

    a->destroy();
    EXPECT_EQ(journal, "~A ~A2 ~A1 ");
    EXPECT_EQ(root.countChildren(), 1);
    EXPECT_EQ(engine.engineObjects.countChildren(), objectsBefore - 3);
    journal.clear();
    root.deleteAllChildren();
    EXPECT_EQ(journal, "~B ");
}

TEST_F(OxaBaseTest, ModeChangesReachEveryLiveObjectInCreationOrder)
{
    Probe* a = root.add("A");
    // Has no parent, so it can be reached only through the engine's list of objects and not
    // through the tree.
    Probe b("B", journal);
    Probe* c = root.add("C");
    root.removeChild(c);
    // C becomes first among the children of root but still comes last in the broadcast, because
    // the order follows creation and not the place in the tree.
    root.prependChild(c);
    delete a;
    journal.clear();

    const int before = engine.engineObjects.countChildren();
    broadcastOXAmodeChange(3, 2);
    EXPECT_EQ(journal, "3>2:R 3>2:B 3>2:C ");
    delete c;
    EXPECT_EQ(engine.engineObjects.countChildren(), before - 1) << "a deleted object leaves the list";
}

// Stands outside the fixture, whose own engine would stay alive for the whole test. The engine
// goes first here, and the object's destructor must then cope without it.
TEST(OxaBaseLifetimeTest, ObjectsMayOutliveTheEngineObject)
{
    FakeClock clock;
    auto engine = std::make_unique<Oxa>(clock);
    std::string journal;
    auto object = std::make_unique<Probe>("A", journal);
    engine.reset();
    object.reset();
    EXPECT_EQ(journal, "~A ");
}

TEST_F(OxaBaseTest, PickFindsTheFrontMostHitAndCountsDepthBehindIt)
{
    Probe* back = root.add("A");
    Probe* front = root.add("B");
    back->bHit = front->bHit = true;
    // Says how many hits to pass over, counted from the front. It is passed by reference and set
    // again before each call, so that no count carries over.
    int depth = 0;
    EXPECT_EQ(root.pick(depth), front);
    depth = 1;
    EXPECT_EQ(root.pick(depth), back);
    // Two hits are passed over and no third exists, since root does not report a hit yet.
    depth = 2;
    EXPECT_EQ(root.pick(depth), nullptr);

    root.bHit = true;
    Probe* inner = back->add("A1");
    inner->bHit = true;
    // From front to back the hits are now B, A1, A and R, a child being in front of its parent.
    // Depth 1 therefore gives A1 and depth 3 gives R.
    depth = 1;
    EXPECT_EQ(root.pick(depth), inner);
    depth = 3;
    EXPECT_EQ(root.pick(depth), &root);

    depth = 0;
    front->bInactive = true;
    EXPECT_EQ(root.pick(depth), inner);
    depth = 0;
    // Disabling input on A also rules out its child A1, and B is inactive, so only root is left to
    // hit.
    back->bInputDisabled = true;
    EXPECT_EQ(root.pick(depth), &root);
    depth = 0;
    root.bInputDisabled = true;
    EXPECT_EQ(root.pick(depth), nullptr);
}

TEST_F(OxaBaseTest, EventsFilterFromTheRootDownThenAreHandledThenBubbleUp)
{
    const struct {
        const char* taker;  // the object ("R", "M" or "T") that takes the event
        const char* hook;   // and the hook with which it does
        bool bTargetDisabled;
        bool bMiddleDisabled;
        bool bTaken;
        const char* journal;
    } cases[] = {
        {"", "", false, false, false, "filter:R filter:M handle:T bubble:M bubble:R "},
        {"R", "filter:", false, false, true, "filter:R "},
        {"T", "handle:", false, false, true, "filter:R filter:M handle:T "},
        {"R", "bubble:", false, false, true, "filter:R filter:M handle:T bubble:M bubble:R "},
        {"", "", true, false, false, "filter:R filter:M bubble:M bubble:R "},
        {"", "", false, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal);
        journal.clear();
        Probe top("R", journal);
        Probe* middle = top.add("M");
        Probe* target = middle->add("T");
        // An empty taker matches no name, so in those rows none of the three objects takes the
        // event.
        for (Probe* probe : {&top, middle, target})
            probe->takes = probe->name == c.taker ? c.hook : "";
        target->bInputDisabled = c.bTargetDisabled;
        middle->bInputDisabled = c.bMiddleDisabled;

        OxaEvent event;
        event.type = OxaEvent::CLICK;
        event.target = target;
        EXPECT_EQ(deliverEvent(event), c.bTaken);
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(OxaBaseTest, ListenerHooksForwardToTheEventListener)
{
    Probe* target = root.add("T");
    Probe listener("L", journal);
    listener.takes = "handle:";
    OxaEvent event;
    event.type = OxaEvent::CLICK;
    event.target = target;
    // The qualified call bypasses the probe's override and reaches the base version, which is the
    // one that forwards. Without a listener it returns false.
    EXPECT_FALSE(target->OxaBase::handleEvent(event));
    target->eventListener = &listener;
    EXPECT_TRUE(target->OxaBase::handleEvent(event));
    // The listener takes only in its handle hook, so the answer is false, yet "filter:L" in the
    // journal shows that it was asked.
    EXPECT_FALSE(target->OxaBase::onFilterEvent(event));
    EXPECT_EQ(journal, "handle:L filter:L ");
}

// A screen kind of its own, in a registry of its own.
// A peer's own objects (never registered) leave the replicated contents as
// they are without them.
TEST_F(OxaBaseTest, UnregisteredChildrenLeaveTheReplicatedContentsUnchanged)
{
    // Serialises into a fresh packet and copies the bytes out before the packet goes, so that two
    // objects can be compared byte for byte.
    const auto contents = [](OxaBase& object) {
        Packet packet(Packet::FLAG_NETWORK);
        object.netSerializeContents(packet);
        return std::vector<uint8_t>(packet.data(), packet.data() + packet.getLength());
    };
    OxaBase empty;
    OxaBase withOwnChild;
    withOwnChild.addChild(new OxaBase);
    EXPECT_EQ(contents(withOwnChild), contents(empty));
}

class ScreenLookupTest : public OxaBaseTest {
protected:
    class Screen : public Probe {
    public:
        using Probe::Probe;
        // Reports a class whose parent is contextRecord, so a search for contextRecord succeeds
        // only by following the chain of parent classes.
        const RuntimeClass* getClass() const override { return &menuRecord; }
    };

    static RuntimeClassManager registry;
    static RuntimeClass contextRecord;
    static RuntimeClass menuRecord;
};

// Defined ahead of the records because statics in one source file are initialised in order of
// definition, and each record is constructed with this registry.
RuntimeClassManager ScreenLookupTest::registry;
RuntimeClass ScreenLookupTest::contextRecord(RuntimeClass::idOfName(u"Context"), u"Context", &OxaBase::classRecord,
                                             nullptr, registry);
RuntimeClass ScreenLookupTest::menuRecord(0x4229753a, RuntimeClass::nameOfId(0x4229753a), &contextRecord, nullptr,
                                          registry);

TEST_F(ScreenLookupTest, FindsTheNearestObjectOfTheKindAtOrAbove)
{
    Screen* screen = static_cast<Screen*>(root.addChild(new Screen("S", journal)));
    Probe* inner = screen->add("A")->add("B");
    // The search climbs from B through A, neither of which is of the kind, to the screen. The two
    // checks after it show that the starting object itself counts.
    EXPECT_EQ(inner->findAncestorOfKind(contextRecord), screen);
    EXPECT_EQ(screen->findAncestorOfKind(contextRecord), screen);
    EXPECT_EQ(inner->findAncestorOfKind(OxaBase::classRecord), inner);
}

TEST_F(ScreenLookupTest, NoScreenAboveIsFatal)
{
    Probe* orphan = root.add("A");
    // The statement runs in a child process, so the fatal exit does not end the test run. The
    // pattern is matched against what that process writes to standard error.
    EXPECT_EXIT(orphan->findAncestorOfKind(contextRecord), ::testing::ExitedWithCode(255),
                "Could not find any Context object\\.");
}

}  // namespace
