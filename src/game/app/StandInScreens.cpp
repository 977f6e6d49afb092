#include "game/app/StandInScreens.h"

#include "engine/app/Oxa.h"
#include "engine/media/FontGDI.h"
#include "engine/media/FontQuad.h"
#include "game/app/GameGlobal.h"
#include "game/app/StandIn.h"

namespace {

// Screens drawn over a background layer clear nothing themselves.
constexpr uint32_t BLACK = 0xFF000000;
constexpr int CENTRED = 4;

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

ContextCrashReport::ContextCrashReport() : StandInScreen(crashReport, 0)
{
    clearColour = BLACK;
}
