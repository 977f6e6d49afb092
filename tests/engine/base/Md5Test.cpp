/*
 * Checks MD5 digests against known values, then checks that the incremental class and the keyed
 * form agree with the one-call function. Digests are compared as lowercase hex or through
 * md5Equal.
 */
#include "engine/base/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string hex(const uint8_t digest[16])
{
    std::string text;
    // Two hex digits and the terminating zero that snprintf writes.
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string digestOf(const std::string& message)
{
    uint8_t digest[16];
    md5Digest(digest, message.data(), message.size());
    return hex(digest);
}

TEST(Md5, MatchesTheReferenceSuite)
{
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, expected] : suite)
        EXPECT_EQ(digestOf(message), expected) << message;
}

TEST(Md5, PiecewiseUpdatesEqualOneDigest)
{
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message.push_back(char(i * 7));
    // MD5 works on blocks of 64 bytes, so 63, 64 and 65 cut the message just before, on and just
    // after a block edge. The bytes held over from the first update must join the second.
    for (const size_t split : {size_t(0), size_t(1), size_t(55), size_t(63), size_t(64), size_t(65), size_t(999)}) {
        MD5 md5;
        md5.update(message.data(), int64_t(split));
        // A null pointer with a zero or negative length must leave the state unchanged, or the
        // digest below would differ.
        md5.update(nullptr, 0);
        md5.update(nullptr, -5);
        md5.update(message.data() + split, int64_t(message.size() - split));
        uint8_t digest[16];
        md5.final(digest);
        EXPECT_EQ(hex(digest), digestOf(message)) << split;
    }
}

TEST(Md5, KeyedDigestPrefixesTheValueLittleEndian)
{
    uint8_t keyed[16];
    uint8_t plain[16];
    md5DigestKeyed(keyed, 0x04030201, nullptr, 0);
    md5Digest(plain, "\x01\x02\x03\x04", 4);
    EXPECT_TRUE(md5Equal(keyed, plain));

    // The key 0xA1B2C3D4 is hashed as the bytes D4 C3 B2 A1 ahead of the 7 payload bytes, 11 in
    // all.
    md5DigestKeyed(keyed, 0xA1B2C3D4, "payload", 7);
    md5Digest(plain, "\xD4\xC3\xB2\xA1payload", 11);
    EXPECT_TRUE(md5Equal(keyed, plain));
    plain[15] ^= 1;
    EXPECT_FALSE(md5Equal(keyed, plain));
}

}  // namespace
