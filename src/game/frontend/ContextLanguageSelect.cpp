/*
 * Lays out a flag for each available language and, independently of the screen, matches the
 * system's language to one of them. The constructor collects the available languages first,
 * because flagPosition needs the final count before it can place even the first flag. Both paths
 * identify a language by the ISO code stored among its own texts.
 */
#include "game/frontend/ContextLanguageSelect.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "game/menu/MenuWidgets.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The flags of "languageFlags", in frame order.
constexpr std::array<std::u16string_view, 15> FLAG_CODES = {
    u"en", u"fr", u"de", u"it", u"es", u"ru", u"he", u"el", u"pl", u"ro", u"pt", u"ja", u"ko", u"cs", u"nl",
};

constexpr uint32_t DARK_BLUE = 0xFF001030;
constexpr int FLAG_STEP = 100;
// One to three flags make one column, 4 to 7 make two, and 12 to 15 make four.
constexpr int FLAGS_PER_EXTRA_COLUMN = 4;
// Where the pointer waits: away from every flag.
constexpr float POINTER_SHARE = 0.4f;

}  // namespace

ContextLanguageSelect::ContextLanguageSelect()
{
    bOwned = true;
    bEscapeCloses = false;
    bHideFPS = true;
    clearColour = DARK_BLUE;
    const Language& language = *OXA->language;
    std::vector<int> available;
    for (int i = 0; i < Language::LANGUAGE_COUNT; ++i) {
        if (language.isLanguageAvailable(i))
            available.push_back(i);
    }
    const int n = int(available.size());
    for (int index = 0; index < n; ++index) {
        const int lang = available[size_t(index)];
        // An available language whose code is not in FLAG_CODES is fatal here, so a new language
        // needs its flag first.
        auto* flag = new LanguageFlag(lang, isoCode2skinIndex(language.getText(lang, TextId::LANGUAGEISOCODE)));
        flag->position = flagPosition(index, n);
        flag->updateVisuals();
        addItem(flag);
    }
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    // Measured in the flags' own space, where y grows upwards: at 800 by 600 this is (320, -240),
    // towards the lower right, before the conversion.
    const Vec3 corner = worldToVirtual(*this, Vec3(POINTER_SHARE * float(graphics.virtualWidth),
                                                   -POINTER_SHARE * float(graphics.virtualHeight), 0));
    OXA->input->setPointerPosition(corner.x, corner.y, corner.z);
}

Vec3 ContextLanguageSelect::flagPosition(int index, int count)
{
    const int columns = count / FLAGS_PER_EXTRA_COLUMN + 1;
    const int rows = count / columns;
    // rows counts full rows, so a remainder adds one more. For 15 flags there are 4 columns and 3
    // full rows, top is 150, and rows stand at 150, 50, -50 and -150. Four flags fill 2 by 2 and
    // start at 50.
    const int top = count % columns == 0 ? (rows - 1) * FLAG_STEP / 2 : rows * FLAG_STEP / 2;
    const int column = index % columns;
    const int row = index / columns;
    return {float(FLAG_STEP * column - (FLAG_STEP * columns - FLAG_STEP) / 2), float(top - FLAG_STEP * row), 0};
}

int ContextLanguageSelect::autodetectLanguage()
{
    const std::u16string system = getSystemLanguageISOCode();
    oxaLog(u"ContextLanguageSelect::autodetectLanguage", u"Trying to autodetect system language '%s'...", system);
    const Language& language = *OXA->language;
    for (int i = 0; i < Language::LANGUAGE_COUNT; ++i) {
        // The codes must match exactly: a system code with a region added or in another case finds
        // nothing.
        if (language.isLanguageAvailable(i) && system == language.getText(i, TextId::LANGUAGEISOCODE)) {
            oxaLog(u"ContextLanguageSelect::autodetectLanguage", u"Found match.");
            return i;
        }
    }
    oxaLog(u"ContextLanguageSelect::autodetectLanguage", u"Not found.");
    return Language::ENGLISH;
}

int ContextLanguageSelect::isoCode2skinIndex(std::u16string_view isoCode)
{
    // The position in FLAG_CODES is the frame number, so "de" gives 2 and reordering the list
    // would change the pictures.
    const auto found = std::find(FLAG_CODES.begin(), FLAG_CODES.end(), isoCode);
    if (found == FLAG_CODES.end())
        OXA_FATAL(u"Could not find flag for ISO code '%s'", std::u16string(isoCode));
    return int(found - FLAG_CODES.begin());
}
