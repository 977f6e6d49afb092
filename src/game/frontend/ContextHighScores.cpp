/*
 * Shows the local score table and, on a second screen, the actions on it. Rows are drawn straight
 * from GLOBAL's configuration at each draw, so a reset or a new entry appears without any refresh.
 * GLOBAL->lastHighScoreRow links the two screens: it picks the highlighted row in one, and a reset
 * in the other clears it. The table screen pushes the options screen, which leads on to the upload
 * or the network wizard.
 */
#include "game/frontend/ContextHighScores.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"
#include "engine/media/FontQuad.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/records/HttpRequest.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextUploads.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/menu/MenuWidgets.h"

#include <cmath>

using MenuScreenParts::text;

namespace {

Context* makeHighScores()
{
    return new ContextHighScores;
}

// The comma expression stores the factory as a side effect of static initialisation and yields
// true for the constant. ContextNetManager can thus create this screen through a pointer.
[[maybe_unused]] const bool highScoresMakerSet = (ContextNetManager::makeHighScores = &makeHighScores, true);

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t HIGHLIGHT_BRIGHT = 0xFF80FF00;
constexpr uint32_t HIGHLIGHT_PALE = 0xFFC0FF80;
constexpr double HIGHLIGHT_SPEED = 16;
constexpr float FIRST_ROW_Y = 150;
constexpr float ROW_PITCH = 30;
constexpr float NAME_X = -250;
constexpr float NAME_WIDTH = 300;
constexpr float WAVE_RIGHT = 100;
constexpr float SCORE_RIGHT = 250;
constexpr int FALLBACK_FONT = 0x200;
constexpr int RIGHT_EDGE = 8;
constexpr int SIDE_BUTTON_WIDTH = 160;
constexpr float OPTIONS_INSET = 128;
constexpr const char16_t* EMPTY_NAME = u"...";
constexpr const char16_t* WORLD_WIDE_TABLE = u"highscoretable.php";

}  // namespace

ContextHighScores::ContextHighScores()
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    MenuScreenParts::addTitle(*this, TextId::HIGHSCORES);
    MenuScreenParts::addCornerBackButton(*this, TextId::OK, true);
    optionsButton = new MenuButton({float(layoutRight) - OPTIONS_INSET, float(-layoutTop), 0},
                                   text(TextId::HIGHSCOREOPTIONSDOTS), u"");
    addItem(optionsButton);
}

void ContextHighScores::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    // Maps the sine from -1..1 to 0..1. At speed 16 a full pulse takes 2π / 16, about 0.39 units
    // of time.
    const float x = float(std::sin(HIGHLIGHT_SPEED * time) * 0.5 + 0.5);
    lerpColor(highlightColour, HIGHLIGHT_BRIGHT, HIGHLIGHT_PALE, x);
    if (optionsButton->wasActivated())
        GLOBAL->contextManager->push(new ContextHighScoreOptions);
}

void ContextHighScores::drawContents()
{
    ContextMenu::drawContents();
    for (int row = 0; row < GameConfiguration::HIGH_SCORE_ROWS; ++row)
        drawRow(row, FIRST_ROW_Y - ROW_PITCH * float(row));
}

void ContextHighScores::drawRow(int row, float y)
{
    const HIGHSCOREENTRY& entry = GLOBAL->configuration.highScores[size_t(row)];
    // A lastHighScoreRow of -1 matches no row, so nothing is highlighted.
    const uint32_t colour = row == GLOBAL->lastHighScoreRow ? highlightColour : WHITE;
    // Multiplies the x of all three columns, so they follow the layout direction together.
    const float sign = MenuLayoutDirection::signF;
    FontQuad* font = GLOBAL->fontMedium;

    std::u16string name = entry.name.retrieve();
    // A label on the stack, drawn at once and not added as a child; the width must be fitted
    // before render. From x = -250 a width of 300 reaches 50, which leaves 50 units for the wave
    // ending at 100.
    TextLabel nameLabel(NAME_X * sign, y, 0, name.empty() ? EMPTY_NAME : std::move(name), font, colour);
    nameLabel.printFlags = MenuLayoutDirection::textStart | FALLBACK_FONT;
    nameLabel.bShadow = false;
    nameLabel.fitWidth(NAME_WIDTH, false);
    nameLabel.render();

    // WAVE_WON is a marker, not a wave to print, so a word replaces it.
    const std::u16string wave = entry.waveReached == HIGHSCOREENTRY::WAVE_WON ? text(TextId::HIGHSCOREWON)
                                                                               : formatString(u"%d", entry.waveReached);
    font->drawText(WAVE_RIGHT * sign, y, 0, colour, RIGHT_EDGE, wave);
    font->drawText(SCORE_RIGHT * sign, y, 0, colour, RIGHT_EDGE, formatThousands(entry.score));
}

ContextHighScoreOptions::ContextHighScoreOptions()
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    MenuScreenParts::addTitle(*this, TextId::HIGHSCOREOPTIONS);
    auto* ok = new MenuBackButton({0, float(-layoutTop), 0}, text(TextId::OK), u"");
    ok->setWidth(SIDE_BUTTON_WIDTH);
    addItem(ok);
    // The buttons go at two rows, one row and minus one row; the empty row at 0 sets the reset
    // apart.
    const float row = float(itemSpacing);
    auto* worldWide = new MenuLinkButton({0, 2 * row, 0}, text(TextId::WORLDWIDESCORES),
                                         text(TextId::WORLDWIDESCORESHINT));
    worldWide->url = getWebPageAddress(WORLD_WIDE_TABLE);
    addItem(worldWide);
    uploadButton = new MenuButton({0, row, 0}, text(TextId::UPLOADSCORES), text(TextId::UPLOADSCORESHINT));
    addItem(uploadButton);
    resetButton = new MenuButton({0, -row, 0}, text(TextId::RESETSCORES), text(TextId::RESETSCORESHINT));
    resetButton->confirmText = text(TextId::CONFIRM);
    addItem(resetButton);
}

void ContextHighScoreOptions::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    if (resetButton->wasActivated()) {
        GLOBAL->configuration.resetHighScores();
        // Without this the highlight would stay on a row of the table just reset.
        GLOBAL->lastHighScoreRow = -1;
    }
    // The wizard call can push a screen, so it must stay behind the press test, where && skips it
    // while the button is untouched. A true result means the upload screen is not pushed.
    if (uploadButton->wasActivated() && !pushNetworkWizardUnlessConfigured())
        GLOBAL->contextManager->push(new ContextScoreUpload);
}
