/*
 * Computes digests incrementally: update cuts the input into 64-byte blocks and feeds them to
 * transform, which folds each into the four state words, and final pads the last block and writes
 * the state out. Bytes that do not fill a block wait in buffer, and their number is derived from
 * bitCount. An object serves one digest, since final leaves the state as it ends up.
 */
#include "engine/base/Md5.h"

#include <cstring>

namespace {

constexpr uint32_t sineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t rotateLeft(uint32_t x, int n)
{
    // n must be 1 to 31, as a shift by 32 is undefined; the table of shifts keeps to 4 to 23.
    return (x << n) | (x >> (32 - n));
}

}  // namespace

MD5::MD5() : state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}
{
}

void MD5::transform(const uint8_t block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        // Assembled byte by byte, least significant first, so the result does not depend on the
        // host's byte order.
        words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
                   uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        // Four rounds of 16 steps, each with its own mixing function and word order. Round 1
        // starts at i = 16 with word (5 * 16 + 1) % 16 = 1, then takes 6 and 11.
        const int round = i / 16;
        uint32_t f;
        int word;
        switch (round) {
        case 0: f = (b & c) | (~b & d); word = i; break;
        case 1: f = (d & b) | (~d & c); word = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; word = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); word = (7 * i) % 16; break;
        }
        const uint32_t rotated = rotateLeft(a + f + sineTable[i] + words[word], shifts[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5::update(const void* bytes, int64_t length)
{
    if (length <= 0)
        return;
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // Taken before bitCount grows, as it must count only the bytes already waiting. With 60
    // waiting and 70 added, 4 complete the buffer, 64 are hashed straight from the input and 2
    // wait.
    size_t used = size_t((bitCount / 8) % 64);
    bitCount += uint64_t(length) * 8;
    size_t left = size_t(length);
    if (used > 0) {
        const size_t take = left < 64 - used ? left : 64 - used;
        std::memcpy(buffer + used, input, take);
        used += take;
        input += take;
        left -= take;
        if (used < 64)
            return;
        transform(buffer);
    }
    for (; left >= 64; input += 64, left -= 64)
        transform(input);
    std::memcpy(buffer, input, left);
}

void MD5::final(uint8_t out[16])
{
    // The length is captured before the padding, because update counts the padding bytes too.
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(bitCount >> (8 * i));
    const size_t used = size_t((bitCount / 8) % 64);
    static const uint8_t padding[64] = {0x80};
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes waiting it
    // adds 53; with 60 waiting it adds 60 and runs into a further block. The most is 64, at 56
    // waiting, which is the size of the array.
    update(padding, int64_t(used < 56 ? 56 - used : 120 - used));
    update(length, 8);
    for (int i = 0; i < 16; ++i)
        out[i] = uint8_t(state[i / 4] >> (8 * (i % 4)));
}

void md5Digest(uint8_t out[16], const void* bytes, size_t length)
{
    MD5 md5;
    md5.update(bytes, int64_t(length));
    md5.final(out);
}

void md5DigestKeyed(uint8_t out[16], uint32_t value, const void* bytes, size_t length)
{
    const uint8_t key[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    MD5 md5;
    md5.update(key, 4);
    md5.update(bytes, int64_t(length));
    md5.final(out);
}

bool md5Equal(const uint8_t a[16], const uint8_t b[16])
{
    return std::memcmp(a, b, 16) == 0;
}
