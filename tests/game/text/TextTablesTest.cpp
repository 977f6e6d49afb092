/*
 * Checks the table of translated texts and the rule functions that judge it. Tests of the table
 * build a Language, read rows by language index and TextId, and either hand them to textchecks,
 * which returns a list of problems, or compare them with exact strings. Reading by index does not
 * involve the current language, whereas key names, thousands grouping and reading direction follow
 * setLanguage, so the tests of those build the Language with a mask and select a language first.
 * The last tests feed the rule functions small good and bad strings, to show that a broken text
 * really yields a problem.
 */
#include "game/text/TextChecks.h"

#include "engine/base/CodePages.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// Default settings are enough wherever a test passes the language index to getText itself. Tests
// that switch languages with setLanguage give a languageMask instead.
const LanguageSettings englishOnly;

// Joins the problems as UTF-8, one to a line, for failure messages. An empty list gives an empty
// string. The planted-row test also searches the result for an expected message.
std::string describe(const std::vector<std::u16string>& problems)
{
    std::string text;
    for (const std::u16string& problem : problems)
        text += wideToUtf8(problem) + "\n";
    return text;
}

// Looks the code page up by the number that the language's own LANGUAGECODEPAGE row holds as text,
// so a bad row there fails here first.
const CodePage& codePageOf(const Language& language, int index)
{
    const CodePage* page = findCodePage(language.getText(index, TextId::LANGUAGECODEPAGE));
    EXPECT_NE(page, nullptr) << index;
    // EXPECT_NE does not stop the function, and a reference must be returned whatever happens.
    // Falling back to 1252 lets the caller go on and check the remaining rows after the failure is
    // recorded.
    return page ? *page : *findCodePage(1252);
}

// One expected row. The text is a view, which suits the string literals used below; a temporary
// string would be gone once the list's full expression ends.
struct TextCase {
    int language;
    TextId id;
    std::u16string_view text;
};

// Compares by explicit index, so neither setLanguage nor a mask is needed. A mismatch is recorded
// and the loop goes on, so one run reports the other wrong rows too, each with its language number
// and row name.
void expectTexts(const Language& language, std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(language.getText(c.language, c.id), c.text)
            << c.language << " " << wideToUtf8(TEXT_IDENTIFIERS[int(c.id)]);
}

// One expected key name. Small input codes are keyboard scan codes as DirectInput numbers them,
// such as 0x10 for the key that is Q on a US keyboard; the cases from 256 upwards name joystick
// and other inputs.
struct KeyNameCase {
    int language;
    int inputCode;
    std::u16string_view name;
};

// getKeyName takes no language index, so each case has to select its language first. That is why
// the Language is not const here, and why it is left set to the language of the last case: a
// caller that goes on to format something should select its own language again.
void expectKeyNames(Language& language, std::initializer_list<KeyNameCase> cases)
{
    for (const KeyNameCase& c : cases) {
        language.setLanguage(c.language);
        EXPECT_EQ(language.getKeyName(c.inputCode), c.name) << c.language << " " << c.inputCode;
    }
}

// Languages still being translated are checked on the rows they have.
TEST(TextTables, EveryTextKeepsTheRulesOfItsLanguage)
{
    Language language(englishOnly);
    for (int index = 0; index < Language::LANGUAGE_COUNT; ++index) {
        // The page is fetched once for each language, because what counts as a legal character
        // depends on it: U+0416 is fine for Russian in 1251 and wrong for German in 1252.
        const CodePage& page = codePageOf(language, index);
        for (int id = 0; id < TEXT_ID_COUNT; ++id) {
            // A row not yet written is skipped and not reported. Whether a language has enough
            // rows is a separate question, put by isComplete below.
            if (!language.hasText(index, TextId(id)))
                continue;
            std::vector<std::u16string> problems = textchecks::checkText(TextId(id), language.getText(index, TextId(id)), page);
            // The failure names the language number and the row's identifier before the problems,
            // since a text alone would not show which of the rows it came from.
            EXPECT_TRUE(problems.empty()) << "language " << index << ", " << wideToUtf8(TEXT_IDENTIFIERS[id]) << ":\n"
                                          << describe(problems);
        }
    }
}

TEST(TextTables, EnglishBreaksAndHighlightsWhereTranslationsExpectIt)
{
    Language language(englishOnly);
    // The check asks for rows through a callback, so it needs no Language of its own and can be
    // given altered rows. The lambda captures by reference and is used only during this call.
    std::vector<std::u16string> problems =
        textchecks::checkEnglishLayout([&](TextId id) { return std::u16string_view(language.getText(0, id)); });
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// These rows fix what callers rely on: the count and type of the placeholders, the control
// characters drawn as icons, and the {ffff00} and {000001} markers that open and close a
// highlight. The hint with "% damage" is here because printf-style code would read "% d" as a
// conversion with a space flag, so that text must not be treated as a format.
TEST(TextTables, EnglishKeepsTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    expectTexts(language, {
        {Language::ENGLISH, TextId::LANGUAGEISOCODE, u"en"},
        {Language::ENGLISH, TextId::LANGUAGECODEPAGE, u"1252"},
        {Language::ENGLISH, TextId::LANGUAGEREADINGORDER, u"LTR"},
        {Language::ENGLISH, TextId::LANGUAGECOMPOSITECHARS, u"Yes"},
        {Language::ENGLISH, TextId::BACK, u"\u0009  Back"},
        {Language::ENGLISH, TextId::NEXT, u"Next  \u000A"},
        {Language::ENGLISH, TextId::UNLOCK, u"\u000E Unlock"},
        {Language::ENGLISH, TextId::ERRORMINVERSIONSERVER,
         u"Server must be at least version %s of the game (it's %.2lf)."},
        {Language::ENGLISH, TextId::UNLOCKABLEPROGRESSINDICATORHINT, u"Shows % damage done for each wave."},
        {Language::ENGLISH, TextId::BUBBLECOVERME, u"Gromlets ahead! \u001E{ffff00}Zad Izav\u001E{000001}, cover me!"},
        {Language::ENGLISH, TextId::TIPMISSILES,
         u"Tip: Collect food items to earn missiles.|Launch missiles with "
         u"\u001E{ffff00}%s\u001E{000001} or \u001E{ffff00}%s\u001E{000001}."},
        {Language::ENGLISH, TextId::STEAM_CREATENEWGAME, u"\u0010 Create new game"},
    });
}

TEST(TextTables, EnglishLeavesReservedRowsEmptyAndListsItsTranslators)
{
    Language language(englishOnly);
    // DIK_NONE is empty in English but not necessarily elsewhere: the German row holds "NICHTS".
    // The other rows in the list are place fillers.
    std::vector<TextId> empty = {TextId::NULL_, TextId::PLACEHOLDER0, TextId::PLACEHOLDER3, TextId::DIK_NONE};
    for (int k = 0; k < 18; ++k)
        empty.push_back(TextId::NETPLACEHOLDER0 + k);
    for (TextId id : empty)
        EXPECT_EQ(std::u16string_view(language.getText(0, id)), u"") << int(id);
    // The credits roll lists a translator line unless it is "--".
    for (int line = 0; line < 20; ++line)
        EXPECT_EQ(language.getText(0, TextId::CREDITS5B1 + line) == std::u16string_view(u"--"), line >= 8) << line;
}

// Wraps one language's rows as the callback that checkLanguage expects. The index is copied but
// the Language is captured by reference, so it must outlive the returned function.
textchecks::TextsOf rowOf(const Language& language, int index)
{
    return [&language, index](TextId id) { return std::u16string_view(language.getText(index, id)); };
}

// Only supplies the answer to "is this row written"; which rows a language must have is decided in
// textchecks.
bool isComplete(const Language& language, int index)
{
    return textchecks::isComplete([&](TextId id) { return language.hasText(index, id); });
}

// Positions in the language table. The languageMask strings below use the same numbers, counted
// from the left: "10000000100" has its ones at 0 and 8, English and Romanian. Moving a language in
// the table means changing both the constant and the masks.
constexpr int FRENCH = 1;
constexpr int GERMAN = 2;
constexpr int ITALIAN = 3;
constexpr int SPANISH = 4;
constexpr int RUSSIAN = 5;
constexpr int HEBREW = Language::HEBREW;
constexpr int GREEK = 7;
constexpr int ROMANIAN = 8;
constexpr int PORTUGUESE = 9;
constexpr int POLISH = 10;

// Every language whose rows are all written is offered, so it must keep the
// rules as a whole, not only row by row.
TEST(TextTables, EveryCompleteLanguageKeepsTheRulesOfALanguage)
{
    Language language(englishOnly);
    // The names are listed so that a lost row is noticed. The loop below passes over incomplete
    // languages, so without this list a language that dropped out would simply no longer be
    // checked, and the test would still succeed.
    for (int index : {Language::ENGLISH, FRENCH, GERMAN, ITALIAN, SPANISH, RUSSIAN, HEBREW, GREEK, ROMANIAN, PORTUGUESE,
                       POLISH})
        EXPECT_TRUE(isComplete(language, index)) << index;
    // Goes through the table and not the list above, so a language whose last row gets written is
    // held to the rules without any change here.
    for (int index = 0; index < Language::LANGUAGE_COUNT; ++index) {
        if (!isComplete(language, index))
            continue;
        // English is passed as the reference, because some rules compare the two: a row may not be
        // empty, for example, where English has a text. English itself is checked against its own
        // rows.
        std::vector<std::u16string> problems = textchecks::checkLanguage(rowOf(language, index), rowOf(language, 0));
        EXPECT_TRUE(problems.empty()) << "language " << index << ":\n" << describe(problems);
    }
}

// Proves that checkLanguage can fail. Each case replaces a single row of an otherwise real
// language and expects a message about that row.
TEST(TextTables, APlantedBadRowIsCaught)
{
    Language language(englishOnly);
    // The problem field is a piece of the expected message, starting with the row's identifier, so
    // a complaint about a different row does not satisfy the case.
    struct Case {
        int language;
        TextId id;
        std::u16string_view text;
        std::string_view problem;
    };
    // The cases cover placeholders, code pages, highlights, icons, empty and reserved rows,
    // credits and the language's own settings. Some show that an exception belongs to one
    // language: Polish may not leave LETTERBOXHINT empty although Romanian and Hebrew do, and
    // French may not leave BONUSNAME4 empty although Hebrew does. Others use letters that belong
    // to a neighbouring page, such as U+0142, which 1250 has and 1251 lacks.
    const Case cases[] = {
        {FRENCH, TextId::TIPFIRE, u"Appuyez sur \u001E{ffff00}%s\u001E{000001} pour tirer.", "TIPFIRE: placeholders"},
        {GERMAN, TextId::UNLOCKED, u"freigeschaltet: %d/%s", "UNLOCKED: placeholders"},
        {FRENCH, TextId::PAUSED, u"Pause %s", "PAUSED: placeholders"},
        {GERMAN, TextId::HELLO, u"Hallo %s\u0416!", "HELLO: U+0416 is not in code page 1252"},
        {FRENCH, TextId::CONFIRM, u"Etes-vous s\u0171r\u00A0?", "CONFIRM: U+0171 is not in code page 1252"},
        {GERMAN, TextId::BUBBLEHARD, u"Puh! \u001E{ffff00}Das war hart!", "BUBBLEHARD: a highlight is left open"},
        {FRENCH, TextId::BACK, u"Retour  \u0002", "BACK: icon character 2"},
        {GERMAN, TextId::PAUSED, u"", "PAUSED: empty where English has a text"},
        {FRENCH, TextId::NETPLACEHOLDER4, u"x", "NETPLACEHOLDER4: a reserved row holds a text"},
        {GERMAN, TextId::CREDITS5B12, u"Jemand (Klingonisch)", "CREDITS5B12: the credits"},
        {FRENCH, TextId::LANGUAGECODEPAGE, u"65001", "LANGUAGECODEPAGE: no fonts"},
        {GERMAN, TextId::LANGUAGEREADINGORDER, u"ltr", "LANGUAGEREADINGORDER: 'ltr'"},
        {RUSSIAN, TextId::WAVEX, u"\u041D\u0430\u043B\u0451\u0442", "WAVEX: placeholders"},
        {RUSSIAN, TextId::SCORE, u"Sc\u00F6re", "SCORE: U+00F6 is not in code page 1251"},
        {RUSSIAN, TextId::HELLO, u"\u041F\u0440\u0438\u0432\u0435\u0442, %s \u0142", "HELLO: U+0142 is not in code page 1251"},
        {POLISH, TextId::FPSTESTFAIL2, u"Potrzeb przynajmniej %d klatek/s.", "FPSTESTFAIL2: placeholders"},
        {POLISH, TextId::LIVES, u"\u0416ycie", "LIVES: U+0416 is not in code page 1250"},
        {POLISH, TextId::CREDITS5B9, u"Kto\u015B (polski)", "CREDITS5B9: the credits"},
        {ROMANIAN, TextId::HELLO, u"Salut, %s\u0219!", "HELLO: U+0219 is not in code page 1250"},
        {ROMANIAN, TextId::CHAPTERX, u"Capitolul", "CHAPTERX: placeholders"},
        {ROMANIAN, TextId::LETTERBOX, u"", "LETTERBOX: empty where English has a text"},
        {POLISH, TextId::LETTERBOXHINT, u"", "LETTERBOXHINT: empty where English has a text"},
        {GREEK, TextId::PLAYERLEFT, u"\u039F \u03C0\u03B1\u03AF\u03BA\u03C4\u03B7\u03C2 \u00AB%d\u00BB", "PLAYERLEFT: placeholders"},
        {HEBREW, TextId::WAVEX, u"\u05DC\u05D2", "WAVEX: placeholders"},
        {HEBREW, TextId::CONNECTEDTO, u"%d\u05DC \u05E8\u05D1\u05D5\u05D7\u05DE", "CONNECTEDTO: placeholders"},
        {HEBREW, TextId::SCORE, u"\u05D3\u05D5\u05E7\u05D9\uFB2A", "SCORE: U+FB2A is not in code page 1255"},
        {HEBREW, TextId::PAUSED, u"", "PAUSED: empty where English has a text"},
        {FRENCH, TextId::BONUSNAME4, u"", "BONUSNAME4: empty where English has a text"},
        {GREEK, TextId::SCORE, u"\u0392\u03B1\u03B8\u03BC\u03BF\u03AF \u0103", "SCORE: U+0103 is not in code page 1253"},
    };
    for (const Case& c : cases) {
        // Lays the bad text over one row and passes the other rows through, so the Language stays
        // unchanged and the cases cannot affect each other. Both branches have to give a
        // u16string_view, hence the explicit conversion of the second.
        auto planted = [&](TextId id) {
            return id == c.id ? c.text : std::u16string_view(language.getText(c.language, id));
        };
        // Runs the check for the whole language and not for the row alone, since rules that
        // compare with English are applied there. For the German "freigeschaltet: %d/%s" the row
        // needs two %d, so the %s must bring up "UNLOCKED: placeholders".
        const std::string problems = describe(textchecks::checkLanguage(planted, rowOf(language, 0)));
        // Looks for the message anywhere in the joined text, because one bad row may break more
        // than one rule. The full text is printed when it is not found.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.problem << " in:\n" << problems;
    }
}

// The texts that code formats, compares or draws with an icon, as the
// translations must hold them.
TEST(TextTables, FrenchAndGermanKeepTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    expectTexts(language, {
        {FRENCH, TextId::LANGUAGENAME, u"Fran\u00E7ais"},
        {FRENCH, TextId::LANGUAGEISOCODE, u"fr"},
        {FRENCH, TextId::LANGUAGECODEPAGE, u"1252"},
        {FRENCH, TextId::THOUSANDSEPARATOR, u" "},
        {FRENCH, TextId::DECIMALSEPARATOR, u","},
        {FRENCH, TextId::BACK, u"\u0009  Retour"},
        {FRENCH, TextId::NEXT, u"Suivant  \u000A"},
        {FRENCH, TextId::CANCEL, u"\u0002  Annuler"},
        {FRENCH, TextId::HELP, u"\u000D  Aide"},
        {FRENCH, TextId::QUIT, u"\u0002  Quitter"},
        {FRENCH, TextId::HELLO, u"Bonjour, %s\u00A0!"},
        {FRENCH, TextId::FPSTESTRESULT, u"Moyenne images / seconde: %.1lf"},
        {FRENCH, TextId::FPSTESTFAIL2, u"Il vous faut au moins %.0lf images / seconde."},
        {FRENCH, TextId::FAILEDWITHCODE, u"Echec, code: %d"},
        {FRENCH, TextId::ERRORREPORTUPLOADING, u"Envoi des informations de l'erreur (%s octets)."},
        {FRENCH, TextId::ERRORMINVERSIONCLIENT, u"Il vous faut au moins la version %s du jeu (vous avez la %.2lf)."},
        {FRENCH, TextId::ERRORMINVERSIONSERVER,
         u"Le serveur doit \u00EAtre au moins de la version %s du jeu (c'est la %.2lf)."},
        {FRENCH, TextId::CONNECTEDTO, u"Connect\u00E9 au %s"},
        {FRENCH, TextId::DISCONNECTEDFROM, u"D\u00E9connect\u00E9 du %s"},
        {FRENCH, TextId::PLAYERJOINED, u"Le joueur '%s' a rejoint la partie."},
        {FRENCH, TextId::PLAYERLEFT, u"Le joueur '%s' a quitt\u00E9 la partie."},
        {FRENCH, TextId::NETMANAGERRECEIVEDERROR, u"Erreur: %s"},
        {FRENCH, TextId::NETMANAGERMATCHEDWITH, u"Connect\u00E9 au: %s"},
        {FRENCH, TextId::NETMANAGERATTEMPTNORESPONSE, u"Tentative %d: pas de r\u00E9ponse."},
        {FRENCH, TextId::UNLOCK, u"\u000E D\u00E9bloquer"},
        {FRENCH, TextId::UNLOCKED, u"D\u00E9bloqu\u00E9: %d/%d"},
        {FRENCH, TextId::CHAPTERX, u"Chapitre %d"},
        {FRENCH, TextId::WAVEX, u"Vague %d"},
        {FRENCH, TextId::BUBBLECRABA, u"\u001E{ffff00}La vache\u001E{000001}\u00A0! C'est quoi, ce truc\u00A0?"},
        {FRENCH, TextId::BUBBLECHEF, u"Chef, j'ai la \u001E{ffff00}dalle\u001E{000001}\u00A0!"},
        {FRENCH, TextId::BUBBLEHARD, u"Vindjiou\u00A0! \u001E{ffff00}Ca\u001E{000001},c'\u00E9tait dur\u00A0!"},
        {FRENCH, TextId::BUBBLEGALAXY1,
         u"Recherche de coordonn\u00E9es pour \u001E{ffff00}Voie Lact\u00E9e\u001E{000001}..."},
        {FRENCH, TextId::TIPCHAT, u"Appuyez sur \u001E{ffff00}%s\u001E{000001} pour chater avec d'autres joueurs"},
        {FRENCH, TextId::TIPFLYAROUND,
         u"Utilisez la souris ou votre clavier (\u001E{ffff00}%s\u001E{000001}, \u001E{ffff00}%s\u001E{000001}, "
         u"\u001E{ffff00}%s\u001E{000001}, \u001E{ffff00}%s\u001E{000001}) pour piloter le vaisseau\u00A0!"},
        {FRENCH, TextId::TIPFIRE,
         u"Appuyez sur \u001E{ffff00}%s\u001E{000001} ou \u001E{ffff00}%s\u001E{000001} pour tirer."},
        {FRENCH, TextId::TIPMISSILES,
         u"Astuce: collectez la nourriture pour gagner des missiles.|Lancez vos missiles avec "
         u"\u001E{ffff00}%s\u001E{000001} ou \u001E{ffff00}%s\u001E{000001}."},
        {FRENCH, TextId::TIPPAUSE,
         u"Astuce: appuyez sur \u001E{ffff00}%s\u001E{000001} pour mettre le jeu en pause|et ainsi vous retrouver "
         u"dans le menu principal."},
        {FRENCH, TextId::TIPSATELLITEFIRE,
         u"Tirez avec vos armes satellites en appuyant sur \u001E{ffff00}%s\u001E{000001} ou "
         u"\u001E{ffff00}%s\u001E{000001}."},
        {FRENCH, TextId::TIPSATELLITEFIREREMINDER,
         u"Astuce: appuyez sur \u001E{ffff00}%s\u001E{000001} ou \u001E{ffff00}%s\u001E{000001} pour tirer avec vos "
         u"armes satellites."},
        {FRENCH, TextId::STEAM_REFRESH, u"\u000B Refresh"},
        {FRENCH, TextId::STEAM_ERRORJOINLOBBY, u"Failed to join lobby: %s."},
        {FRENCH, TextId::ENUMDETAIL1, u"Elev\u00E9s"},
        {FRENCH, TextId::OFF, u"Non"},
        {FRENCH, TextId::DEVICE_TOUCHSCREEN, u"\u00C9cran tactile"},
        {FRENCH, TextId::DIK_M, u",\u00A0?"},
        {FRENCH, TextId::COUNTRYNONE, u"non sp\u00E9cifi\u00E9"},
        {FRENCH, TextId::COUNTRYIR, u"Iran, R\u00E9publique islamique d'"},
        {FRENCH, TextId::COUNTRYST, u"S\u00E3o Tom\u00E9 et Pr\u00EDncipe"},
        {GERMAN, TextId::LANGUAGENAME, u"Deutsch"},
        {GERMAN, TextId::LANGUAGEISOCODE, u"de"},
        {GERMAN, TextId::THOUSANDSEPARATOR, u"."},
        {GERMAN, TextId::BACK, u"\u0009  Zur\u00FCck"},
        {GERMAN, TextId::NEXT, u"Weiter  \u000A"},
        {GERMAN, TextId::CANCEL, u"\u0002  Abbrechen"},
        {GERMAN, TextId::HELP, u"\u000D  Hilfe"},
        {GERMAN, TextId::QUIT, u"\u0002  Beenden"},
        {GERMAN, TextId::HELLO, u"Hallo %s!"},
        {GERMAN, TextId::FPSTESTRESULT, u"Durchschnittliche Bildrate pro Sekunde: %.1lf fps"},
        {GERMAN, TextId::FPSTESTFAIL2, u"Daf\u00FCr sind mindestens %.0lf fps notwendig."},
        {GERMAN, TextId::FAILEDWITHCODE, u"Fehler %d ist aufgetreten."},
        {GERMAN, TextId::ERRORREPORTUPLOADING, u"Fehler beim Hochladen (%s Bytes)."},
        {GERMAN, TextId::ERRORMINVERSIONCLIENT,
         u"Sie ben\u00F6tigen mindestens die Version %s dieses Spiels (Sie haben zurzeit %.2lf)."},
        {GERMAN, TextId::ERRORMINVERSIONSERVER,
         u"Der Server ben\u00F6tigt mindestens die Version %s dieses Spiels (zurzeit l\u00E4uft dort %.2lf)."},
        {GERMAN, TextId::CONNECTEDTO, u"Verbunden mit %s"},
        {GERMAN, TextId::DISCONNECTEDFROM, u"Getrennt von %s"},
        {GERMAN, TextId::PLAYERJOINED, u"Spieler '%s' ist mit eingestiegen."},
        {GERMAN, TextId::PLAYERLEFT, u"Spieler '%s' hat das Spiel verlassen."},
        {GERMAN, TextId::NETMANAGERRECEIVEDERROR, u"Fehler: %s"},
        {GERMAN, TextId::NETMANAGERMATCHEDWITH, u"Verbunden mit %s"},
        {GERMAN, TextId::NETMANAGERATTEMPTNORESPONSE, u"%d. Versuch: Keine Antwort."},
        {GERMAN, TextId::UNLOCK, u"\u000E freischalten"},
        {GERMAN, TextId::UNLOCKED, u"freigeschaltet: %d/%d"},
        {GERMAN, TextId::CHAPTERX, u"Kapitel %d"},
        {GERMAN, TextId::WAVEX, u"Welle %d"},
        {GERMAN, TextId::BUBBLECRABA,
         u"\u001E{ffff00}Ach du dickes Ei!\u001E{000001}, was ist das f\u00FCr ein Ding?"},
        {GERMAN, TextId::BUBBLECHEF, u"Es wird Zeit! Ich bin \u001E{ffff00}ausgehungert\u001E{000001}!"},
        {GERMAN, TextId::BUBBLEHARD, u"Puh! \u001E{ffff00}Das\u001E{000001} war hart!"},
        {GERMAN, TextId::BUBBLEGALAXY1, u"Suche nach Wegweisern zur \u001E{ffff00}Milchstra\u00DFe\u001E{000001}..."},
        {GERMAN, TextId::TIPCHAT,
         u"Dr\u00FCcken Sie \u001E{ffff00}%s\u001E{000001}, um mit anderen Spielern zu chatten"},
        {GERMAN, TextId::TIPFLYAROUND,
         u"Benutzen Sie Maus oder Tastatur (\u001E{ffff00}%s\u001E{000001}, \u001E{ffff00}%s\u001E{000001}, "
         u"\u001E{ffff00}%s\u001E{000001}, \u001E{ffff00}%s\u001E{000001}), um umherzufliegen!"},
        {GERMAN, TextId::TIPFIRE,
         u"Dr\u00FCcken Sie \u001E{ffff00}%s\u001E{000001} oder \u001E{ffff00}%s\u001E{000001} um das Feuer zu "
         u"er\u00F6ffnen."},
        {GERMAN, TextId::TIPMISSILES,
         u"Tipp: Sammeln Sie Lebensmittel um Rakten zu erhalten.|Schie\u00DFen Sie die Raktene mit "
         u"\u001E{ffff00}%s\u001E{000001} oder \u001E{ffff00}%s\u001E{000001} ab."},
        {GERMAN, TextId::TIPPAUSE,
         u"Tipp: Dr\u00FCcken Sie \u001E{ffff00}%s\u001E{000001} f\u00FCr Pause und um das "
         u"Spielemen\u00FC anzuzeigen."},
        {GERMAN, TextId::TIPSATELLITEFIRE,
         u"Schie\u00DFen Sie die Zusatzwaffen mit \u001E{ffff00}%s\u001E{000001} oder "
         u"\u001E{ffff00}%s\u001E{000001} ab."},
        {GERMAN, TextId::TIPSATELLITEFIREREMINDER,
         u"Tipp: Dr\u00FCcken Sie \u001E{ffff00}%s\u001E{000001} oder \u001E{ffff00}%s\u001E{000001} um Ihre "
         u"Zusatzwaffen abzufeuern."},
        {GERMAN, TextId::STEAM_CREATENEWGAME, u"\u0010 Create new game"},
        {GERMAN, TextId::STEAM_ERRORCREATELOBBY, u"Failed to create lobby: %s."},
        {GERMAN, TextId::CONTROLSEMERGENCYCOMBO, u"Strg+Alt+X"},
        {GERMAN, TextId::SATELLITENAME3, u"Interkontinentalrakete"},
        {GERMAN, TextId::DIK_NONE, u"NICHTS"},
        {GERMAN, TextId::COUNTRYNONE, u"keine Angabe"},
        {GERMAN, TextId::COUNTRYKR, u"Korea, S\u00FCd-"},
        {GERMAN, TextId::COUNTRYUS, u"Vereinigte Staaten von Amerika / USA"},
    });
}

TEST(TextTables, FrenchAndGermanNameTheirKeysAndGroupTheirThousands)
{
    // The three ones stand for indexes 0, 1 and 2: English, French and German. The test selects
    // the last two with setLanguage.
    Language language(LanguageSettings{.languageMask = u"111"});
    // The same key carries different names by layout: 0x10 is A in French, and German swaps Z and
    // Y at 0x15 and 0x2C. Code 84 has no name, so the language's word for unknown is joined to the
    // number. Code 320 shows the joystick form, a device number in brackets followed by the name
    // of button 0.
    expectKeyNames(language, {
        {FRENCH, 0x10, u"A"},   {FRENCH, 0x32, u",\u00A0?"}, {FRENCH, 84, u"INCONNUE-84"},
        {FRENCH, 320, u"(2) MANETTEBTN0"}, {GERMAN, 0x15, u"Z"}, {GERMAN, 0x2C, u"Y"},
        {GERMAN, 0x0C, u"ESZETT"}, {GERMAN, 84, u"UNBEKANNT-84"}, {GERMAN, 320, u"(2) JOY-KNOPF0"},
    });
    // The helper left the Language on German, the language of its last case, so French must be
    // selected before anything is formatted.
    language.setLanguage(FRENCH);
    EXPECT_EQ(language.formatThousands(123456), u"123 456");
    // The byte count goes in as text, because the row holds %s and formatThousands has already put
    // in the separators. getText without an index reads the current language.
    EXPECT_EQ(formatString(language.getText(TextId::ERRORREPORTUPLOADING), language.formatThousands(123456)),
              u"Envoi des informations de l'erreur (123 456 octets).");
    // 59.94 with %.1lf gives 59.9. The decimal point stays a full stop although the French
    // DECIMALSEPARATOR row is a comma, so formatString does not consult that row.
    EXPECT_EQ(formatString(language.getText(TextId::FPSTESTRESULT), 59.94), u"Moyenne images / seconde: 59.9");
    language.setLanguage(GERMAN);
    EXPECT_EQ(language.formatThousands(1234567), u"1.234.567");
    // The required version is passed as text and shown as given, while the running version is a
    // number that %.2lf pads from 4.2 to 4.20. The arguments must follow the order of the
    // placeholders.
    EXPECT_EQ(formatString(language.getText(TextId::ERRORMINVERSIONCLIENT), std::u16string(u"4.22"), 4.2),
              u"Sie ben\u00F6tigen mindestens die Version 4.22 dieses Spiels (Sie haben zurzeit 4.20).");
}

// The texts that code formats, compares or draws with an icon, and the rows
// whose wording these two languages fix (quirks included).
TEST(TextTables, RussianAndPolishKeepTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    // An icon need not come first: the Russian UNLOCK has it after the word, with a space at the
    // end that belongs to the text. The Russian OK is written with Cyrillic letters that look like
    // the Latin ones, so retyping it on a Latin keyboard would break the match. Double spaces, as
    // in the Polish FAILEDWITHCODE, count as well.
    expectTexts(language, {
        {RUSSIAN, TextId::LANGUAGENAME, u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A"},
        {RUSSIAN, TextId::LANGUAGEISOCODE, u"ru"},
        {RUSSIAN, TextId::LANGUAGECODEPAGE, u"1251"},
        {RUSSIAN, TextId::LANGUAGECOMPOSITECHARS, u"No"},
        {RUSSIAN, TextId::THOUSANDSEPARATOR, u" "},
        {RUSSIAN, TextId::DECIMALSEPARATOR, u","},
        {RUSSIAN, TextId::DIK_JOYUP, u"\u0414\u0436\u043E\u0439\u0441\u0442\u0438\u043A \u0005"},
        {RUSSIAN, TextId::DIK_RCONTROL, u"Right Control"},
        {RUSSIAN, TextId::DIK_MOUSEBUTTON0, u"MOUSEBUTTON0"},
        {RUSSIAN, TextId::OK, u"\u041E\u041A"},
        {RUSSIAN, TextId::NO, u"\u0428\u0443\u0442\u043A\u0430!"},
        {RUSSIAN, TextId::BACK, u"\u0009 \u041E\u0431\u0440\u0430\u0442\u043D\u043E"},
        {RUSSIAN, TextId::NEXT, u"\u0414\u0430\u043B\u044C\u0448\u0435 \u000A"},
        {RUSSIAN, TextId::CANCEL, u"\u0002 \u041E\u0442\u043C\u0435\u043D\u0430"},
        {RUSSIAN, TextId::HELP, u"\u000D \u0421\u043F\u0440\u0430\u0432\u043A\u0430"},
        {RUSSIAN, TextId::QUIT, u"\u0002 \u0412\u044B\u0445\u043E\u0434"},
        {RUSSIAN, TextId::UNLOCK, u"\u041A\u0443\u043F\u0438\u0442\u044C \u000E "},
        {RUSSIAN, TextId::CONTROLSEMERGENCYCOMBO, u"Ctrl+Alt+X"},
        {RUSSIAN, TextId::ENUMCONTROLSMOUSEBUTTON0, u"Left-Click"},
        {RUSSIAN, TextId::MUTEAUDIO, u"Mute audio"},
        {RUSSIAN, TextId::SCORE, u"\u0421\u0447\u0451\u0442"},
        {RUSSIAN, TextId::RESUME, u"\u0412 \u0431\u043E\u0439!"},
        {RUSSIAN, TextId::QUITGAME, u"\u0411\u0435\u043D\u0437\u0438\u043D \u043A\u043E\u043D\u0447\u0438\u043B\u0441\u044F"},
        {RUSSIAN, TextId::WEAPONNAME0, u"\u041A\u0440\u0430\u0441\u043D\u044B\u0435 \u043F\u0443\u043B\u044C\u043A\u0438"},
        {RUSSIAN, TextId::CHAPTERX, u"\u0427\u0430\u0441\u0442\u044C %d"},
        {RUSSIAN, TextId::WAVEX, u"\u041D\u0430\u043B\u0451\u0442 %d"},
        {RUSSIAN, TextId::WAVEEXCELLENT, u"\u0417\u044B\u043A\u043E!"},
        {RUSSIAN, TextId::STEAM_REFRESH, u"\u000B Refresh"},
        {RUSSIAN, TextId::COUNTRYCI, u"\u041A\u043E\u0442-\u0434\u2019\u0418\u0432\u0443\u0430\u0440"},
        {POLISH, TextId::LANGUAGENAME, u"Polski"},
        {POLISH, TextId::LANGUAGEISOCODE, u"pl"},
        {POLISH, TextId::LANGUAGECODEPAGE, u"1250"},
        {POLISH, TextId::LANGUAGECOMPOSITECHARS, u"No"},
        {POLISH, TextId::THOUSANDSEPARATOR, u" "},
        {POLISH, TextId::DECIMALSEPARATOR, u","},
        {POLISH, TextId::DIK_RCONTROL, u"Right Contro"},
        {POLISH, TextId::DIK_SYSRQ, u"Pont Scen"},
        {POLISH, TextId::DIK_SPACE, u"Spacja"},
        {POLISH, TextId::BACK, u"\u0009 Wstecz"},
        {POLISH, TextId::NEXT, u"Dalej \u000A"},
        {POLISH, TextId::CANCEL, u"\u0002 Anuluj"},
        {POLISH, TextId::HELP, u"\u000D Pomoc"},
        {POLISH, TextId::QUIT, u"\u0002 Wyj\u015Bcie"},
        {POLISH, TextId::UNLOCK, u"\u000E Odblokuj"},
        {POLISH, TextId::CONNECTED, u"Po\u0142\u0105czono"},
        {POLISH, TextId::STOP, u"Stop"},
        {POLISH, TextId::OFF, u"Wy\u0142"},
        {POLISH, TextId::ENTERYOURNAME, u"Podaj imi\u0119"},
        {POLISH, TextId::NETCONFIGCONNECTION, u"Po\u0142\u0105czenie z Internetem:"},
        {POLISH, TextId::FPSTESTRESULT, u"\u015Arednia liczba klatek/s: %.1lf"},
        {POLISH, TextId::FPSTESTFAIL2, u"Potrzeb przynajmniej %.1lf klatek/s."},
        {POLISH, TextId::FAILEDWITHCODE, u"Niepowodzenie; kod  %d"},
        {POLISH, TextId::UNLOCKED, u"Odblokowane:  %d/%d"},
        {POLISH, TextId::PLAYERJOINED, u"Do\u0142\u0105czy\u0142 gracz '%s'."},
        {POLISH, TextId::PLAYERLEFT, u"Gracz '%s' opu\u015Bci\u0142 gr\u0119."},
        {POLISH, TextId::CONTROLS1, u"Sterowanie - Gracz 1"},
        {POLISH, TextId::ENUMDIFFICULTY0, u"\u017B\u00F3\u0142todzi\u00F3b"},
        {POLISH, TextId::HIGHSCOREWON, u"ZWYCI\u0118STWO"},
        {POLISH, TextId::SATELLITENAME3, u"ICBM"},
        {POLISH, TextId::WAVEX, u"Fala %d"},
        {POLISH, TextId::WAVEEXCELLENT, u"Niezwykle przewspaniale!"},
        {POLISH, TextId::COUNTRYUS, u"Stany Zjednoczone Ameryki P\u0142n."},
        {POLISH, TextId::TIPHEAT, u"Wskaz\u00F3wka: Patrz na wska\u017Anik w g\u00F3rnym lewym rogu|i nie pozwalaj broni si\u0119 przegrza\u0107."},
    });
}

TEST(TextTables, RussianAndPolishNameTheirKeysAndGroupTheirThousands)
{
    // The ones at positions 0, 5 and 10 switch on English, Russian and Polish.
    Language language(LanguageSettings{.languageMask = u"10000100001"});
    // Some names come straight from a DIK_ row: 0x9D is the right control key, and its Polish name
    // is the same "Right Contro" that the test above expects in DIK_RCONTROL. Polish also shows
    // the English word UNKNOWN for code 84, while Russian has its own. Code 304 is a joystick
    // direction, whose name ends in an icon character.
    expectKeyNames(language, {
        {RUSSIAN, 0x10, u"\u0439"},
        {RUSSIAN, 0x35, u"."},
        {RUSSIAN, 0x39, u"\u041F\u0440\u043E\u0431\u0435\u043B"},
        {RUSSIAN, 0x01, u"Esc"},
        {RUSSIAN, 84, u"\u041D\u0435 \u043E\u043F\u043E\u0437\u043D\u0430\u043D-84"},
        {RUSSIAN, 304, u"(2) \u0414\u0436\u043E\u0439\u0441\u0442\u0438\u043A \u0005"},
        {POLISH, 0x10, u"q"},
        {POLISH, 0x9D, u"Right Contro"},
        {POLISH, 84, u"UNKNOWN-84"},
    });
    // Both languages separate thousands with a space. The three numbers cover no separator (999),
    // one (12345) and two (1234567).
    for (int index : {RUSSIAN, POLISH}) {
        language.setLanguage(index);
        EXPECT_FALSE(language.isRightToLeft()) << index;
        EXPECT_EQ(language.formatThousands(12345), u"12 345") << index;
        EXPECT_EQ(language.formatThousands(1234567), u"1 234 567") << index;
        EXPECT_EQ(language.formatThousands(999), u"999") << index;
    }
    // The speed test shows its minimum of 20 with one decimal place in Polish.
    EXPECT_EQ(formatString(language.getText(TextId::FPSTESTFAIL2), 20.0), u"Potrzeb przynajmniej 20.0 klatek/s.");
}

// Romanian keeps the rows whose wording is fixed, its quirks included: marks
// left off, a lower-case letter among capitals, one line where English breaks.
TEST(TextTables, RomanianKeepsTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    // The letters with marks below are the cedilla forms U+015F and U+0163, since code page 1250
    // lacks the comma-below forms U+0219 and U+021B. Replacing them with the modern spelling would
    // fail the code page rule. The empty LETTERBOXHINT is expected, while an empty LETTERBOX is
    // one of the planted faults above.
    expectTexts(language, {
        {ROMANIAN, TextId::LANGUAGENAME, u"Rom\u00E2n\u0103"},
        {ROMANIAN, TextId::LANGUAGEISOCODE, u"ro"},
        {ROMANIAN, TextId::LANGUAGECODEPAGE, u"1250"},
        {ROMANIAN, TextId::LANGUAGECOMPOSITECHARS, u"No"},
        {ROMANIAN, TextId::THOUSANDSEPARATOR, u"."},
        {ROMANIAN, TextId::DECIMALSEPARATOR, u","},
        {ROMANIAN, TextId::DIK_WEBSEARCH, u"CAUTARE WEB"},
        {ROMANIAN, TextId::DIK_RCONTROL, u"Right Control"},
        {ROMANIAN, TextId::CONFIRM, u"Sunte\u0163i sigur?"},
        {ROMANIAN, TextId::BACK, u"\u0009  \u00CEnapoi"},
        {ROMANIAN, TextId::NEXT, u"\u00CEnainte  \u000A"},
        {ROMANIAN, TextId::QUIT, u"\u0002  Ie\u015Fire"},
        {ROMANIAN, TextId::UNLOCK, u"\u000E Deblocare"},
        {ROMANIAN, TextId::DONEDOT, u"Finalizat"},
        {ROMANIAN, TextId::LETTERBOXHINT, u""},
        {ROMANIAN, TextId::MUTEAUDIO, u"Mute audio"},
        {ROMANIAN, TextId::ENUMSENSITIVITY1, u"Scazut"},
        {ROMANIAN, TextId::ENUMDIFFICULTY0, u"Incepator"},
        {ROMANIAN, TextId::CREDITS5B8, u"--"},
        {ROMANIAN, TextId::PING, u"\u00CEnt\u00E2rziere"},
        {ROMANIAN, TextId::SATELLITENAME3, u"ICMB"},
        {ROMANIAN, TextId::SAFEZONE, u"ZONA DE SIGURAN\u0162\u0103"},
        {ROMANIAN, TextId::OVERHEAT, u"SUPRA\u00CENC\u0103LZIT!"},
        {ROMANIAN, TextId::QUITGAME, u"Iesi\u0163i din joc"},
        {ROMANIAN, TextId::CUTSCENEWINGMAN5, u"Unde ai fost? M-ai abandonat!"},
        {ROMANIAN, TextId::CUTSCENEINTRO5X5, u"Ie\u015Fi\u0163i afar\u0103 de acolo, ACUM!"},
        {ROMANIAN, TextId::CUTSCENEWIN2X21, u"...\u001E{ffff00}\u00EEn prezent\u001E{000001}..."},
        {ROMANIAN, TextId::WAVEX, u"Valul %d"},
        {ROMANIAN, TextId::WAVESYSTEMCLEARB, u"Preg\u0103ti\u0163i-v\u0103 de intrarea \u00EEn hyperspa\u0163iu!"},
        {ROMANIAN, TextId::STEAM_REFRESH, u"\u000B Refresh"},
    });
    // The cut-short intro line keeps three lines where English has four.
    const std::u16string_view order = language.getText(ROMANIAN, TextId::CUTSCENEINTRO2X7);
    // The '|' character marks a line break, so a text has one line more than it has marks: two
    // marks make three lines.
    EXPECT_EQ(std::count(order.begin(), order.end(), u'|'), 2);
}

TEST(TextTables, RomanianNamesTheKeysOfItsLayoutAndGroupsThousandsWithAFullStop)
{
    // The ones at positions 0 and 8 switch on English and Romanian.
    Language language(LanguageSettings{.languageMask = u"10000000100"});
    // 0x15 and 0x2C give z and y, swapped against the US layout, and 0x1A, 0x27 and 0x28 give
    // letters with marks where US keyboards have punctuation. 0xC8 is the up arrow, whose whole
    // name is the icon character 5.
    expectKeyNames(language, {
        {ROMANIAN, 0x15, u"z"},
        {ROMANIAN, 0x2C, u"y"},
        {ROMANIAN, 0x1A, u"\u0103"},
        {ROMANIAN, 0x27, u"\u015F"},
        {ROMANIAN, 0x28, u"\u0163"},
        {ROMANIAN, 0xC8, u"\u0005"},
        {ROMANIAN, 84, u"Necunoscut-84"},
    });
    language.setLanguage(ROMANIAN);
    EXPECT_FALSE(language.isRightToLeft());
    // Grouping starts at four digits, so 1100 already gets a separator.
    EXPECT_EQ(language.formatThousands(1100), u"1.100");
    EXPECT_EQ(language.formatThousands(1234567), u"1.234.567");
}

// Hebrew is stored in display order: read from the right, with the icons at
// the right end, sentence marks at the left end, the placeholders in the
// callers' order and the rows of other scripts as English has them.
TEST(TextTables, HebrewKeepsTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    // The first stored character is the leftmost on screen. The language's own name therefore
    // starts with its last letter, U+05EA, and ends with its first, U+05E2. Placeholders and
    // digits are not reversed: "%s" stays in that order even next to Hebrew letters. BACK and NEXT
    // trade their icons, so BACK ends with U+000A where English begins with U+0009. Unlike
    // English, the rows CREDITS5B9 and BONUSNAME4 are empty here.
    expectTexts(language, {
        {HEBREW, TextId::LANGUAGENAME, u"\u05EA\u05D9\u05E8\u05D1\u05E2"},
        {HEBREW, TextId::LANGUAGEISOCODE, u"he"},
        {HEBREW, TextId::LANGUAGECODEPAGE, u"1255"},
        {HEBREW, TextId::LANGUAGEREADINGORDER, u"RTL"},
        {HEBREW, TextId::LANGUAGECOMPOSITECHARS, u"No"},
        {HEBREW, TextId::THOUSANDSEPARATOR, u","},
        {HEBREW, TextId::DECIMALSEPARATOR, u"."},
        {HEBREW, TextId::DIK_UNKNOWN, u""},
        {HEBREW, TextId::DIK_SPACE, u"\u05D7\u05D5\u05D5\u05E8"},
        {HEBREW, TextId::DIK_JOYBUTTON10, u"10 \u05E7\u05D9\u05D8\u05E1\u05D9\u05D5'\u05D2 \u05E8\u05D5\u05EA\u05E4\u05DB"},
        {HEBREW, TextId::CONFIRM, u"?\u05D7\u05D5\u05D8\u05D1"},
        {HEBREW, TextId::OFF, u"\u05D9\u05D5\u05D1\u05DB"},
        {HEBREW, TextId::ON, u"\u05DC\u05D9\u05E2\u05E4"},
        {HEBREW, TextId::BACK, u"\u05D4\u05E8\u05D5\u05D7\u05D0 \u000A"},
        {HEBREW, TextId::NEXT, u"\u0009 \u05D4\u05DE\u05D9\u05D3\u05E7"},
        {HEBREW, TextId::QUIT, u"\u05D4\u05D0\u05D9\u05E6\u05D9 \u0002"},
        {HEBREW, TextId::UNLOCK, u"\u05D5\u05D7\u05EA\u05E4\u05E0\u05E9 \u05DD\u05D9\u05D8\u05D9\u05E8\u05E4 \u000E"},
        {HEBREW, TextId::LETTERBOX, u"Letterbox"},
        {HEBREW, TextId::LETTERBOXHINT, u""},
        {HEBREW, TextId::CONTROLSEMERGENCYCOMBO, u"Ctrl+Alt+X"},
        {HEBREW, TextId::ENUMNETCONNECTIONTYPE2, u"ADSL / \u05DD\u05D9\u05DC\u05D1\u05DB"},
        {HEBREW, TextId::ENUMDIFFICULTY1, u"\u05E7\u05D9\u05E0\u05DE\"\u05D6\u05E4"},
        {HEBREW, TextId::CONNECTEDTO, u"%s\u05DC \u05E8\u05D1\u05D5\u05D7\u05DE"},
        {HEBREW, TextId::DISCONNECTEDFROM, u"%s\u05DE \u05E7\u05EA\u05D5\u05E0"},
        {HEBREW, TextId::CREDITS5B2, u"Rene Hallmann (German)"},
        {HEBREW, TextId::CREDITS5B6, u"(\u05EA\u05D9\u05E8\u05D1\u05E2) Noa Ben-Ezra"},
        {HEBREW, TextId::CREDITS5B9, u""},
        {HEBREW, TextId::BONUSNAME4, u""},
        {HEBREW, TextId::DANGERZONE, u"\u05DF \u05DB \u05D5 \u05E1 \u05DE   \u05E8 \u05D5 \u05D6 \u05D0"},
        {HEBREW, TextId::OVERHEAT, u"\u05E8 \u05EA \u05D9    \u05EA \u05D5 \u05DE \u05DE \u05D7 \u05EA \u05D4"},
        {HEBREW, TextId::CUTSCENEZADIZAVLEAVES43, u"!..."},
        {HEBREW, TextId::CUTSCENESPACEBURGER10, u""},
        {HEBREW, TextId::CHAPTERX, u"%d \u05E7\u05DC\u05D7"},
        {HEBREW, TextId::WAVEX, u"%d \u05DC\u05D2"},
        {HEBREW, TextId::GAMEOVER, u"!\u05E8\u05DE\u05D2\u05E0 \u05E7\u05D7\u05E9\u05DE\u05D4"},
        {HEBREW, TextId::STEAM_REFRESH, u"\u000B Refresh"},
        {HEBREW, TextId::ENUMCONTROLMETHOD1DESC,
         u"and your spaceship copies the movement.|Drag your finger anywhere on the screen"},
    });
    // The running version comes first in reading order, so it stands right
    // of the required one, with its comma on its right.
    const std::u16string client = language.getText(HEBREW, TextId::ERRORMINVERSIONCLIENT);
    // Stored order is left to right, so "%s" must be found at a smaller position than "%.2lf,".
    // That is also the order in which callers pass the two values, the text before the number. The
    // comma in the search string ties it to the side of the number that the comma must be on.
    EXPECT_LT(client.find(u"%s"), client.find(u"%.2lf,"));
}

// Every text keeps the English line breaks and highlights, but for the few
// that Hebrew joins into one wrapped line or leaves plain.
TEST(TextTables, HebrewBreaksAndHighlightsWhereEnglishDoesButForItsOwnFew)
{
    Language language(englishOnly);
    // Rows in which Hebrew has no '|' at all, whatever English has. They are held to exactly zero,
    // so a single break left in one of them fails.
    const std::set<TextId> joined = {TextId::NETGAMESUNAVAILABLE, TextId::CUTSCENEINTRO1X2, TextId::CUTSCENEWINGMAN10,
                                     TextId::CUTSCENEBURGERHQ19, TextId::CUTSCENEBURGERHQ21, TextId::TIPAUTOFIRE};
    // Rows in which Hebrew drops the highlight. Their line breaks are still compared with English.
    const std::set<TextId> plain = {TextId::CUTSCENEBURGERHQ9, TextId::CUTSCENEBURGERHQ10};
    // Counts by searching again from one position after each hit. That could count overlapping
    // matches, but neither search string used here can overlap itself: one is a single character,
    // and the other has U+001E only at its start.
    const auto count = [](std::u16string_view text, std::u16string_view what) {
        size_t found = 0;
        for (size_t at = text.find(what); at != std::u16string_view::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    };
    // Visits each row of the table, empty ones included. A row that Hebrew leaves empty passes
    // only if English has no breaks or highlights there, or if it is in the matching list above.
    for (int number = 0; number < TEXT_ID_COUNT; ++number) {
        const TextId id = TextId(number);
        const std::u16string_view english = language.getText(Language::ENGLISH, id);
        const std::u16string_view hebrew = language.getText(HEBREW, id);
        const std::string name = wideToUtf8(TEXT_IDENTIFIERS[number]);
        EXPECT_EQ(count(hebrew, u"|"), joined.contains(id) ? 0 : count(english, u"|")) << name;
        // Only opening markers are counted. That each is closed again is left to the colour marker
        // rule, which the test of complete languages applies to Hebrew too.
        EXPECT_EQ(count(hebrew, u"\u001E{ffff00}"), plain.contains(id) ? 0 : count(english, u"\u001E{ffff00}"))
            << name;
    }
}

TEST(TextTables, HebrewReadsRightToLeftAndNamesTheKeysOfItsLayout)
{
    // The ones at positions 0 and 6 switch on English and Hebrew. English is needed at the end of
    // the test.
    Language language(LanguageSettings{.languageMask = u"10000010000"});
    // Code 84 gives just "-84", because the word for unknown comes from a row that is empty in
    // Hebrew, as the DIK_UNKNOWN case above expects. The device number in "(1)" stays at the left
    // end although the words beside it are stored in display order.
    expectKeyNames(language, {
        {HEBREW, 0x10, u"/"},
        {HEBREW, 0x12, u"\u05E7"},
        {HEBREW, 0x1E, u"\u05E9"},
        {HEBREW, 0x33, u"\u05EA"},
        {HEBREW, 0x39, u"\u05D7\u05D5\u05D5\u05E8"},
        {HEBREW, 84, u"-84"},
        {HEBREW, 256, u"(1) \u05E7\u05D9\u05D8\u05E1\u05D9\u05D5'\u05D2\u05D1 \u05D4\u05DC\u05E2\u05DE\u05DC \u05E8\u05D5\u05EA\u05E4\u05DB"},
        {HEBREW, 448, u"\u05D4\u05DC\u05E2\u05DE\u05DC \u05E8\u05D1\u05DB\u05E2"},
    });
    language.setLanguage(HEBREW);
    EXPECT_TRUE(language.isRightToLeft());
    // The %d stands at the left end of the stored text, so the number comes out there. Its digits
    // are not reversed: 12 stays 12.
    EXPECT_EQ(formatString(language.getText(TextId::WAVEX), 12), u"12 \u05DC\u05D2");
    EXPECT_EQ(language.formatThousands(1234567), u"1,234,567");
    // Switching back shows that the reading direction follows the current language and is not
    // fixed when the Language is built.
    language.setLanguage(Language::ENGLISH);
    EXPECT_FALSE(language.isRightToLeft());
}

// Greek asks with a semicolon, quotes with guillemets, writes capitals
// without accents and draws icons beside the direction names.
TEST(TextTables, GreekKeepsTheTextsThatCodeFormatsOrCompares)
{
    Language language(englishOnly);
    // OK is written with the Greek letters U+039F and U+039A, which only look like the Latin ones.
    // CANCEL ends in a space that is part of the text. The placeholder in PLAYERJOINED stands
    // between guillemets where French and German use plain apostrophes, but it is still %s, as the
    // caller needs.
    expectTexts(language, {
        {GREEK, TextId::LANGUAGENAME, u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"},
        {GREEK, TextId::LANGUAGEISOCODE, u"el"},
        {GREEK, TextId::LANGUAGECODEPAGE, u"1253"},
        {GREEK, TextId::LANGUAGECOMPOSITECHARS, u"No"},
        {GREEK, TextId::THOUSANDSEPARATOR, u"."},
        {GREEK, TextId::DECIMALSEPARATOR, u","},
        {GREEK, TextId::DIK_JOYUP, u"JOY \u0005"},
        {GREEK, TextId::DIK_LCONTROL, u"\u0391\u03C1\u03B9\u03C3\u03C4\u03B5\u03C1\u03CC Ctrl"},
        {GREEK, TextId::CONFIRM, u"\u0395\u03AF\u03C3\u03C4\u03B5 \u03C3\u03AF\u03B3\u03BF\u03C5\u03C1\u03BF\u03B9;"},
        {GREEK, TextId::OK, u"\u039F\u039A"},
        {GREEK, TextId::BACK, u"\u0009 \u03A0\u03AF\u03C3\u03C9"},
        {GREEK, TextId::CANCEL, u"\u0002 \u0386\u03BA\u03C5\u03C1\u03BF "},
        {GREEK, TextId::UNLOCK, u"\u000E \u039E\u03B5\u03BA\u03BB\u03B5\u03AF\u03B4\u03C9\u03BC\u03B1"},
        {GREEK, TextId::PLAYERJOINED, u"\u039F \u03C0\u03B1\u03AF\u03BA\u03C4\u03B7\u03C2 \u00AB%s\u00BB \u03C3\u03C5\u03BD\u03B4\u03AD\u03B8\u03B7\u03BA\u03B5."},
        {GREEK, TextId::NETMANAGERPLAY, u"\u0388\u03BD\u03B1\u03C1\u03BE\u03B7 \u03C0\u03B1\u03B9\u03C7\u03BD\u03B9\u03B4\u03B9\u03BF\u03CD!"},
        {GREEK, TextId::PING, u"Ping"},
        {GREEK, TextId::DANGERZONE, u"\u0395\u03A0\u0399\u039A\u0399\u039D\u0394\u03A5\u039D\u0397 \u0396\u03A9\u039D\u0397!"},
        {GREEK, TextId::WAVEX, u"\u039A\u03CD\u03BC\u03B1 %d"},
        {GREEK, TextId::CUTSCENEWINGMAN27, u"\u039A\u03B1\u03B9 \u001E{ffff00}\u03B5\u03AF\u03BD\u03B1\u03B9\u001E{000001} \u03C3\u03BF\u03B2\u03B1\u03C1\u03AC!"},
        {GREEK, TextId::CUTSCENEBURGERHQ21, u"\u0393\u03C1\u03AE\u03B3\u03BF\u03C1\u03B1! \u039E\u03C9\u03C0\u03AF\u03C3\u03C9 \u03C4\u03BF\u03C5!"},
        {GREEK, TextId::CREDITS5B2, u"Rene Hallmann (German)"},
        {GREEK, TextId::STEAM_REFRESH, u"\u000B Refresh"},
    });
}

TEST(TextTables, GreekNamesTheKeysOfItsLayoutAndGroupsThousandsWithAFullStop)
{
    // The ones at positions 0 and 7 switch on English and Greek.
    Language language(LanguageSettings{.languageMask = u"10000001000"});
    // 0x10 is the semicolon, which is the Greek question mark, and 0x11 the form of sigma used at
    // the end of a word. The accent key 0x27 is named by a word and not by its mark. 0x1D is the
    // left control key and shows the text of the DIK_LCONTROL row.
    expectKeyNames(language, {
        {GREEK, 0x10, u";"},
        {GREEK, 0x11, u"\u03C2"},
        {GREEK, 0x27, u"\u03C4\u03CC\u03BD\u03BF\u03C2"},
        {GREEK, 0x1D, u"\u0391\u03C1\u03B9\u03C3\u03C4\u03B5\u03C1\u03CC Ctrl"},
        {GREEK, 84, u"\u0386\u03B3\u03BD\u03C9\u03C3\u03C4\u03BF-84"},
    });
    language.setLanguage(GREEK);
    EXPECT_FALSE(language.isRightToLeft());
    // The same full stop as in German and Romanian. 999 is too short to be split, 123456 takes one
    // separator and 2500000 takes two.
    EXPECT_EQ(language.formatThousands(123456), u"123.456");
    EXPECT_EQ(language.formatThousands(2500000), u"2.500.000");
    EXPECT_EQ(language.formatThousands(999), u"999");
}

// Rows that a translation keeps in English hold the English text itself,
// and the English rows hold what the translations quote as the English.
TEST(TextTables, RowsKeptInEnglishHoldTheEnglishText)
{
    Language language(englishOnly);
    // These English texts are spelled out because the comparisons below only show that two rows
    // are equal. If an English row changed together with its copies, those would still pass.
    expectTexts(language, {
        {Language::ENGLISH, TextId::ENUMNETCONNECTIONTYPE0, u"Dial-up (56k)"},
        {Language::ENGLISH, TextId::ENUMNETCONNECTIONTYPE2, u"Cable/ADSL"},
        {Language::ENGLISH, TextId::ENUMNETCONNECTIONTYPE3, u"T1/LAN"},
        {Language::ENGLISH, TextId::CUTSCENEZADIZAVLEAVES43, u"...!"},
        {Language::ENGLISH, TextId::IOS_GAMECENTER, u"Game Center"},
        {Language::ENGLISH, TextId::IOS_ENUMSENSITIVITY1, u"Standard"},
        {Language::ENGLISH, TextId::STEAM_LOBBYBROWSER, u"Game Browser"},
        {Language::ENGLISH, TextId::STEAM_PRESENSEMULTIPLAYER, u"Playing multi-player."},
    });
    // The rows are given as plain numbers, which are positions in TextId. Adding or removing an
    // identifier before one of them moves the number to a different row, so the lists must then be
    // renumbered.
    const struct {
        int language;
        std::vector<int> ids;
    } kept[] = {
        {ITALIAN, {573, 575, 1194, 1195, 1196, 1218, 1228, 1285, 1433, 1434, 1437, 1642, 1663}},
        {SPANISH, {574, 575, 1228, 1642}},
        {RUSSIAN, {572, 573, 574, 575}},
        {HEBREW, {573, 575, 1642, 1663}},
        {GREEK, {573, 1285, 1642}},
        {ROMANIAN, {572, 573, 575, 1196, 1228, 1285, 1433, 1434, 1437, 1642, 1663}},
        {PORTUGUESE, {572, 575, 1195, 1196, 1218, 1228, 1434, 1437, 1642, 1663}},
        {POLISH, {300, 350, 406, 573, 575, 1285}},
    };
    for (const auto& row : kept) {
        // Compares with the English row of the same table and not with a literal, so an edit to
        // one of these English texts has to be made in the listed languages as well. The failure
        // message turns the number back into the row's identifier.
        for (int id : row.ids)
            EXPECT_EQ(std::u16string_view(language.getText(row.language, TextId(id))),
                      std::u16string_view(language.getText(Language::ENGLISH, TextId(id))))
                << row.language << " " << wideToUtf8(TEXT_IDENTIFIERS[id]);
    }
    // French and German are not in this list; their own test checks a few STEAM_ rows by text.
    for (int index : {ITALIAN, SPANISH, RUSSIAN, HEBREW, GREEK, ROMANIAN, PORTUGUESE, POLISH}) {
        // Includes both end rows and takes in whatever lies between them, so an identifier
        // inserted inside this range is expected to stay in English too.
        for (TextId id = TextId::STEAM_LOBBYBROWSER; id <= TextId::STEAM_PRESENSEMULTIPLAYER; id = id + 1)
            EXPECT_EQ(std::u16string_view(language.getText(index, id)),
                      std::u16string_view(language.getText(Language::ENGLISH, id)))
                << index << " " << wideToUtf8(TEXT_IDENTIFIERS[int(id)]);
    }
}

// The credited names with accents that code pages 1251, 1253 and 1255 lack
// are written there with their base letters; Hebrew leaves out the spaces
// that end three English names.
TEST(TextTables, CreditedNamesLoseOnlyTheAccentsThatTheCodePageLacks)
{
    Language language(englishOnly);
    // Replaces letters by position in two parallel strings: U+00E9 is at position 3 of the first,
    // and position 3 of the second is "e". A new accented letter must be added to both at the same
    // place. Characters not found are kept, and the length does not change.
    const auto withoutAccents = [](std::u16string_view text) {
        const std::u16string_view accented = u"\u00E1\u00E3\u00E7\u00E9\u00EA\u00EB\u00F1\u00F3";
        const std::u16string_view base = u"aaceeeno";
        std::u16string plain(text);
        // The loop variable is a reference, so the letters are changed in the copy itself and the
        // view passed in is not touched.
        for (char16_t& unit : plain) {
            if (const size_t at = accented.find(unit); at != std::u16string_view::npos)
                unit = base[at];
        }
        return plain;
    };
    for (const int id : {833, 834, 839, 900, 934, 944, 947, 952, 969}) {
        const std::u16string_view english = language.getText(Language::ENGLISH, TextId(id));
        // Makes sure that the row really holds one of the accented letters. Without this, a wrong
        // row number would compare two plain names and prove nothing. As in the lists above, the
        // numbers depend on the order of TextId.
        EXPECT_NE(withoutAccents(english), english) << id;
        for (int index : {RUSSIAN, HEBREW, GREEK})
            EXPECT_EQ(std::u16string_view(language.getText(index, TextId(id))), withoutAccents(english))
                << index << " " << id;
    }
    for (const int id : {911, 964, 976}) {
        const std::u16string_view english = language.getText(Language::ENGLISH, TextId(id));
        // An ASSERT and not an EXPECT, because the Hebrew comparison below cuts off the last
        // character. If that were not a space, it would remove a letter and the following failures
        // would mislead.
        ASSERT_TRUE(english.ends_with(u' ')) << id;
        // Greek keeps the space at the end and Hebrew loses exactly one character, so the two rows
        // must differ from each other.
        EXPECT_EQ(std::u16string_view(language.getText(GREEK, TextId(id))), english) << id;
        EXPECT_EQ(std::u16string_view(language.getText(HEBREW, TextId(id))), english.substr(0, english.size() - 1))
            << id;
    }
}

TEST(TextChecks, FindPlaceholdersButNotPercentSigns)
{
    using List = std::vector<std::u16string>;
    EXPECT_EQ(textchecks::findPlaceholders(u"Hello, %s!"), List{u"%s"});
    // Placeholders are returned in text order, with their precision, and "%%" is reported like the
    // others. The extra parentheses are needed because the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(textchecks::findPlaceholders(u"%s (you have %.2lf) %d%%"), (List{u"%s", u"%.2lf", u"%d", u"%%"}));
    // A percent sign followed by a space or by the end of the text is plain text. This is what
    // lets a sentence such as "Shows % damage" pass, although "% d" has a meaning to printf.
    EXPECT_EQ(textchecks::findPlaceholders(u"Shows % damage, 90% coins, 100%"), List{});
}

TEST(TextChecks, CatchAWrongPlaceholder)
{
    // HELLO takes exactly one %s, so both a different type and a missing placeholder are refused.
    // UNLOCKED takes two numbers, so a single %d is too few.
    EXPECT_TRUE(textchecks::checkPlaceholders(TextId::HELLO, u"Hello, %s!").empty());
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::HELLO, u"Hello, %d!").empty());
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::HELLO, u"Hello!").empty());
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::UNLOCKED, u"%d").empty());
    // A translation may show the same number with other digits.
    EXPECT_TRUE(textchecks::checkPlaceholders(TextId::FPSTESTFAIL2, u"%.1lf fps").empty());
    // Only the precision may vary. The value passed is a floating-point number, as in the Polish
    // case above with 20.0, so %d would not match it.
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::FPSTESTFAIL2, u"%d fps").empty());
    // A text no code formats must not look like a format.
    EXPECT_FALSE(textchecks::checkPlaceholders(TextId::PAUSED, u"Paused %s").empty());
}

TEST(TextChecks, CatchAnUnpairedColourMarker)
{
    // Text without a marker is fine, and so are several highlights, as long as each one closes
    // before the next opens.
    const std::u16string_view fine[] = {
        u"plain",
        u"\u001E{ffff00}Argh!\u001E{000001} What?",
        u"\u001E{ffff00}a\u001E{000001} and \u001E{ffff00}b\u001E{000001}",
    };
    for (std::u16string_view text : fine)
        EXPECT_TRUE(textchecks::checkColourMarkers(TextId::BUBBLECRABA, text).empty()) << wideToUtf8(text);
    // In order: opened but not closed, closed but not opened, opened twice, a colour that is not
    // hexadecimal, a valid colour that is not the highlight colour, and a marker that ends with
    // the text. The last one requires the check to handle a text that stops before the closing
    // brace.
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
    // The row decides here, not the text: the same highlight across a '|' is refused in a cutscene
    // row and accepted in a tip.
    EXPECT_FALSE(textchecks::checkColourMarkers(TextId::CUTSCENEINTRO2X18, spanningBreak).empty());
    EXPECT_TRUE(textchecks::checkColourMarkers(TextId::TIPZOMBIE, spanningBreak).empty());
}

TEST(TextChecks, CatchIconsWhereNoIconBelongs)
{
    // BACK may use either arrow at either end, which the mirrored Hebrew row needs. U+0002 is
    // refused because it is the icon of CANCEL and QUIT.
    EXPECT_TRUE(textchecks::checkIcons(TextId::BACK, u"\u0009  Back").empty());
    EXPECT_TRUE(textchecks::checkIcons(TextId::BACK, u"Back  \u000A").empty());
    EXPECT_FALSE(textchecks::checkIcons(TextId::BACK, u"\u0002  Back").empty());
    EXPECT_FALSE(textchecks::checkIcons(TextId::PAUSED, u"Paused\u000A").empty());
    // U+001E is a control character like the icons, but it introduces a colour marker, so it must
    // not be reported as an icon.
    EXPECT_TRUE(textchecks::checkIcons(TextId::PAUSED, u"\u001E{ffff00}Paused\u001E{000001}").empty());
}

TEST(TextChecks, CatchACharacterOutsideTheCodePage)
{
    EXPECT_TRUE(textchecks::checkCodePage(u"Fran\u00E7ais \u00A9", *findCodePage(1252)).empty());
    // The same text is judged against two pages: capital omega is missing from 1252 and present in
    // 1253. The result depends on the page passed in and not on the text alone.
    EXPECT_FALSE(textchecks::checkCodePage(u"\u03A9mega", *findCodePage(1252)).empty());
    EXPECT_TRUE(textchecks::checkCodePage(u"\u03A9mega", *findCodePage(1253)).empty());
    // Romanian is written with the cedilla letters of its code page.
    EXPECT_TRUE(textchecks::checkCodePage(u"\u015F\u0163", *findCodePage(1250)).empty());
    // The comma-below letters look almost the same as the cedilla ones but are separate characters
    // that 1250 does not have, so a Romanian text typed with them is caught.
    EXPECT_FALSE(textchecks::checkCodePage(u"\u0219\u021B", *findCodePage(1250)).empty());
}

} // namespace
