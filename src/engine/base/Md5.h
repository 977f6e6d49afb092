#pragma once

#include <cstddef>
#include <cstdint>

// The MD5 digest of RFC 1321. A digest is 16 bytes in the standard's order.
class MD5 {
public:
    MD5();
    // A length of 0 or less adds nothing.
    void update(const void* bytes, int64_t length);
    void final(uint8_t out[16]);

private:
    void transform(const uint8_t block[64]);

    uint64_t bitCount = 0;
    uint32_t state[4];
    uint8_t buffer[64] = {};
};

void md5Digest(uint8_t out[16], const void* bytes, size_t length);
// The digest of the value's four bytes, least significant first, then the bytes.
void md5DigestKeyed(uint8_t out[16], uint32_t value, const void* bytes, size_t length);
bool md5Equal(const uint8_t a[16], const uint8_t b[16]);
