/*
 * Feeds raw bytes to a MemoryBuffer and checks the text it decodes and the size it reports.
 */
#include "engine/base/MemoryBuffer.h"

#include <gtest/gtest.h>

namespace {

std::u16string decode(const std::string& bytes)
{
    MemoryBuffer buffer;
    buffer.append(bytes.data(), uint32_t(bytes.size()));
    return buffer.toWString();
}

TEST(MemoryBuffer, DecodesByItsByteOrderMark)
{
    EXPECT_EQ(decode("\xEF\xBB\xBF" "a\xC3\xA9"), u"a\u00e9");
    EXPECT_EQ(decode("\xEF\xBB\xBF"), u"");
    EXPECT_EQ(decode("\xFF\xFE"), u"");
    EXPECT_EQ(decode(std::string("\xFF\xFE" "a\0\xAC\x20", 6)), u"a\u20ac");
    // A zero unit ends UTF-16 text, so the b after it is dropped. The explicit length keeps the
    // embedded zeros in the test string.
    EXPECT_EQ(decode(std::string("\xFF\xFE" "a\0\0\0b\0", 8)), u"a");
    // Three bytes follow the mark; the odd last one makes no unit and is ignored.
    EXPECT_EQ(decode(std::string("\xFF\xFE" "a\0b", 5)), u"a");
    EXPECT_EQ(decode("x"), u"x");
    // A big-endian mark is not one of ours: the bytes are read as UTF-8.
    EXPECT_EQ(decode("\xFE\xFF"), u"\ufffd\ufffd");
    EXPECT_EQ(decode(""), u"");
}

TEST(MemoryBuffer, AppendKeepsEarlierBytes)
{
    MemoryBuffer buffer;
    buffer.append("ab", 2);
    buffer.append("cde", 3);
    ASSERT_EQ(buffer.size(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), 5), "abcde");
    buffer.allocate(2);
    EXPECT_EQ(buffer.size(), 2u);
}

}  // namespace
