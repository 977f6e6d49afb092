#include "game/text/TextChecks.h"

#include "engine/base/CodePages.h"
#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const LanguageSettings englishOnly;

std::string describe(const std::vector<std::u16string>& problems)
{
    std::string text;
    for (const std::u16string& problem : problems)
        text += wideToUtf8(problem) + "\n";
    return text;
}

const CodePage& codePageOf(const Language& language, int index)
{
    const CodePage* page = findCodePage(language.getText(index, TextId::LANGUAGECODEPAGE));
    EXPECT_NE(page, nullptr) << index;
    return page ? *page : *findCodePage(1252);
}

// Languages still being translated are checked on the rows they have.
TEST(TextTables, EveryTextKeepsTheRulesOfItsLanguage)
{
    Language language(englishOnly);
    for (int index = 0; index < Language::LANGUAGE_COUNT; ++index) {
        const CodePage& page = codePageOf(language, index);
        for (int id = 0; id < TEXT_ID_COUNT; ++id) {
            if (!language.hasText(index, TextId(id)))
                continue;
            std::vector<std::u16string> problems = textchecks::checkText(TextId(id), language.getText(index, TextId(id)), page);
            EXPECT_TRUE(problems.empty()) << "language " << index << ", " << wideToUtf8(TEXT_IDENTIFIERS[id]) << ":\n"
                                          << describe(problems);
        }
    }
}

TEST(TextTables, EnglishBreaksAndHighlightsWhereTranslationsExpectIt)
{
    Language language(englishOnly);
    std::vector<std::u16string> problems =
        textchecks::checkEnglishLayout([&](TextId id) { return std::u16string_view(language.getText(0, id)); });
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST(TextTables, EnglishKeepsTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    struct Case {
        TextId id;
        std::u16string_view text;
    };
    const Case cases[] = {
        {TextId::LANGUAGEISOCODE, u"en"},
        {TextId::LANGUAGECODEPAGE, u"1252"},
        {TextId::LANGUAGEREADINGORDER, u"LTR"},
        {TextId::LANGUAGECOMPOSITECHARS, u"Yes"},
        {TextId::BACK, u"\u0009  Back"},
        {TextId::NEXT, u"Next  \u000A"},
        {TextId::UNLOCK, u"\u000E Unlock"},
        {TextId::ERRORMINVERSIONSERVER, u"Server must be at least version %s of the game (it's %.2lf)."},
        {TextId::UNLOCKABLEPROGRESSINDICATORHINT, u"Shows % damage done for each wave."},
        {TextId::BUBBLECOVERME, u"Gromlets ahead! \u001E{ffff00}Zad Izav\u001E{000001}, cover me!"},
        {TextId::TIPMISSILES, u"Tip: Collect food items to earn missiles.|Launch missiles with "
                              u"\u001E{ffff00}%s\u001E{000001} or \u001E{ffff00}%s\u001E{000001}."},
        {TextId::STEAM_CREATENEWGAME, u"\u0010 Create new game"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(language.getText(0, c.id), c.text) << wideToUtf8(TEXT_IDENTIFIERS[int(c.id)]);
}

TEST(TextTables, EnglishLeavesReservedRowsEmptyAndListsItsTranslators)
{
    Language language(englishOnly);
    std::vector<TextId> empty = {TextId::NULL_, TextId::PLACEHOLDER0, TextId::PLACEHOLDER3, TextId::DIK_NONE};
    for (int k = 0; k < 18; ++k)
        empty.push_back(TextId::NETPLACEHOLDER0 + k);
    for (TextId id : empty)
        EXPECT_EQ(std::u16string_view(language.getText(0, id)), u"") << int(id);
    // The credits roll lists a translator line unless it is "--".
    for (int line = 0; line < 20; ++line)
        EXPECT_EQ(language.getText(0, TextId::CREDITS5B1 + line) == std::u16string_view(u"--"), line >= 8) << line;
}

TEST(TextChecks, FindPlaceholdersButNotPercentSigns)
{
    using List = std::vector<std::u16string>;
    EXPECT_EQ(textchecks::findPlaceholders(u"Hello, %s!"), List{u"%s"});
    EXPECT_EQ(textchecks::findPlaceholders(u"%s (you have %.2lf) %d%%"), (List{u"%s", u"%.2lf", u"%d", u"%%"}));
    EXPECT_EQ(textchecks::findPlaceholders(u"Shows % damage, 90% coins, 100%"), List{});
}

TEST(TextChecks, CatchAWrongPlaceholder)
{
    EXPECT_TRUE(textchecks::checkPlaceholders(TextId::HELLO, u"Hello, %s!").empty());
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::HELLO, u"Hello, %d!").empty());
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::HELLO, u"Hello!").empty());
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::UNLOCKED, u"%d").empty());
    // A text no code formats must not look like a format.
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::PAUSED, u"Paused %s").empty());
}

TEST(TextChecks, CatchAnUnpairedColourMarker)
{
    const std::u16string_view fine[] = {
        u"plain",
        u"\u001E{ffff00}Argh!\u001E{000001} What?",
        u"\u001E{ffff00}a\u001E{000001} and \u001E{ffff00}b\u001E{000001}",
    };
    for (std::u16string_view text : fine)
        EXPECT_TRUE(textchecks::checkColourMarkers(TextId::BUBBLECRABA, text).empty()) << wideToUtf8(text);
    const std::u16string_view broken[] = {
        u"\u001E{ffff00}Argh! What?",
        u"Argh!\u001E{000001} What?",
        u"\u001E{ffff00}a\u001E{ffff00}b\u001E{000001}",
        u"\u001E{zzzzzz}a\u001E{000001}",
        u"\u001E{ff0000}a\u001E{000001}",
        u"cut off \u001E{ffff",
    };
    for (std::u16string_view text : broken)
        EXPECT_FALSE(textchecks::checkColourMarkers(TextId::BUBBLECRABA, text).empty()) << wideToUtf8(text);
    // Story lines never break a line inside a highlight.
    std::u16string_view spanningBreak = u"\u001E{ffff00}Zad|Izav\u001E{000001}";
    EXPECT_FALSE(textchecks::checkColourMarkers(TextId::CUTSCENEINTRO2X18, spanningBreak).empty());
    EXPECT_TRUE(textchecks::checkColourMarkers(TextId::TIPZOMBIE, spanningBreak).empty());
}

TEST(TextChecks, CatchIconsWhereNoIconBelongs)
{
    EXPECT_TRUE(textchecks::checkIcons(TextId::BACK, u"\u0009  Back").empty());
    EXPECT_TRUE(textchecks::checkIcons(TextId::BACK, u"Back  \u000A").empty());
    EXPECT_FALSE(textchecks::checkIcons(TextId::BACK, u"\u0002  Back").empty());
    EXPECT_FALSE(textchecks::checkIcons(TextId::PAUSED, u"Paused\u000A").empty());
    EXPECT_TRUE(textchecks::checkIcons(TextId::PAUSED, u"\u001E{ffff00}Paused\u001E{000001}").empty());
}

TEST(TextChecks, CatchACharacterOutsideTheCodePage)
{
    EXPECT_TRUE(textchecks::checkCodePage(u"Fran\u00E7ais \u00A9", *findCodePage(1252)).empty());
    EXPECT_FALSE(textchecks::checkCodePage(u"\u03A9mega", *findCodePage(1252)).empty());
    EXPECT_TRUE(textchecks::checkCodePage(u"\u03A9mega", *findCodePage(1253)).empty());
    // Romanian is written with the cedilla letters of its code page.
    EXPECT_TRUE(textchecks::checkCodePage(u"\u015F\u0163", *findCodePage(1250)).empty());
    EXPECT_FALSE(textchecks::checkCodePage(u"\u0219\u021B", *findCodePage(1250)).empty());
}

} // namespace
