/*
 * Checks the network random generator: its raw sequence, the ranges of its draws, who may draw,
 * and the saving of its state. The raw next() runs without a current role, while getI() and getF()
 * need one whose body runs on server and client alike, which the fixture sets up.
 */
#include "engine/object/NetRandom.h"

#include "NetTestRoles.h"

#include <gtest/gtest.h>

namespace {

TEST(NetRandom, FollowsThePublishedSequence)
{
    NetRandom unseeded;
    NetRandom seeded;
    // 5489 is the default seed of the Mersenne Twister MT19937, so a seeded and an unseeded
    // generator must agree.
    seeded.seed(5489);
    for (const uint32_t expected : {3499211612u, 581869302u, 3890346734u}) {
        EXPECT_EQ(unseeded.next(), expected);
        EXPECT_EQ(seeded.next(), expected);
    }
    // The 10,000th output of the reference generator seeded with 5489.
    NetRandom reference;
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = reference.next();
    EXPECT_EQ(value, 4123659995u);
}

class NetRandomDraws : public TwoPeers {
protected:
    NetRandomDraws()
    {
        THEROLE = &host;
        host.bExecutesOnServer = true;
        host.bExecutesOnClient = true;
    }
};

TEST_F(NetRandomDraws, RangesAndZeroArguments)
{
    NetRandom random;
    random.seed(42);
    NetRandom copy = random;
    EXPECT_EQ(random.getI(0), 0u);
    EXPECT_EQ(random.getF(0), 0.0f);
    EXPECT_EQ(random, copy) << "a zero range draws nothing";
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(random.getI(1), 0u);
        const float f = random.getF(1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        // A negative range mirrors the positive one: 0 can come, the bound itself cannot.
        const float n = random.getF(-2.0f);
        EXPECT_LE(n, 0.0f);
        EXPECT_GT(n, -2.0f);
        EXPECT_LT(random.getI(6), 6u);
        EXPECT_EQ(random.getFRange(3.5f, 3.5f), 3.5f);
    }
}

TEST_F(NetRandomDraws, DrawsOnlyInsideABodyThatEveryPeerRuns)
{
    for (const auto& [bServer, bClient] : {std::pair{true, false}, {false, true}, {false, false}}) {
        host.bExecutesOnServer = bServer;
        host.bExecutesOnClient = bClient;
        // The draw ends the program, so it runs in a child process and the loop goes on here with
        // host unchanged.
        EXPECT_EXIT(host.netRandom.getI(6), ::testing::ExitedWithCode(255), "Function: NetRandom::getI");
        EXPECT_EXIT(host.netRandom.getF(1), ::testing::ExitedWithCode(255), "Function: NetRandom::getF");
    }
    THEROLE = nullptr;
    EXPECT_EXIT(host.netRandom.getI(6), ::testing::ExitedWithCode(255), "Statement: THEROLE");
}

TEST(NetRandom, StoresAndRestoresItsState)
{
    NetRandom random;
    random.seed(7);
    // MT19937 renews its 624 words as a block, so 700 draws stop 76 into the second block and the
    // stored position matters.
    for (int i = 0; i < 700; ++i)
        random.next();
    uint8_t stored[NetRandom::STORED_SIZE];
    random.store(stored);
    NetRandom restored;
    restored.restore(stored);
    EXPECT_EQ(restored, random);
    EXPECT_EQ(restored.next(), random.next());

    // Sets the lowest and highest of the bytes right after the state words, making a huge number
    // if read little-endian. The draw only has to return; its value is not checked.
    stored[NetRandom::STATE_WORDS * 4] = 0xFF;
    stored[NetRandom::STATE_WORDS * 4 + 3] = 0x7F;
    NetRandom corrupt;
    corrupt.restore(stored);
    corrupt.next();
}

}  // namespace
