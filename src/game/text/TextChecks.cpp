/*
 * Checks the game's texts against what the code expects of them and returns the problems as
 * readable lines, an empty list when there are none. checkText joins the checks that need only one
 * text. checkLanguage tests the header rows, runs checkText over each text id and then compares
 * empty rows and translator credits with English. checkEnglishLayout stands apart and holds the
 * English texts to fixed counts. The tables are keyed by text id or number, so they must be kept
 * in step with the texts.
 */
#include "game/text/TextChecks.h"

#include "engine/base/CodePages.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"

#include <algorithm>
#include <map>

namespace textchecks {

namespace {

constexpr char16_t MARKER = 0x1E;
constexpr std::u16string_view HIGHLIGHT = u"{ffff00}";
constexpr std::u16string_view DEFAULT_COLOUR = u"{000001}";
// Counts the braces and six digits but not the marker character before them, so a whole marker
// takes nine characters.
constexpr size_t MARKER_LENGTH = 8;
constexpr size_t LONGEST_ENGLISH_TEXT = 230;

// The arguments callers pass for each text, in order. A text without a row takes none, so a new
// text with a placeholder needs a row here. The map is built at the first call and shared by later
// ones.
const std::map<TextId, std::vector<std::u16string>>& formatRows()
{
    static const std::map<TextId, std::vector<std::u16string>> rows = {
        {TextId::HELLO, {u"%s"}},
        {TextId::FPSTESTRESULT, {u"%.1lf"}},
        {TextId::FPSTESTFAIL2, {u"%.0lf"}},
        {TextId::FAILEDWITHCODE, {u"%d"}},
        {TextId::ERRORREPORTUPLOADING, {u"%s"}},
        {TextId::ERRORMINVERSIONCLIENT, {u"%s", u"%.2lf"}},
        {TextId::ERRORMINVERSIONSERVER, {u"%s", u"%.2lf"}},
        {TextId::CONNECTEDTO, {u"%s"}},
        {TextId::DISCONNECTEDFROM, {u"%s"}},
        {TextId::PLAYERJOINED, {u"%s"}},
        {TextId::PLAYERLEFT, {u"%s"}},
        {TextId::NETMANAGERRECEIVEDERROR, {u"%s"}},
        {TextId::NETMANAGERMATCHEDWITH, {u"%s"}},
        {TextId::NETMANAGERATTEMPTNORESPONSE, {u"%d"}},
        {TextId::UNLOCKED, {u"%d", u"%d"}},
        {TextId::CHAPTERX, {u"%d"}},
        {TextId::WAVEX, {u"%d"}},
        {TextId::TIPCHAT, {u"%s"}},
        {TextId::TIPFLYAROUND, {u"%s", u"%s", u"%s", u"%s"}},
        {TextId::TIPFIRE, {u"%s", u"%s"}},
        {TextId::TIPMISSILES, {u"%s", u"%s"}},
        {TextId::TIPPAUSE, {u"%s"}},
        {TextId::TIPSATELLITEFIRE, {u"%s", u"%s"}},
        {TextId::TIPSATELLITEFIREREMINDER, {u"%s", u"%s"}},
        {TextId::IOS_TESSAMOLEGAL2, {u"%s", u"%s"}},
        {TextId::STEAM_ERRORCREATELOBBY, {u"%s"}},
        {TextId::STEAM_ERRORJOINLOBBY, {u"%s"}},
    };
    return rows;
}

// The texts that carry an icon, with the icon characters they may use.
const std::map<TextId, std::u16string>& iconRows()
{
    static const std::map<TextId, std::u16string> rows = {
        {TextId::BACK, u"\u0009\u000A"},   {TextId::NEXT, u"\u0009\u000A"},
        {TextId::CANCEL, u"\u0002"},       {TextId::QUIT, u"\u0002"},
        {TextId::HELP, u"\u000D"},         {TextId::UNLOCK, u"\u000E"},
        {TextId::STEAM_REFRESH, u"\u000B"}, {TextId::STEAM_CREATENEWGAME, u"\u0010"},
        {TextId::DIK_UP, u"\u0005"},       {TextId::DIK_DOWN, u"\u0006"},
        {TextId::DIK_LEFT, u"\u0003"},     {TextId::DIK_RIGHT, u"\u0004"},
        {TextId::DIK_JOYUP, u"\u0005"},    {TextId::DIK_JOYDOWN, u"\u0006"},
        {TextId::DIK_JOYLEFT, u"\u0003"},  {TextId::DIK_JOYRIGHT, u"\u0004"},
        {TextId::DIK_MOUSEUP, u"\u0005"},  {TextId::DIK_MOUSEDOWN, u"\u0006"},
        {TextId::DIK_MOUSELEFT, u"\u0003"}, {TextId::DIK_MOUSERIGHT, u"\u0004"},
    };
    return rows;
}

// An empty list reads "none", so that a message still makes sense when a text has no placeholders
// or should have none.
std::u16string join(const std::vector<std::u16string>& parts)
{
    std::u16string joined;
    for (const std::u16string& part : parts)
        joined += (joined.empty() ? u"" : u", ") + part;
    return joined.empty() ? u"none" : joined;
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A highlight takes an opening and a closing marker, hence the half. The division drops an odd
// one: three markers count as one highlight. Whether they pair up is for checkColourMarkers to
// tell.
size_t countHighlights(std::u16string_view text)
{
    return size_t(std::count(text.begin(), text.end(), MARKER)) / 2;
}

bool hasLineBreak(std::u16string_view text)
{
    return text.find(u'|') != std::u16string_view::npos;
}

// The id serves as an index, so the identifier table must keep the order of the enum.
std::u16string identifierOf(TextId id)
{
    return TEXT_IDENTIFIERS[int(id)];
}

constexpr int CREDITS_TRANSLATOR_LINES = 20;
constexpr int NETWORK_PLACEHOLDERS = 18;
constexpr std::u16string_view UNLISTED_CREDIT = u"--";

// Rows in which checkLanguage accepts no text. The placeholder range includes its last id, while
// the network range stops before its end: 18 rows from NETPLACEHOLDER0 on.
bool isReservedRow(TextId id)
{
    return id == TextId::NULL_ || (id >= TextId::PLACEHOLDER0 && id <= TextId::PLACEHOLDER3) ||
           (id >= TextId::NETPLACEHOLDER0 && id < TextId::NETPLACEHOLDER0 + NETWORK_PLACEHOLDERS);
}

// The Romanian table leaves the letterbox hint empty, so that option shows no
// hint in Romanian. Hebrew leaves it empty too, and also: the unknown-key name
// (such a key shows as "-" and its number), the unused translator lines and
// the special thanks filler the credits skip, the two bonus titles no popup
// shows, and the hero's wordless line whose bubble stays blank. Every other
// row English fills must be filled.
bool isLeftEmptyOnPurpose(std::u16string_view isoCode, TextId id)
{
    if (isoCode == u"ro")
        return id == TextId::LETTERBOXHINT;
    if (isoCode != u"he")
        return false;
    // Relies on the translator ids following one another in the enum.
    const bool unusedTranslatorLine = id >= TextId::CREDITS5B9 && id <= TextId::CREDITS5B20;
    return unusedTranslatorLine || id == TextId::DIK_UNKNOWN || id == TextId::LETTERBOXHINT ||
           id == TextId::CREDITS6B || id == TextId::BONUSNAME4 || id == TextId::BONUSNAME13 ||
           id == TextId::CUTSCENESPACEBURGER10;
}

// The credits roll lists a translator line unless it is empty or "--".
bool isListedCredit(std::u16string_view text)
{
    return !text.empty() && text != UNLISTED_CREDIT;
}

// Tests the rows whose values steer the program. The comparison is exact, so "ltr" or "yes" is
// reported just as an empty row is.
std::vector<std::u16string> checkHeader(const TextsOf& texts)
{
    struct Row {
        TextId id;
        std::vector<std::u16string_view> allowed;
    };
    const Row rows[] = {
        {TextId::LANGUAGEREADINGORDER, {u"LTR", u"RTL"}},
        {TextId::LANGUAGECOMPOSITECHARS, {u"Yes", u"No"}},
    };
    std::vector<std::u16string> problems;
    for (const Row& row : rows)
        if (std::find(row.allowed.begin(), row.allowed.end(), texts(row.id)) == row.allowed.end())
            problems.push_back(formatString(u"%s: '%s' is not a value the engine reads", identifierOf(row.id),
                                            std::u16string(texts(row.id))));
    if (texts(TextId::LANGUAGEISOCODE).size() != 2)
        problems.push_back(u"LANGUAGEISOCODE: not a two-letter code");
    if (texts(TextId::THOUSANDSEPARATOR).empty())
        problems.push_back(u"THOUSANDSEPARATOR: empty");
    return problems;
}

} // namespace

// Holds only while the cutscene ids form one unbroken run in the enum; an id inserted between
// these two counts as a story line. checkColourMarkers uses it to choose where a highlight may not
// cross a line break.
bool isStoryLine(TextId id)
{
    return id >= TextId::CUTSCENEINTRO1X1 && id <= TextId::CUTSCENEWIN2X21;
}

// Scans from left to right and returns the placeholders as written, in text order, because the
// order decides which argument each one takes.
std::vector<std::u16string> findPlaceholders(std::u16string_view text)
{
    std::vector<std::u16string> found;
    for (size_t at = 0; at < text.size(); ++at) {
        // A "%" at the end or before a space is plain text, as in "50% off".
        if (text[at] != u'%' || at + 1 >= text.size() || text[at + 1] == u' ')
            continue;
        // Recorded like a placeholder. No row of formatRows lists it, so checkPlaceholders reports
        // a text that holds it. The extra step skips the second sign, which would otherwise start
        // another placeholder: "%%d" gives "%%" alone.
        if (text[at + 1] == u'%') {
            found.emplace_back(u"%%");
            ++at;
            continue;
        }
        // Flags, width and precision are skipped up to the first letter. In "%.1lf" that is the
        // "l" at 3; the length letter moves the end on to the "f" at 4, and five characters are
        // taken.
        size_t end = at + 1;
        while (end < text.size() && !isLetter(text[end]))
            ++end;
        if (end < text.size() && text[end] == u'l')
            ++end;
        // A text that ends before the closing letter, such as "%5", adds nothing.
        if (end < text.size())
            found.emplace_back(text.substr(at, end - at + 1));
        // The loop's own step then moves past the closing letter.
        at = end;
    }
    return found;
}

// An id without a row gives an empty list, which means that the text may hold no placeholder at
// all.
std::vector<std::u16string> expectedPlaceholders(TextId id)
{
    auto row = formatRows().find(id);
    return row == formatRows().end() ? std::vector<std::u16string>{} : row->second;
}

namespace {

// "%.1lf" -> "%lf": what the caller must pass, whatever the flags, width and
// precision; a translation may show a number with other digits than English.
std::u16string argumentType(std::u16string_view placeholder)
{
    // The first sign is put in by hand and skipped in the loop, which keeps letters and any
    // further "%". So "%%" stays "%%" and cannot pass for an argument.
    std::u16string type(1, u'%');
    for (char16_t c : placeholder.substr(1))
        if (isLetter(c) || c == u'%')
            type += c;
    return type;
}

// With both ends given, equal also compares the lengths, so a missing or extra placeholder fails.
// Order counts too: "%d %s" does not match a caller that passes "%s", "%d".
bool takeTheSameArguments(const std::vector<std::u16string>& found, const std::vector<std::u16string>& expected)
{
    return std::equal(found.begin(), found.end(), expected.begin(), expected.end(),
                      [](const std::u16string& a, const std::u16string& b) { return argumentType(a) == argumentType(b); });
}

} // namespace

std::vector<std::u16string> checkPlaceholders(TextId id, std::u16string_view text)
{
    std::vector<std::u16string> found = findPlaceholders(text);
    std::vector<std::u16string> expected = expectedPlaceholders(id);
    if (takeTheSameArguments(found, expected))
        return {};
    return {formatString(u"placeholders %s where callers pass %s", join(found), join(expected))};
}

// Follows the markers with one open flag: a highlight may start only while none is open, and the
// default colour may come only to close one. Highlights therefore cannot nest, and a text must end
// with the flag clear.
std::vector<std::u16string> checkColourMarkers(TextId id, std::u16string_view text)
{
    std::vector<std::u16string> problems;
    bool open = false;
    size_t openedAt = 0;
    for (size_t at = text.find(MARKER); at != std::u16string_view::npos; at = text.find(MARKER, at + 1)) {
        // find returned a position inside the text, so at + 1 is at most its size, where substr
        // gives an empty view instead of throwing. A marker cut short by the end of the text
        // compares unequal and lands in the last branch.
        std::u16string_view marker = text.substr(at + 1, MARKER_LENGTH);
        if (marker == HIGHLIGHT && !open) {
            open = true;
            openedAt = at;
        } else if (marker == DEFAULT_COLOUR && open) {
            open = false;
            // Only the stretch between the two markers is searched, so a break before or after the
            // highlight is allowed.
            if (isStoryLine(id) && hasLineBreak(text.substr(openedAt, at - openedAt)))
                problems.push_back(u"a highlight spans a line break");
        } else {
            problems.push_back(formatString(u"unpaired or unknown colour marker '%s' at %d", std::u16string(marker),
                                            int(at)));
            // After a wrong marker the open flag tells nothing reliable about the rest, so the
            // check stops at the first one.
            return problems;
        }
    }
    if (open)
        problems.push_back(u"a highlight is left open");
    return problems;
}

// Treats each character below 0x20 as an icon, tabs and newlines included, unless the text's row
// lists it. The colour marker lies in that range too and is left to checkColourMarkers.
std::vector<std::u16string> checkIcons(TextId id, std::u16string_view text)
{
    auto row = iconRows().find(id);
    // Both choices outlive the call: the literal and the string in the static map. The view
    // therefore never dangles.
    std::u16string_view allowed = row == iconRows().end() ? u"" : std::u16string_view(row->second);
    std::vector<std::u16string> problems;
    for (char16_t c : text)
        if (c < 0x20 && c != MARKER && allowed.find(c) == std::u16string_view::npos)
            problems.push_back(formatString(u"icon character %d where this text names no such icon", int(c)));
    return problems;
}

// Adds a line for each occurrence, so a foreign character used three times is reported three
// times. It goes by UTF-16 units, so a surrogate pair is looked up as two separate halves.
std::vector<std::u16string> checkCodePage(std::u16string_view text, const CodePage& page)
{
    std::vector<std::u16string> problems;
    for (char16_t c : text)
        if (!page.contains(c))
            problems.push_back(formatString(u"U+%04X is not in code page %d", int(c), page.number));
    return problems;
}

std::vector<std::u16string> checkText(TextId id, std::u16string_view text, const CodePage& page)
{
    std::vector<std::u16string> problems;
    // The braced list fixes the order of the calls and so of the problems, and it lives until the
    // loop ends.
    for (auto& list : {checkPlaceholders(id, text), checkColourMarkers(id, text), checkIcons(id, text),
                       checkCodePage(text, page)})
        problems.insert(problems.end(), list.begin(), list.end());
    return problems;
}

// Asks for the ids from 0 up and stops at the first one without a text.
bool isComplete(const std::function<bool(TextId)>& hasText)
{
    for (int id = 0; id < TEXT_ID_COUNT; ++id)
        if (!hasText(TextId(id)))
            return false;
    return true;
}

std::vector<std::u16string> checkLanguage(const TextsOf& texts, const TextsOf& english)
{
    std::vector<std::u16string> problems = checkHeader(texts);
    const CodePage* page = findCodePage(texts(TextId::LANGUAGECODEPAGE));
    // The checks of single texts need a code page, so without one the report ends here with the
    // header problems and this line.
    if (page == nullptr) {
        problems.push_back(formatString(u"LANGUAGECODEPAGE: no fonts for code page '%s'",
                                        std::u16string(texts(TextId::LANGUAGECODEPAGE))));
        return problems;
    }
    for (int number = 0; number < TEXT_ID_COUNT; ++number) {
        const TextId id = TextId(number);
        const std::u16string_view text = texts(id);
        for (const std::u16string& problem : checkText(id, text, *page))
            problems.push_back(identifierOf(id) + u": " + problem);
        // A reserved row with a text is reported here whatever English holds. An empty row matters
        // only where English has a text and the language is not known to leave it out.
        if (isReservedRow(id) && !text.empty())
            problems.push_back(identifierOf(id) + u": a reserved row holds a text");
        else if (text.empty() && !english(id).empty() && !isLeftEmptyOnPurpose(texts(TextId::LANGUAGEISOCODE), id))
            problems.push_back(identifierOf(id) + u": empty where English has a text");
    }
    // A language credits at least its own translator on the first line, and
    // may leave out the others' lines, but never lists a line English leaves out.
    if (!isListedCredit(texts(TextId::CREDITS5B1)))
        problems.push_back(u"CREDITS5B1: the credits would name no translator");
    // Starts at 1 because the first line was tested above, and runs through the other 19. A line
    // set to "--" counts as left out, the same as an empty one.
    for (int line = 1; line < CREDITS_TRANSLATOR_LINES; ++line) {
        const TextId id = TextId::CREDITS5B1 + line;
        if (isListedCredit(texts(id)) && !isListedCredit(english(id)))
            problems.push_back(identifierOf(id) + u": the credits would list a translator line English leaves out");
    }
    return problems;
}

// Compares the counts both ways: a break or highlight in an unlisted text is reported, and so is
// one missing from a listed text. The keys are positions in TextId, so an id inserted in the
// middle shifts the later ones and their keys have to move with them.
std::vector<std::u16string> checkEnglishLayout(const std::function<std::u16string_view(TextId)>& english)
{
    // Text number and how many line breaks it holds; every other text holds none.
    static const std::map<int, size_t> lineBreaks = {
        {559, 1}, {688, 2}, {1144, 1}, {1145, 1}, {1147, 1}, {1152, 3}, {1153, 1}, {1154, 2}, {1158, 1}, {1182, 1},
        {1190, 1}, {1198, 1}, {1203, 1}, {1407, 1}, {1409, 1}, {1591, 1}, {1595, 1}, {1596, 1}, {1598, 1}, {1599, 1},
        {1601, 1}, {1672, 1}, {1678, 1}, {1679, 1}, {1680, 1}, {1681, 1}, {1682, 1}, {1683, 1},
    };
    // Text number and how many highlights it holds; every other text holds none.
    static const std::map<int, size_t> highlights = {
        {1150, 1}, {1162, 1}, {1163, 1}, {1176, 1}, {1182, 1}, {1184, 1}, {1187, 1}, {1192, 1}, {1203, 1}, {1204, 1},
        {1205, 1}, {1232, 1}, {1237, 1}, {1241, 1}, {1246, 1}, {1247, 1}, {1249, 1}, {1258, 1}, {1262, 2}, {1265, 1},
        {1266, 1}, {1267, 1}, {1269, 1}, {1273, 1}, {1275, 1}, {1277, 1}, {1278, 1}, {1279, 1}, {1281, 1}, {1300, 1},
        {1305, 1}, {1311, 1}, {1315, 1}, {1319, 1}, {1322, 1}, {1327, 1}, {1331, 1}, {1332, 1}, {1340, 1}, {1342, 1},
        {1347, 1}, {1350, 1}, {1356, 1}, {1363, 1}, {1367, 1}, {1376, 1}, {1377, 1}, {1380, 1}, {1381, 1}, {1390, 1},
        {1392, 1}, {1396, 2}, {1397, 1}, {1398, 1}, {1402, 1}, {1404, 1}, {1405, 1}, {1410, 1}, {1411, 1}, {1414, 1},
        {1415, 1}, {1419, 1}, {1420, 1}, {1422, 1}, {1424, 1}, {1426, 1}, {1431, 1}, {1436, 1}, {1438, 1}, {1442, 1},
        {1444, 1}, {1446, 1}, {1454, 1}, {1567, 1}, {1573, 1}, {1574, 1}, {1582, 1}, {1583, 1}, {1592, 1}, {1593, 4},
        {1594, 2}, {1596, 2}, {1604, 1}, {1607, 2}, {1608, 2},
    };
    // A number without an entry stands for zero, which keeps texts without breaks or highlights
    // out of the tables.
    auto expected = [](const std::map<int, size_t>& counts, int number) {
        auto found = counts.find(number);
        return found == counts.end() ? size_t(0) : found->second;
    };

    std::vector<std::u16string> problems;
    for (int number = 0; number < TEXT_ID_COUNT; ++number) {
        TextId id = TextId(number);
        std::u16string_view text = english(id);
        // The length includes the colour markers, so a highlight uses up 18 of the 230 characters.
        // A text of exactly 230 passes.
        if (text.size() > LONGEST_ENGLISH_TEXT)
            problems.push_back(formatString(u"text %s is longer than %d characters", identifierOf(id),
                                            int(LONGEST_ENGLISH_TEXT)));
        size_t breaks = size_t(std::count(text.begin(), text.end(), u'|'));
        if (breaks != expected(lineBreaks, number))
            problems.push_back(formatString(u"text %s breaks %d times, not %d", identifierOf(id), int(breaks),
                                            int(expected(lineBreaks, number))));
        // Text 1593, listed with 4, needs eight markers; with six it would be reported as
        // highlighting 3 times.
        if (countHighlights(text) != expected(highlights, number))
            problems.push_back(formatString(u"text %s highlights %d times, not %d", identifierOf(id),
                                            int(countHighlights(text)), int(expected(highlights, number))));
    }
    return problems;
}

} // namespace textchecks
