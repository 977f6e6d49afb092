/*
 * Builds the main menu and turns button presses into new screens. The constructor stacks the
 * buttons below the greeting and puts a link and a quit button on opposite sides at the bottom.
 * Each tick runs the base menu first, then polls the buttons and pushes the matching screen onto
 * the shared context manager. Starting a game goes through the virtual startGame, which is empty
 * in the base class, so only the derived menu opens a screen for it.
 */
#include "game/frontend/ContextMain.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"
#include "game/records/HttpRequest.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/ContextCredits.h"
#include "game/frontend/ContextHighScores.h"
#include "game/frontend/ContextOptions.h"
#include "game/frontend/ContextStartGame.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuWidgets.h"
#include "game/frontend/StartupScreens.h"

namespace {

constexpr float LOGO_DROP = 110;
constexpr float LOGO_SCALE = 0.75f;
constexpr int SIDE_BUTTON_WIDTH = 160;
// Half of SIDE_BUTTON_WIDTH, so a button centred this far in from layoutRight ends exactly at it;
// change the two together.
constexpr float SIDE_BUTTON_INSET = 80;
constexpr int KEY_X = 45;
constexpr int CTRL_ALT = 4;
// The maker's start page, with the product and version it was reached from.
constexpr const char16_t* WEBSITE_QUERY = u"?src=Rodirudi4.22";

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

}  // namespace

ContextMain::ContextMain()
{
    bOwned = true;
    bEscapeConfirms = true;
    preObject = GLOBAL->starfieldBackground;
    auto* logo = new TitleLogo;
    // Measured down from the top edge: with a virtual height of 600 the logo would stand at 300 -
    // 110 = 190.
    logo->position = {0, float(OXA->pOxaGraphics->virtualHeight) / 2 - LOGO_DROP, 0};
    logo->setScaleXY(LOGO_SCALE);
    addChild(logo);
    addItem(new PlayerGreeting);
    const float row = float(itemSpacing);
    startButton = new MenuButton({0, -row, 0}, text(TextId::STARTGAME), u"");
    highScoresButton = new MenuButton({0, -2 * row, 0}, text(TextId::HIGHSCORES), u"");
    optionsButton = new MenuButton({0, -3 * row, 0}, text(TextId::OPTIONSDOTS), u"");
    creditsButton = new MenuButton({0, -4 * row, 0}, text(TextId::CREDITS), u"");
    for (MenuButton* button : {startButton, highScoresButton, optionsButton, creditsButton})
        addItem(button);
    auto* link = new MenuLinkButton({float(layoutRight) - SIDE_BUTTON_INSET, float(-layoutTop), 0},
                                    text(TextId::WEBSITE), text(TextId::WEBSITEHINT));
    link->url = getWebSiteAddress(WEBSITE_QUERY);
    link->setWidth(SIDE_BUTTON_WIDTH);
    addItem(link);
    auto* quit = new MenuBackButton({SIDE_BUTTON_INSET - float(layoutRight), float(-layoutTop), 0}, text(TextId::QUIT),
                                    u"");
    quit->setWidth(SIDE_BUTTON_WIDTH);
    addItem(quit);
}

void ContextMain::enter(bool bFirst)
{
    ContextMenu::enter(bFirst);
    GLOBAL->saveUserData();
}

void ContextMain::tickContents(double time, double dt)
{
    ContextMenu::tickContents(time, dt);
    checkCrashRequest();
    if (startButton->wasActivated())
        startGame();
    if (optionsButton->wasActivated())
        GLOBAL->contextManager->push(new ContextOptions);
    if (highScoresButton->wasActivated())
        GLOBAL->contextManager->push(new ContextHighScores);
    if (creditsButton->wasActivated())
        GLOBAL->contextManager->push(new ContextCredits);
}

void ContextMain::checkCrashRequest()
{
    const OxaInput& input = *OXA->input;
    // The modifiers are compared for equality, not tested as bits, so a further modifier held down
    // changes the code and nothing happens.
    if (input.wasKeyPressed(KEY_X) && input.modifierCode == CTRL_ALT)
        OXA_FATAL(u"Crash requested.");
}

void ContextMainGame::startGame()
{
    GLOBAL->contextManager->push(new ContextStartGame);
}
