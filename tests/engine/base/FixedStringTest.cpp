#include "engine/base/FixedString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <size_t N>
std::string fieldBytes(const FixedString<N>& field)
{
    return std::string(reinterpret_cast<const char*>(field.data()), N);
}

// Whole characters leave the end until the UTF-8 form fits before the zero.
TEST(FixedStringTest, DropsWholeCharactersUntilTheTextFits)
{
    const std::u16string cyrillic = u"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416";
    const std::u16string threeByte = u"\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac";
    const struct {
        std::u16string text;
        size_t keptUnits;
        size_t keptBytes;
    } cases[] = {
        {cyrillic, 7, 14},
        {threeByte, 5, 15},
        {u"abcdefghijklmnopqrstuvwxyz", 15, 15},
    };
    for (const auto& c : cases) {
        const FixedString16 field(c.text);
        const std::string bytes = fieldBytes(field);
        EXPECT_EQ(bytes.find('\0'), c.keptBytes);
        EXPECT_EQ(field.retrieve(), c.text.substr(0, c.keptUnits));
    }

    FixedString256 wide(std::u16string(300, u'\u00e9'));
    EXPECT_EQ(wide.retrieve(), std::u16string(127, u'\u00e9'));
    EXPECT_EQ(fieldBytes(wide)[254], '\0');
}

// A shorter text ends at its zero; the longer one's bytes after it stay as
// the record held them, and readers stop at the zero.
TEST(FixedStringTest, AShorterTextEndsAtItsZeroAndLeavesTheRestAsItWas)
{
    FixedString32 field;
    EXPECT_EQ(fieldBytes(field), std::string(32, '\0')) << "a new field is zero";
    field.assign(u"A rather long player name");
    field.assign(u"Kestrov");
    EXPECT_EQ(fieldBytes(field), std::string("Kestrov") + '\0' + std::string(" long player name") + std::string(7, '\0'));
    EXPECT_EQ(field.retrieve(), u"Kestrov");
    field.assign(u"");
    EXPECT_EQ(fieldBytes(field)[0], '\0');
    EXPECT_EQ(fieldBytes(field).substr(1, 7), std::string("estrov") + '\0');
    EXPECT_EQ(field.retrieve(), u"");
}

}  // namespace
