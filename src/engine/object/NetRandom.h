#pragma once

#include <cstdint>

// The generator every peer draws from in step: a Mersenne Twister (MT19937)
// that all peers seed with the same value at the same point of the command
// stream. getI and getF may only be called while the current role runs a body
// on every peer: a draw anywhere else would make the peers' generators
// diverge.
class NetRandom {
public:
    static constexpr int STATE_WORDS = 624;
    // The stored form: the state words, then the index, little-endian.
    static constexpr int STORED_SIZE = STATE_WORDS * 4 + 4;

    void seed(uint32_t value);
    uint32_t next();
    // 0 when n is 0 (no draw), else next() modulo n.
    uint32_t getI(uint32_t n);
    // In [0, x) for positive x, (x, 0] for negative x; 0 (no draw) for 0.
    float getF(float x);
    float getFRange(float min, float max) { return min + getF(max - min); }

    void store(uint8_t out[STORED_SIZE]) const;
    void restore(const uint8_t in[STORED_SIZE]);
    bool operator==(const NetRandom& other) const = default;

private:
    void regenerate();

    uint32_t state[STATE_WORDS] = {};
    // STATE_WORDS + 1: never seeded; STATE_WORDS: the words must be regenerated.
    int32_t index = STATE_WORDS + 1;
};
