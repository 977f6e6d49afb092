/*
 * Checks the tables that turn the bytes of five Windows code pages into UTF-16 characters. A page
 * is fetched with findCodePage(), by number or by the number's text, and then read through its
 * characters array or asked through contains(). Sampled bytes pin the mapping and a sweep over the
 * 256 byte values shows that it can be reversed. contains() is narrower than the array: it refuses
 * the placeholders that undefined bytes map to.
 */
#include "engine/base/CodePages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CodePages, KnowsTheFivePagesByTheirNumberText)
{
    for (std::u16string_view number : {u"1250", u"1251", u"1252", u"1253", u"1255"}) {
        const CodePage* page = findCodePage(number);
        ASSERT_NE(page, nullptr);
        // Looking a page up again by its own number must lead to the same object, so pages can be
        // compared by address.
        EXPECT_EQ(page, findCodePage(page->number));
    }
    // Near misses give null: 125 is a prefix of the known numbers, and 12520 begins with one.
    for (std::u16string_view number : {u"", u"1254", u"125", u"12520", u"Korean", u"Japanese"})
        EXPECT_EQ(findCodePage(number), nullptr);
}

TEST(CodePages, MapBytesAsWindowsDoes)
{
    struct Case {
        int page;
        int byte;
        char16_t character;
    };
    const Case cases[] = {
        {1252, 0x41, u'A'},     {1252, 0x80, 0x20AC},   {1252, 0x81, 0x0081},   {1252, 0x9F, 0x0178},
        {1252, 0xA9, 0x00A9},   {1252, 0xE9, 0x00E9},   {1250, 0xA5, 0x0104},   {1250, 0xB9, 0x0105},
        {1250, 0xE3, 0x0103},   {1250, 0xFE, 0x0163},   {1251, 0xA8, 0x0401},   {1251, 0xC0, 0x0410},
        {1251, 0xFF, 0x044F},   {1253, 0xA2, 0x0386},   {1253, 0xC1, 0x0391},   {1253, 0xF2, 0x03C2},
        {1255, 0xA4, 0x20AA},   {1255, 0xE0, 0x05D0},   {1255, 0xFA, 0x05EA},   {1255, 0xFE, 0x200F},
        // Undefined bytes: their own value, or the private-use characters
        // that the font pages are laid out by.
        {1250, 0x98, 0x0098},   {1251, 0x98, 0x0098},   {1253, 0x81, 0x0081},   {1253, 0xAA, 0xF8F9},
        {1253, 0xD2, 0xF8FA},   {1253, 0xFF, 0xF8FB},   {1255, 0xCA, 0x05BA},   {1255, 0xD9, 0xF88D},
        {1255, 0xDF, 0xF893},   {1255, 0xFB, 0xF894},   {1255, 0xFC, 0xF895},   {1255, 0xFF, 0xF896},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findCodePage(c.page)->characters[size_t(c.byte)], c.character) << c.page << " " << c.byte;
}

TEST(CodePages, GiveEveryByteItsOwnCharacter)
{
    for (int number : {1250, 1251, 1252, 1253, 1255}) {
        const CodePage& page = *findCodePage(number);
        // insert() reports false for a character already seen, so two bytes sharing a character
        // fail the test.
        std::set<char16_t> seen;
        for (int byte = 0; byte < 256; ++byte) {
            EXPECT_TRUE(seen.insert(page.characters[size_t(byte)]).second) << number << " byte " << byte;
            if (byte < 0x80) {
                EXPECT_EQ(page.characters[size_t(byte)], char16_t(byte));
            }
        }
    }
}

TEST(CodePages, ContainOnlyTheirDefinedCharacters)
{
    const CodePage& western = *findCodePage(1252);
    const CodePage& cyrillic = *findCodePage(1251);
    EXPECT_TRUE(western.contains(u'\u00E9'));
    EXPECT_FALSE(cyrillic.contains(u'\u00E9'));
    EXPECT_TRUE(cyrillic.contains(u'\u0436'));
    // The control character 0x1E counts as contained, but 0 does not, although byte 0 maps to it
    // in the table.
    EXPECT_TRUE(western.contains(0x1E));
    EXPECT_FALSE(western.contains(0));
    // Undefined bytes stand for characters that no text should use.
    EXPECT_FALSE(western.contains(0x0081));
    EXPECT_FALSE(findCodePage(1253)->contains(0xF8F9));
}

} // namespace
