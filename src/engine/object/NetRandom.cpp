/*
 * Produces the shared random sequence from a block of state words. next hands out one scrambled
 * word per call and regenerates the block when index reaches its end, while getI and getF scale
 * such a draw. Peers stay in step only if they make the same number of draws, so store and restore
 * carry the index as well as the words.
 */
#include "engine/object/NetRandom.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/ObjectRegistry.h"

#include <cmath>

void NetRandom::seed(uint32_t value)
{
    state[0] = value;
    for (uint32_t i = 1; i < STATE_WORDS; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    // Marks the block as used up, so the first draw regenerates before reading a word.
    index = STATE_WORDS;
}

void NetRandom::regenerate()
{
    constexpr uint32_t UPPER = 0x80000000u;
    constexpr uint32_t LOWER = 0x7FFFFFFFu;
    constexpr int SHIFT = 397;
    for (int i = 0; i < STATE_WORDS; ++i) {
        const uint32_t y = (state[i] & UPPER) | (state[(i + 1) % STATE_WORDS] & LOWER);
        // The update is in place: from i = 227 on, the word 397 ahead wraps round to one already
        // renewed in this pass.
        state[i] = state[(i + SHIFT) % STATE_WORDS] ^ (y >> 1) ^ ((y & 1) ? 0x9908B0DFu : 0u);
    }
    index = 0;
}

uint32_t NetRandom::next()
{
    // Only a generator that was never seeded gets here, and it takes the algorithm's default seed.
    if (index > STATE_WORDS)
        seed(5489);
    if (index == STATE_WORDS)
        regenerate();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

// Peers agree on their draws only inside bodies that every peer runs.
#define ASSERT_IN_BODY_ON_EVERY_PEER() OXA_ASSERT(THEROLE && THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient)

uint32_t NetRandom::getI(uint32_t n)
{
    ASSERT_IN_BODY_ON_EVERY_PEER();
    // A zero n leaves the generator where it was, so peers must agree on whether n is zero.
    return n == 0 ? 0 : next() % n;
}

float NetRandom::getF(float x)
{
    ASSERT_IN_BODY_ON_EVERY_PEER();
    if (x == 0)
        return 0;
    const double r = double(next());
    return float(std::fmod(double(x) * r / 4294967295.0, double(x)));
}

void NetRandom::store(uint8_t out[STORED_SIZE]) const
{
    const auto put = [&out](int at, uint32_t word) {
        // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
        for (int b = 0; b < 4; ++b)
            out[at + b] = uint8_t(word >> (8 * b));
    };
    for (int i = 0; i < STATE_WORDS; ++i)
        put(i * 4, state[i]);
    put(STATE_WORDS * 4, uint32_t(index));
}

void NetRandom::restore(const uint8_t in[STORED_SIZE])
{
    const auto get = [&in](int at) {
        return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 | uint32_t(in[at + 3]) << 24;
    };
    for (int i = 0; i < STATE_WORDS; ++i)
        state[i] = get(i * 4);
    // Read as signed so that the range check also catches negatives; a rejected index makes the
    // next draw reseed, discarding the restored words.
    const int32_t stored = int32_t(get(STATE_WORDS * 4));
    // A stored index outside the generator's range would read past the state.
    index = stored >= 0 && stored <= STATE_WORDS + 1 ? stored : STATE_WORDS + 1;
}
