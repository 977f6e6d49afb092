/*
 * Builds two menus over the shared starfield: an options root whose buttons open further screens,
 * and a help screen with one link to a local file and one to a web page. The root runs the base
 * menu in each tick and then polls its buttons. The language button is the exception, as it opens
 * nothing but changes a stored value and requests a restart. The help screen has no tick of its
 * own, since its links carry their targets.
 */
#include "game/frontend/ContextOptions.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ProgramEntry.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "game/records/Global.h"
#include "game/records/HttpRequest.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextSettings.h"
#include "game/menu/MenuButton.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuWidgets.h"

using MenuScreenParts::addTitle;
using MenuScreenParts::text;

namespace {

constexpr int SIDE_BUTTON_WIDTH = 160;
constexpr const char16_t* HELP_FILE = u"readme.htm";
constexpr const char16_t* ONLINE_HELP = u"onlinehelp.php";
// "Ask the player" on the next start.
constexpr int ASK_FOR_LANGUAGE = -1;

}  // namespace

ContextOptions::ContextOptions()
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    addTitle(*this, TextId::OPTIONS);
    const float row = float(itemSpacing);
    const auto button = [this](float y, TextId caption) {
        auto* item = new MenuButton({0, y, 0}, text(caption), u"");
        addItem(item);
        return item;
    };
    // Rows run downwards from 2 to -3. The optional language button takes the last one, so leaving
    // it out makes no gap.
    gameplayButton = button(2 * row, TextId::GAMEPLAY);
    controlsButton = button(row, TextId::CONTROLS);
    graphicsButton = button(0, TextId::GRAPHICS);
    soundButton = button(-row, TextId::SOUND);
    networkWizardButton = button(-2 * row, TextId::NETWORKWIZARD);
    // A negative value means that the program is not tied to one language. Otherwise the pointer
    // keeps its null from the header.
    if (OXA->singleLanguage < 0)
        languageButton = button(-3 * row, TextId::CHANGELANGUAGE);
    helpButton = button(float(-layoutTop), TextId::HELP);
    helpButton->setWidth(SIDE_BUTTON_WIDTH);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

void ContextOptions::tickContents(double time, double dt)
{
    ContextMenu::tickContents(time, dt);
    ContextManager& screens = *GLOBAL->contextManager;
    if (gameplayButton->wasActivated())
        screens.push(new ContextGameplayOptions);
    if (controlsButton->wasActivated())
        screens.push(new ContextControlsDevice);
    if (graphicsButton->wasActivated())
        screens.push(new ContextGraphicsOptions);
    if (soundButton->wasActivated())
        screens.push(new ContextSoundOptions);
    if (networkWizardButton->wasActivated())
        screens.push(new ContextNetworkWizard1);
    // The null test must come first, because the button may not exist.
    if (languageButton && languageButton->wasActivated()) {
        // The question is asked at start-up, so the restart request has to go with it.
        OXA->defaultLanguage = ASK_FOR_LANGUAGE;
        bRestartRequested = true;
    }
    if (helpButton->wasActivated())
        GLOBAL->contextManager->push(new ContextHelp);
}

ContextHelp::ContextHelp()
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    addTitle(*this, TextId::HELPTITLE);
    // The help file lies beside the program, wherever it was started from.
    auto* documentation = new MenuLinkButton({0, float(itemSpacing), 0}, text(TextId::DOCUMENTATION),
                                             text(TextId::DOCUMENTATIONHINT));
    // Nothing is put between the two parts, so the folder must already end with a separator.
    documentation->url = getProgramFolder() + HELP_FILE;
    addItem(documentation);
    auto* online = new MenuLinkButton({0, 0, 0}, text(TextId::ONLINEHELP), text(TextId::ONLINEHELPHINT));
    online->url = getWebPageAddress(ONLINE_HELP);
    addItem(online);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}
