#include "engine/object/OxaBaseRef.h"

#include "engine/app/Oxa.h"
#include "engine/media/PointerEventDispatcher.h"
#include "engine/object/OxaBase.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds a reference and notes each clearing it is told of, also in a log
// that outlives it. The notes come before the reference, so they are still
// there when the reference goes with the holder.
class Holder : public OxaBase {
public:
    explicit Holder(std::vector<OxaBaseRef*>* log = nullptr) : log(log) {}

    bool handleEvent(const OxaEvent& event) override
    {
        if (event.type == OxaEvent::REFERENCE_CLEARED) {
            cleared.push_back(event.reference);
            if (log)
                log->push_back(event.reference);
            dispatcher = event.dispatcher;
        }
        return true;
    }

    std::vector<OxaBaseRef*>* const log;
    std::vector<OxaBaseRef*> cleared;
    const PointerEventDispatcher* dispatcher = nullptr;
    OxaBaseRef ref{this};
};

class OxaBaseRefTest : public ::testing::Test {
protected:
    FakeClock clock;
    Oxa engine{clock};
};

TEST_F(OxaBaseRefTest, EveryReferenceIsClearedWhenItsTargetDies)
{
    Holder first, second;
    auto* target = new OxaBase;
    first.ref.set(target);
    second.ref.set(target);
    EXPECT_EQ(target->referrers.countChildren(), 2);
    delete target;
    EXPECT_EQ(first.ref.target, nullptr);
    EXPECT_EQ(second.ref.target, nullptr);
    EXPECT_EQ(first.cleared, std::vector<OxaBaseRef*>{&first.ref});
    EXPECT_EQ(second.cleared, std::vector<OxaBaseRef*>{&second.ref});
    EXPECT_EQ(first.dispatcher, engine.pointerDispatcher.get()) << "the engine's pointer event dispatcher";
}

TEST_F(OxaBaseRefTest, MovingAReferenceSendsNothing)
{
    Holder holder;
    OxaBase a, b;
    holder.ref.set(&a);
    holder.ref.set(&b);
    EXPECT_EQ(a.referrers.countChildren(), 0);
    EXPECT_EQ(b.referrers.firstChild, &holder.ref);
    EXPECT_TRUE(holder.cleared.empty());
    holder.ref.set(nullptr);
    EXPECT_EQ(holder.cleared.size(), 1u);
    holder.ref.set(nullptr);
    EXPECT_EQ(holder.cleared.size(), 1u) << "clearing an empty reference does nothing";
}

// A holder that dies before its target takes its reference off the target's
// list and is told, as when the reference is cleared.
TEST_F(OxaBaseRefTest, AReferenceThatGoesFirstLeavesItsTargetAndTellsItsOwner)
{
    OxaBase target;
    std::vector<OxaBaseRef*> told;
    OxaBaseRef* reference = nullptr;
    {
        Holder holder(&told);
        reference = &holder.ref;
        holder.ref.set(&target);
    }
    EXPECT_EQ(target.referrers.firstChild, nullptr);
    EXPECT_EQ(told, std::vector<OxaBaseRef*>{reference});
    {
        Holder holder(&told);
        holder.ref.set(&target);
        auto* child = new OxaBase;
        holder.addChild(child);
        holder.ref.set(child);
        // The holder's own child dies with it after the reference has gone.
    }
    EXPECT_EQ(target.referrers.firstChild, nullptr);
    EXPECT_EQ(told.size(), 2u);
    {
        Holder holder(&told);
    }
    EXPECT_EQ(told.size(), 2u) << "an empty reference goes quietly";
}

}  // namespace
