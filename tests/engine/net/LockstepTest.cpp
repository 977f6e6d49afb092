#include "NetTestRoles.h"
#include "NetTestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

// Moves by its speed every frame, on every peer. Not in the anonymous
// namespace: its replicated call, a template of a header, holds a pointer
// to it, and a header's class with a member of internal linkage draws a
// linkage warning.
class LockstepMover : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override
    {
        position += speed * float(dt);
        OxaBase::tick(time, dt);
    }
    void local_setSpeed(Half newSpeed) { speed = newSpeed; }
    OXA_RPC(LockstepMover, local_setSpeed, RPC::EVERY_PEER)

    float position = 0;
    float speed = 0;
};

namespace {

// On the host, every seventh frame, gives each mover a new speed that a
// 16-bit float cannot hold exactly: one mover ticks before the pilot, the
// other after it.
class Pilot : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override
    {
        if (THEROLE->isServer() && ++frames % 7 == 0) {
            for (LockstepMover* mover : movers)
                mover->rpc_local_setSpeed(float(frames) / 3.0f);
        }
        OxaBase::tick(time, dt);
    }

    std::vector<LockstepMover*> movers;
    int frames = 0;
};

}  // namespace

OXA_REGISTER_CLASS_ID(LockstepMover, 0x7E570201, OxaBase);
OXA_REGISTER_RPC(LockstepMover, local_setSpeed, 0x7E570202);
OXA_REGISTER_CLASS_ID(Pilot, 0x7E570203, OxaBase);

namespace {

class LockstepTest : public ServerAndClient {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override
    {
        startBoth();
        ASSERT_TRUE(join());
        CurrentRole current(*server);
        auto* ahead = add(new LockstepMover);
        auto* pilot = add(new Pilot);
        auto* behind = add(new LockstepMover);
        pilot->movers = {ahead, behind};
    }

    template <class T>
    T* add(T* object)
    {
        server->registerObject(object);
        server->root->rpc_local_addChild(object);
        return object;
    }

    // The movers' positions, in tree order.
    static std::vector<float> positions(const NetRole& role)
    {
        std::vector<float> list;
        for (BasicLink* link = role.root->firstChild; link; link = link->next) {
            if (const auto* mover = dynamic_cast<const LockstepMover*>(link))
                list.push_back(mover->position);
        }
        return list;
    }

    void frame(bool bClientTicks = true)
    {
        clock.advance(FRAME);
        server->tick(engine.getTime(), FRAME);
        hostPositions[server->frameNumber] = positions(*server);
        if (bClientTicks)
            client->tick(engine.getTime(), FRAME);
    }

    std::map<int32_t, std::vector<float>> hostPositions;
};

TEST_F(LockstepTest, EveryPeerComputesTheSameFramesExactly)
{
    int compared = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        const auto host = hostPositions.find(client->frameNumber);
        if (host == hostPositions.end())
            continue;
        ASSERT_EQ(positions(*client), host->second) << "frame " << client->frameNumber;
        ++compared;
    }
    EXPECT_GT(compared, 110);
    const std::vector<float> last = positions(*server);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_GT(last[0], 0.0f);
    EXPECT_EQ(last[0], last[1]) << "the mover ticked before the caller moves as the one after it";
    EXPECT_LE(server->frameNumber - client->frameNumber, 3) << "a network tick behind at most";
}

TEST_F(LockstepTest, AClientPlaysOneFramePerFrameAndCatchesUpAfterAStall)
{
    for (int i = 0; i < 30; ++i)
        frame();
    std::vector<int32_t> played;
    for (int i = 0; i < 30; ++i) {
        const int32_t before = client->frameNumber;
        frame();
        played.push_back(client->frameNumber - before);
    }
    EXPECT_EQ(played, std::vector<int32_t>(30, 1)) << "smooth: one of the host's frames per frame";

    for (int i = 0; i < 30; ++i)
        frame(false);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_LE(server->frameNumber - client->frameNumber, 6);
    EXPECT_EQ(positions(*client), hostPositions[client->frameNumber]);
}

}  // namespace
