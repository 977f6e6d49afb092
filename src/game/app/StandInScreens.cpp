#include "game/app/StandInScreens.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/FontGDI.h"
#include "engine/media/FontQuad.h"
#include "game/app/GameGlobal.h"
#include "game/app/StandIn.h"

#include <algorithm>
#include <array>

namespace {

// Screens drawn over a background layer clear nothing themselves.
constexpr uint32_t BLACK = 0xFF000000;
constexpr int CENTRED = 4;

// The flags of "languageFlags", in frame order.
constexpr std::array<std::u16string_view, 15> FLAG_CODES = {
    u"en", u"fr", u"de", u"it", u"es", u"ru", u"he", u"el", u"pl", u"ro", u"pt", u"ja", u"ko", u"cs", u"nl",
};

StandIn mainGame(u"ContextMainGame", u"the main menu");
StandIn introText(u"ContextIntroText", u"the intro-text screen");
StandIn logoSplash(u"ContextLogoSplash", u"the maker-logo splash screen");
StandIn crashReport(u"ContextCrashReport", u"the crash-report wizard");
StandIn languageSelect(u"ContextLanguageSelect", u"the language screen with its flags");

}  // namespace

StandInScreen::StandInScreen(StandIn& record, float textY, uint32_t textColour)
    : className(record.name), textY(textY), textColour(textColour)
{
    record.noteUse();
    bOwned = true;
}

void StandInScreen::drawContents()
{
    Context::drawContents();
    // Before the game's fonts are loaded, the engine's debug font.
    if (GLOBAL && GLOBAL->fontMedium)
        GLOBAL->fontMedium->drawText(0, textY, 0, textColour, CENTRED, className);
    else if (OXA->debugFont)
        OXA->debugFont->drawText(0, textY, 0, textColour, CENTRED, className);
}

ContextMainGame::ContextMainGame() : StandInScreen(mainGame, 0) {}

void ContextMainGame::enter(bool)
{
    GLOBAL->saveUserData();
}

ContextIntroText::ContextIntroText() : StandInScreen(introText, 0) {}

ContextLogoSplash::ContextLogoSplash() : StandInScreen(logoSplash, 0)
{
    clearColour = BLACK;
    timeLimit = SHOWN_SECONDS;
    bFireCloses = true;
    bShowPointer = false;
}

ContextCrashReport::ContextCrashReport() : StandInScreen(crashReport, 0)
{
    clearColour = BLACK;
}

ContextLanguageSelect::ContextLanguageSelect() : StandInScreen(languageSelect, 0)
{
    clearColour = BLACK;
}

void ContextLanguageSelect::leave(bool bFinished)
{
    if (bFinished && OXA->defaultLanguage < 0)
        OXA->defaultLanguage = Language::ENGLISH;
}

int ContextLanguageSelect::autodetectLanguage()
{
    const std::u16string system = getSystemLanguageISOCode();
    oxaLog(u"ContextLanguageSelect::autodetectLanguage", u"Trying to autodetect system language '%s'...", system);
    const Language& language = *OXA->language;
    for (int i = 0; i < Language::LANGUAGE_COUNT; ++i) {
        if (!system.empty() && language.isLanguageAvailable(i)
            && system == language.getText(i, TextId::LANGUAGEISOCODE)) {
            oxaLog(u"ContextLanguageSelect::autodetectLanguage", u"Found match.");
            return i;
        }
    }
    oxaLog(u"ContextLanguageSelect::autodetectLanguage", u"Not found.");
    return 0;
}

int ContextLanguageSelect::isoCode2skinIndex(std::u16string_view isoCode)
{
    return int(std::find(FLAG_CODES.begin(), FLAG_CODES.end(), isoCode) - FLAG_CODES.begin());
}
