/*
 * Checks the text tables and the Language object that reads them: identifier numbers, the mask of
 * offered languages, fallback to English, key names, number grouping and the search for missing
 * texts. A text is found by its language and its identifier's number, so the tests treat the
 * tables as one flat array with TEXT_ID_COUNT entries for each language. Table faults are tried on
 * made-up arrays, which leaves the program's own tables untouched.
 */
#include "engine/base/Language.h"

#include "engine/base/StringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Default settings offer English alone, which the fallback test relies on when it asks for other
// languages.
const LanguageSettings englishOnly;

std::string narrow(std::u16string_view text)
{
    return wideToUtf8(text);
}

TEST(Language, AnchorIdentifiersHaveTheirNumbers)
{
    EXPECT_EQ(int(TextId::NULL_), 0);
    EXPECT_EQ(int(TextId::DIK_ESCAPE), 14);
    EXPECT_EQ(int(TextId::DIK_MEDIASELECT), 157);
    EXPECT_EQ(int(TextId::COUNTRYZW), 442);
    EXPECT_EQ(int(TextId::CONFIRM), 443);
    EXPECT_EQ(int(TextId::CHAPTERX), 1456);
    EXPECT_EQ(int(TextId::STEAM_PRESENSEMULTIPLAYER), TEXT_ID_COUNT - 1);
    // Families that code walks by index keep consecutive numbers.
    EXPECT_EQ(TextId::WAVEFEATHERBELT2B + 1, TextId::WAVEFEATHERBELT2C);
    // Only the two ends of the family are compared, so an identifier inserted or removed between
    // them shifts the distance and fails here.
    EXPECT_EQ(TextId::MEDALWAVE30MULTIKILL + 15, TextId::MEDALWAVE30MULTIKILLHINT);
    EXPECT_EQ(TextId::UNLOCKABLEDIFFICULTY2 + 2 * 19, TextId::UNLOCKABLESPACESHIPCOLORBLUE);
    EXPECT_EQ(TextId::LOCALGAME + 2 * 5, TextId::PLAYBACKGAME);
}

TEST(Language, RegistersEveryIdentifierOnceUnderItsNumber)
{
    Language language(englishOnly);
    const auto& identifiers = language.getIdentifiers();
    // The map never overwrites, so a name used twice would leave it short.
    ASSERT_EQ(identifiers.size(), size_t(TEXT_ID_COUNT));
    EXPECT_EQ(identifiers.at(u"NULL"), 0);
    EXPECT_EQ(identifiers.at(u"DIK_ESCAPE"), 14);
    EXPECT_EQ(identifiers.at(u"COUNTRYZW"), 442);
    EXPECT_EQ(identifiers.at(u"CONFIRM"), 443);
    EXPECT_EQ(identifiers.at(u"CHAPTERX"), 1456);
    // Accepts names of 2 to 34 characters made of capitals, digits and underscores.
    auto wellFormed = [](std::u16string_view name) {
        if (name.size() < 2 || name.size() > 34)
            return false;
        for (char16_t c : name)
            if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
                return false;
        return true;
    };
    for (const auto& [name, id] : identifiers) {
        EXPECT_TRUE(wellFormed(name)) << narrow(name);
        // Closes the loop between the two directions: the map gives a number for the name, and the
        // array must give the same name back for that number.
        EXPECT_EQ(TEXT_IDENTIFIERS[id], name);
    }
}

TEST(Language, ShipsOfferingEnglishAlone)
{
    Language language;
    EXPECT_TRUE(language.isLanguageAvailable(Language::ENGLISH));
    for (int index = 1; index < Language::LANGUAGE_COUNT; ++index)
        EXPECT_FALSE(language.isLanguageAvailable(index)) << index;
    EXPECT_EQ(language.getSingleLanguage(), Language::ENGLISH);
}

TEST(Language, GivesEnglishBeforeALanguageIsSelected)
{
    Language language(englishOnly);
    // With nothing selected the index is -1, yet getText must still find a row, so it reads the
    // English one.
    EXPECT_EQ(language.getCurrentLanguage(), -1);
    EXPECT_EQ(std::u16string(language.getText(TextId::LANGUAGENAME)), u"English");
    EXPECT_EQ(std::u16string(language.getText(TextId::CHAPTERX)), u"Chapter %d");
}

TEST(Language, FallsBackToEnglishForLanguagesNotOffered)
{
    Language language(englishOnly);
    // The list mixes real languages that are not offered, 1 and 6, with indexes outside the table:
    // 11, -1 and 1000.
    for (int requested : {1, 6, 11, -1, 1000}) {
        language.setLanguage(requested);
        EXPECT_EQ(language.getCurrentLanguage(), Language::ENGLISH) << requested;
        // Index 6 is Hebrew, so this would be true if the direction followed the request and not
        // the language actually chosen.
        EXPECT_FALSE(language.isRightToLeft()) << requested;
    }
    EXPECT_EQ(language.getSingleLanguage(), 0);
}

TEST(Language, OffersLanguagesByTheMask)
{
    struct Case {
        std::u16string_view mask;
        int language;
        bool offered;
    };
    // An empty mask offers every language. Otherwise the character at the language's index must be
    // '1': in 1000001 index 0 and 6 are offered and 3 is not. An index past the end, a negative
    // one or another character such as x counts as not offered.
    const Case cases[] = {
        {u"", 0, true},         {u"", 10, true},         {u"1000001", 0, true},  {u"1000001", 6, true},
        {u"1000001", 3, false}, {u"1000001", 7, false},  {u"1000001", -1, false}, {u"1", 1, false},
        {u"0", 0, false},       {u"1x1", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Language::isLanguageOffered(c.mask, c.language), c.offered) << narrow(c.mask) << " " << c.language;
}

TEST(Language, NamesEveryInputCode)
{
    Language language(englishOnly);
    language.setLanguage(0);
    struct Case {
        int code;
        std::u16string_view name;
    };
    // Codes below 256 are keyboard keys. Four joysticks follow with 48 codes each: directions at
    // the start of the block and 32 buttons from offset 16. Joystick 4 therefore starts at 256 + 3
    // * 48 = 400, and its button 31 is 400 + 16 + 31 = 447. The mouse comes next at 448, with its
    // buttons from 452. Gaps inside the ranges are named UNKNOWN with their code.
    const Case cases[] = {
        {0, u""},
        {1, u"Esc"},
        {28, u"Enter"},
        {84, u"UNKNOWN-84"},
        {101, u"F14"},
        {125, u"YEN"},
        {126, u"ABNT_C2"},
        {200, u"\u0005"},
        {237, u"MEDIASELECT"},
        {255, u"UNKNOWN-255"},
        {256, u"(1) JOYUP"},
        {259, u"(1) JOYRIGHT"},
        {260, u"UNKNOWN-260"},
        {271, u"UNKNOWN-271"},
        {272, u"(1) JOYBUTTON0"},
        {303, u"(1) JOYBUTTON31"},
        {304, u"(2) JOYUP"},
        {320, u"(2) JOYBUTTON0"},
        {447, u"(4) JOYBUTTON31"},
        {448, u"MOUSEUP"},
        {452, u"MOUSE BUTTON 0"},
        {455, u"MOUSE BUTTON 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(language.getKeyName(c.code), c.name) << c.code;
    // Codes outside the table, on either side, give an empty name and no UNKNOWN text with a
    // number.
    EXPECT_EQ(language.getKeyName(456), u"");
    EXPECT_EQ(language.getKeyName(-1), u"");
    // A sentence that names a key never names nothing.
    for (const int code : {0, -1, 456})
        EXPECT_EQ(language.keyNameInText(code), u"UNKNOWN") << code;
    EXPECT_EQ(language.keyNameInText(28), u"Enter");
}

TEST(Language, GroupsThousandsWithEachLanguagesSeparator)
{
    Language language(englishOnly);
    // Reads the separator by language index, so languages that are not offered can be checked
    // without selecting them.
    auto separator = [&](int index) { return std::u16string_view(language.getText(index, TextId::THOUSANDSEPARATOR)); };
    struct Case {
        int language;
        int64_t value;
        std::u16string_view text;
    };
    // Digits are grouped from the right, and the sign is not counted as one: -123 stays whole
    // while -1234 becomes -1,234. The value 5234567890 needs more than 32 bits.
    const Case cases[] = {
        {0, 0, u"0"},           {0, 999, u"999"},          {0, 1000, u"1,000"},
        {0, 100000, u"100,000"}, {0, 1234567, u"1,234,567"}, {0, 5234567890, u"5,234,567,890"},
        {0, -1234, u"-1,234"},  {0, -123, u"-123"},        {1, 123456, u"123 456"},
        {2, 12345, u"12.345"},  {5, 12345, u"12 345"},     {10, 1000000, u"1 000 000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Language::formatThousands(c.value, separator(c.language)), c.text) << c.language << " " << c.value;

    // This form takes its separator from the selected language, hence the selection first.
    language.setLanguage(0);
    EXPECT_EQ(language.formatThousands(1234567), u"1,234,567");
}

TEST(Language, ReadsAnyLanguagesRowsDirectly)
{
    Language language(englishOnly);
    // The position in this list is the language index, so reordering the languages breaks the
    // comparison.
    const std::array<std::u16string_view, Language::LANGUAGE_COUNT> isoCodes = {
        u"en", u"fr", u"de", u"it", u"es", u"ru", u"he", u"el", u"ro", u"pt", u"pl"};
    for (int index = 0; index < Language::LANGUAGE_COUNT; ++index)
        EXPECT_EQ(language.getText(index, TextId::LANGUAGEISOCODE), isoCodes[size_t(index)]) << index;
    // Index 11 lies just past pl at 10; reading it gives empty text, not a row from beyond the
    // table.
    EXPECT_EQ(std::u16string(language.getText(11, TextId::LANGUAGENAME)), u"");
    EXPECT_TRUE(language.hasText(1, TextId::LANGUAGENAME));
    EXPECT_FALSE(language.hasText(11, TextId::LANGUAGENAME));
    // A language that is not selected is read as stored, right to left included.
    EXPECT_EQ(std::u16string(language.getText(Language::HEBREW, TextId::CONFIRM)), u"?\u05D7\u05D5\u05D8\u05D1");

    // A language whose rows are all still unwritten holds no text at all:
    // it is refused once offered, and passes while the mask leaves it out.
    std::vector<const char16_t*> texts(size_t(Language::LANGUAGE_COUNT) * TEXT_ID_COUNT, u"x");
    // Hebrew's rows start at 6 * TEXT_ID_COUNT in the flat array, and this clears exactly that
    // block.
    std::fill_n(texts.begin() + Language::HEBREW * TEXT_ID_COUNT, TEXT_ID_COUNT, nullptr);
    // The quoted x is the English text of the same row, which shows a translator what is missing.
    EXPECT_EQ(Language::findMissingText(texts, u""), u"String 0 ('x') is missing from language 6.");
    EXPECT_EQ(Language::findMissingText(texts, u"11111101111"), u"");
}

TEST(Language, ReportsTheFirstMissingTextOfAnOfferedLanguage)
{
    std::vector<const char16_t*> texts(size_t(Language::LANGUAGE_COUNT) * TEXT_ID_COUNT, u"x");
    EXPECT_EQ(Language::findMissingText(texts, u""), u"");

    // Language 2 lacks row 7 and language 3 lacks row 5. The search finishes one language before
    // the next, so with all offered the report is row 7 of language 2 although row 5 is the lower
    // number. The mask 1001 leaves language 2 out, and the gap in language 3 comes up.
    texts[size_t(2) * TEXT_ID_COUNT + 7] = nullptr;
    texts[size_t(3) * TEXT_ID_COUNT + 5] = nullptr;
    EXPECT_EQ(Language::findMissingText(texts, u""), u"String 7 ('x') is missing from language 2.");
    EXPECT_EQ(Language::findMissingText(texts, u"1001"), u"String 5 ('x') is missing from language 3.");
    EXPECT_EQ(Language::findMissingText(texts, u"1"), u"");

    // Without an English text the message names the row by its identifier,
    // and English is checked whatever the mask says.
    texts[size_t(int(TextId::CONFIRM))] = nullptr;
    EXPECT_EQ(Language::findMissingText(texts, u"0"), u"String 443 ('CONFIRM') is missing from language 0.");
}

// The program's own tables are complete, so the refusal is shown on a table
// with one text left out: offered, it ends the program with the message that
// names it; left out of the offer, it passes. Every language offered starts.
TEST(LanguageDeathTest, RefusesToStartWithAnIncompleteOfferedLanguage)
{
    std::vector<const char16_t*> texts(size_t(Language::LANGUAGE_COUNT) * TEXT_ID_COUNT, u"x");
    texts[size_t(Language::HEBREW) * TEXT_ID_COUNT + 9] = nullptr;
    // The call ends the process, so it has to run inside the death test's child. The pattern is a
    // regular expression, which is why the parentheses and full stops are escaped.
    EXPECT_EXIT(Language::refuseMissingText(texts, u""), ::testing::ExitedWithCode(255),
                "Error: String 9 \\('x'\\) is missing from language 6\\.\n Function: "
                ".*Language::refuseMissingText");
    Language::refuseMissingText(texts, u"11111101111");
    // The empty mask offers all languages, so a gap in any of the program's own tables would end
    // the test here.
    const Language everyLanguage(LanguageSettings{u"", -1});
    EXPECT_TRUE(everyLanguage.hasText(Language::HEBREW, TextId::CONFIRM));
}

} // namespace
