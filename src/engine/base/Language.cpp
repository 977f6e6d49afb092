/*
 * Keeps the texts of all languages in one flat table, language after language, and derives the
 * input names from it. The constructor fills the table, ends the program if an offered language
 * has a gap, and only then builds the key names, which read the table without null checks.
 * setLanguage switches the current language, refreshes the reading direction and key names, and
 * tells the listener last.
 */
#include "engine/base/Language.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"

namespace {

// Joystick n, counted from 0, owns 48 codes from 256 + 48 * n, with directions at +0 to +3 and
// buttons at +16 to +47. The fourth ends at 447, right before the mouse codes 448 to 455, which
// are the last below INPUT_CODE_COUNT.
constexpr int FIRST_JOYSTICK_CODE = 256;
constexpr int JOYSTICK_CODE_STRIDE = 48;
constexpr int JOYSTICK_BUTTON_OFFSET = 16;
constexpr int JOYSTICK_COUNT = 4;
constexpr int JOYSTICK_BUTTON_COUNT = 32;
constexpr int FIRST_MOUSE_CODE = 448;
constexpr int MOUSE_ROW_COUNT = 8;

} // namespace

Language::Language(const LanguageSettings& settings) : settings(settings)
{
    registerIdentifiers();
    fillEnglish();
    fillFrench();
    fillGerman();
    fillItalian();
    fillSpanish();
    fillRussian();
    fillHebrew();
    fillGreek();
    fillRomanian();
    fillPortuguese();
    fillPolish();

    // A language that the settings never offer cannot be shown, so only the
    // offered ones must be complete; English always, as every fallback.
    refuseMissingText(texts, settings.languageMask);
    // Keys have their English names before a language is chosen.
    rebuildKeyNames();
}

void Language::refuseMissingText(std::span<const char16_t* const> texts, std::u16string_view languageMask)
{
    const std::u16string missing = findMissingText(texts, languageMask);
    if (!missing.empty())
        OXA_FATAL(u"%s", missing);
}

void Language::registerIdentifiers()
{
    // emplace keeps an existing entry, so a repeated identifier would stay with its lowest id.
    for (int id = 0; id < TEXT_ID_COUNT; ++id)
        identifiers.emplace(TEXT_IDENTIFIERS[id], id);
}

void Language::fillRow(int language, std::span<const Row> rows)
{
    // The id is not range-checked, so rows must keep to 0 up to TEXT_ID_COUNT - 1. A later row for
    // the same id replaces the earlier one.
    for (const Row& row : rows)
        texts[size_t(language) * TEXT_ID_COUNT + size_t(row.id)] = row.text;
}

// The span must hold LANGUAGE_COUNT * TEXT_ID_COUNT entries in the layout that fillRow writes.
std::u16string Language::findMissingText(std::span<const char16_t* const> texts, std::u16string_view languageMask)
{
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        if (language != ENGLISH && !isLanguageOffered(languageMask, language))
            continue;
        for (int id = 0; id < TEXT_ID_COUNT; ++id) {
            if (texts[size_t(language) * TEXT_ID_COUNT + size_t(id)] != nullptr)
                continue;
            // Without an English text the identifier names the row.
            const char16_t* english = texts[size_t(id)];
            return formatString(u"String %d ('%s') is missing from language %d.", id,
                                english ? english : TEXT_IDENTIFIERS[id], language);
        }
    }
    return {};
}

bool Language::isLanguageOffered(std::u16string_view languageMask, int language)
{
    if (languageMask.empty())
        return true;
    // The mask "101" offers languages 0 and 2; a language past its end is not offered.
    return language >= 0 && size_t(language) < languageMask.size() && languageMask[size_t(language)] == u'1';
}

bool Language::isLanguageAvailable(int language) const
{
    return isLanguageOffered(settings.languageMask, language);
}

const char16_t* Language::getText(int language, TextId id) const
{
    return hasText(language, id) ? texts[size_t(language) * TEXT_ID_COUNT + size_t(id)] : u"";
}

bool Language::hasText(int language, TextId id) const
{
    if (language < 0 || language >= LANGUAGE_COUNT || int(id) < 0 || int(id) >= TEXT_ID_COUNT)
        return false;
    return texts[size_t(language) * TEXT_ID_COUNT + size_t(id)] != nullptr;
}

void Language::setLanguage(int language)
{
    // The range is tested apart from the mask, because an empty mask accepts any number.
    bool valid = language >= 0 && language < LANGUAGE_COUNT && isLanguageAvailable(language);
    currentLanguage = valid ? language : ENGLISH;
    // getText reads the current language, so this must follow the assignment above.
    rightToLeft = std::u16string_view(getText(TextId::LANGUAGEREADINGORDER)) == u"RTL";
    rebuildKeyNames();
    // Called last, so that the listener sees the new direction and key names.
    if (onLanguageChanged)
        onLanguageChanged(*this);
}

// Gives each code a numbered fallback first, then overwrites the codes that have a text. Codes in
// the gaps, such as 260 between the first joystick's directions and buttons, keep the fallback.
void Language::rebuildKeyNames()
{
    const char16_t* unknown = getText(TextId::DIK_UNKNOWN);
    for (int code = 0; code < INPUT_CODE_COUNT; ++code)
        keyNames[size_t(code)] = formatString(u"%s-%d", unknown, code);
    // Code 0 stays empty, which keyNameInText turns into the plain unknown-key text.
    keyNames[0].clear();

    // Rows are paired by position, so the ids from DIK_ESCAPE on must keep the order of
    // KEYBOARD_ROW_KEY_CODES.
    for (size_t row = 0; row < KEYBOARD_ROW_KEY_CODES.size(); ++row)
        keyNames[KEYBOARD_ROW_KEY_CODES[row]] = getText(TextId::DIK_ESCAPE + int(row));

    static constexpr const char16_t* joystickFormats[JOYSTICK_COUNT] = {u"(1) %s", u"(2) %s", u"(3) %s", u"(4) %s"};
    for (int joystick = 0; joystick < JOYSTICK_COUNT; ++joystick) {
        int base = FIRST_JOYSTICK_CODE + JOYSTICK_CODE_STRIDE * joystick;
        for (int direction = 0; direction < 4; ++direction)
            keyNames[size_t(base + direction)] =
                formatString(joystickFormats[joystick], getText(TextId::DIK_JOYUP + direction));
        for (int button = 0; button < JOYSTICK_BUTTON_COUNT; ++button)
            keyNames[size_t(base + JOYSTICK_BUTTON_OFFSET + button)] =
                formatString(joystickFormats[joystick], getText(TextId::DIK_JOYBUTTON0 + button));
    }

    for (int row = 0; row < MOUSE_ROW_COUNT; ++row)
        keyNames[size_t(FIRST_MOUSE_CODE + row)] = getText(TextId::DIK_MOUSEUP + row);
}

// The reference points into keyNames, so its text changes with the next setLanguage.
const std::u16string& Language::getKeyName(int inputCode) const
{
    static const std::u16string none;
    return inputCode >= 0 && inputCode < INPUT_CODE_COUNT ? keyNames[size_t(inputCode)] : none;
}

std::u16string Language::keyNameInText(int inputCode) const
{
    const std::u16string& name = getKeyName(inputCode);
    return name.empty() ? std::u16string(getText(TextId::DIK_UNKNOWN)) : name;
}

std::u16string Language::formatThousands(int64_t value) const
{
    return formatThousands(value, getText(TextId::THOUSANDSEPARATOR));
}

std::u16string Language::formatThousands(int64_t value, std::u16string_view separator)
{
    // Digits are grouped apart from the sign, so a negative number never gets
    // a separator right after its minus.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    std::u16string digits = widen(std::to_string(magnitude).c_str());
    std::u16string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return value < 0 ? u"-" + result : result;
}
