#include "game/app/StandInScreens.h"

#include "engine/app/Oxa.h"
#include "engine/media/FontGDI.h"
#include "engine/media/FontQuad.h"
#include "game/app/GameGlobal.h"
#include "game/app/StandIn.h"


namespace {

constexpr uint32_t BACKGROUND_NAME_COLOUR = 0xFF6080A0;
// Screens drawn over a background layer clear nothing themselves.
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t NIGHT_BLUE = 0xFF000018;
constexpr int CENTRED = 4;

StandIn starfieldBackground(u"ContextStarfieldBackground", u"the menus' starfield background");
StandIn crashReport(u"ContextCrashReport", u"the crash-report wizard");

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

ContextStarfieldBackground::ContextStarfieldBackground() : StandInScreen(starfieldBackground, -200, BACKGROUND_NAME_COLOUR)
{
    // A layer under other screens, owned by the game.
    bOwned = false;
    clearColour = NIGHT_BLUE;
}

ContextCrashReport::ContextCrashReport() : StandInScreen(crashReport, 0)
{
    clearColour = BLACK;
}
